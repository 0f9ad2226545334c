/*
 * Plays the opening scene as a state machine that Update moves on by one tick per call and Render
 * draws from the same counters. Create loads the resources and Init rewinds the scene. Update
 * never enters insPrepare itself, so that state must be set from outside to start the engine sound
 * and the fade in. From there the path runs through the radio dialogue, the title and a fade out
 * to the about screen, whose end saves the progress and opens the menu. FadeInOut dims both the
 * picture and the engine.
 */
#include "game/Intro.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Sound.h"
#include "engine/Storage.h"
#include "engine/Text.h"
#include "game/FixedTexts.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/RadioLine.h"
#include "game/ResourceIds.h"
#include "game/ui/Kit.h"
#include "render/OGL.h"

TIntro Intro;

namespace {

// Answers 0 when there is no storage, no sound or no such resource.
uint32_t LoadSample(const std::string& AName, bool Looped) {
  TMemoryStream ms;
  if (!Storage || !Sound || !Storage->GetRes(AName, ms)) return 0;
  return Sound->LoadSampleFromStream(ms, Looped, AName);
}

void DrawScreen(int32_t Id, int32_t x, int32_t y) {
  if (Id > 0) OGL->Sprites().DrawStatic(static_cast<uint32_t>(Id), x, y, 0, 1, 1);
}

bool InAbout(TIntroState s) { return s == insAboutIn || s == insAbout || s == insAboutOut; }

}  // namespace

void TIntro::Create() {
  BackGround_Id = SpriteIdByName("Town");
  Truck_Id = SpriteIdByName("Truck");
  Wheels_Id = SpriteIdByName("WheelBolts");
  Road_Id = SpriteIdByName("Road");
  Title_Id = SpriteIdByName("Title");
  LoadTexts();
  Radio1_Snd = LoadSample("Radio1.wav", false);
  Radio2_Snd = LoadSample("Radio2.wav", false);
  Engine_Snd = LoadSample("Truck(Loop).wav", true);
  Title_Snd = LoadSample("Title.wav", false);
  State = insNone;
}

void TIntro::LoadTexts() {
  ReadShownTextLines("Radio.txt", FRadio);
  ReadShownTextLines("Title.txt", Title_Text);
  // Radio_Step is -1 before the first line and runs past the end after the last, and the other
  // language's file may be shorter, so both bounds are tested.
  if (!Radio_Text.empty() && Radio_Step >= 0 && Radio_Step < static_cast<int32_t>(FRadio.size()))
    Radio_Text = TRadioLine(FRadio[static_cast<size_t>(Radio_Step)]).Text;
}

void TIntro::Init() {
  FadeInOut = 0;
  State = insNone;
  Ticks = 60;
  Radio_Step = -1;
  Radio_FaceId = -1;
  Radio_Name.clear();
  Radio_Text.clear();
  BackGround_Position = 0;
  // Truck and background positions are in tenths of a pixel: this is x = -500, well off the left
  // edge. Road_Position is in whole pixels.
  Truck_Position = -5000;
  Truck_Target = 3000;
  Truck_Speed = 10;
  Wheels_Turn = 0;
  Road_Position = 0;
  Title_Ticks = -1;
  About_Ticks = 0;
  Skip_Ticks = 0;
  Skip_Target = 0;
}

void TIntro::Update() {
  float& F = FadeInOut;

  if (State == insPrepare) {
    if (Sound) Sound->PlaySample(Engine_Snd, 0.9f, F / 4);
    State = insFadeIn;
  }

  if (Truck_Position < Truck_Target)
    Truck_Position += Truck_Speed;
  else if (Truck_Position > Truck_Target)
    Truck_Position -= Truck_Speed;
  // Arrival is tested by equality, so a step has to divide the distance: from -5000 to 3000 by 10
  // takes 800 updates. The drift's step of 1 meets any target.
  if (Truck_Position == Truck_Target) {
    // Once arrived, the idling truck drifts to a new spot between x = 200 and 299.
    Truck_Target = 2000 + 10 * Rng.Random(100);
    Truck_Speed = 1;
  }

  BackGround_Position -= 1;
  if (BackGround_Position < 0) BackGround_Position = 5120;
  Road_Position -= 5;
  if (Road_Position < 0) Road_Position += 512;
  Wheels_Turn -= 10;
  if (Wheels_Turn < 0) Wheels_Turn += 360;

  if (State == insFadeIn) {
    if (F >= 1)
      State = insDialog;
    else
      F += 0.01f;
  }

  if (State == insDialog || State == insTitle || State == insEndDialog) {
    // Ticks is the time left for the line on screen. Below 30 the face id becomes -1, which makes
    // Render hide the text as well and leaves a gap before the next line.
    if (Ticks > 0) Ticks -= 1;
    if (Ticks < 30) Radio_FaceId = -1;
    if (Ticks == 0) {
      Radio_Step += 1;
      if (Radio_Step >= 0 && Radio_Step < static_cast<int32_t>(FRadio.size())) {
        const TRadioLine line(FRadio[static_cast<size_t>(Radio_Step)]);
        Radio_Name = line.Speaker;
        Radio_Text = line.Text;
        Radio_FaceId = SpriteIdByName(Radio_Name);
        // Five ticks per byte of text, at least 250: a line of 80 bytes stays for 400.
        Ticks = std::max(5 * static_cast<int32_t>(Radio_Text.size()), 250);
        if (Sound) Sound->PlaySample(Radio1_Snd, 0.0f, F / 2);
        if (line.CuesTitle()) {
          Title_Ticks = 0;
          State = insTitle;
          if (Sound) Sound->PlaySample(Title_Snd, 0.0f, 1.0f);
        }
      }
    }
  }

  if (State == insTitle) {
    if (Title_Ticks >= 100)
      State = insEndDialog;
    else
      Title_Ticks += 1;
  }

  // When the intro is skipped before the title was cued, the title fades in here, over the about
  // screen.
  if ((State == insAboutIn || State == insAbout) && Title_Ticks < 100) Title_Ticks += 1;

  // The truck leaves once the title is fully shown and the current radio line is nearly over. From
  // 2500 it takes 251 updates to pass 5000, where the fade out starts.
  if (Title_Ticks == 100 && Ticks < 50) {
    Truck_Target = 8000;
    Truck_Speed = 10;
  }

  if (Truck_Position > 5000) State = insFadeOut;
  if (Truck_Position > 7000) Truck_Speed = 0;

  if (State == insFadeOut) {
    if (F > 0) {
      F -= 0.01f;
    } else {
      // Moved back below 5000, or the test above would start the fade out again on the next
      // update.
      Truck_Position = -10000;
      Truck_Speed = 0;
      State = insAboutIn;
      if (Title_Ticks < 0) Title_Ticks = 0;
    }
  }

  if (State == insAboutIn) {
    if (About_Ticks >= 100) {
      State = insAbout;
      About_Ticks = 500;
    } else {
      About_Ticks += 1;
    }
  }

  // The about screen also moves on for a player without Esc: Enter, Space, a click or a tap, a
  // game controller's A (its Start is Esc).
  const bool released = Input.Pause.isKeyUp() ||
                        (InAbout(State) && (Input.ListChoose.isKeyUp() || Input.ListClick.isKeyUp()));
  // On the about screen a key starts its fade from the present strength, at most 100: pressed at
  // 40 in insAboutIn, the text goes on down from 40. Anywhere earlier it cuts to the fade out.
  if (released) {
    if (State == insAboutIn || State == insAbout) {
      About_Ticks = std::min(About_Ticks, 100);
      State = insAbout;
    } else {
      State = insFadeOut;
    }
  }

  if (State == insAbout) {
    // About_Ticks falls from 500 and is then held at 100. A key press lets it slip to 99 in that
    // one update, below the held value, so it runs on to 0 and ends the intro.
    if (About_Ticks > 0) {
      About_Ticks -= 1;
      // The about screen holds at full strength until Esc lets it fade.
      if (!released && About_Ticks == 99) About_Ticks = 100;
    }
    if (About_Ticks <= 0) State = insEnd;
  }

  // Steps of 0.01 can end slightly below zero, which would give a negative volume and colour.
  if (F < 0) F = 0;

  if (Sound) {
    // The pan follows the truck across the screen: 0 at x = 320, -1 at x = 0 and 1 at x = 640.
    Sound->SetPan(Engine_Snd, static_cast<float>((Truck_Position / 10.0 - 320.0) / 320.0));
    Sound->SetVolume(Engine_Snd, F / 5);
  }

  if (State == insEnd) {
    // Cleared before SaveState, which stores it.
    TheGame.ShowIntro = false;
    TheGame.SaveState();
    TheGame.SetGameState(gsMenu);
  }

  // A mouse move makes the skip hint count up to 200 and then back to 0. Its opacity stops at 0.4,
  // reached after 40 ticks, so it appears quickly and stays for most of that time.
  if (Input.MouseX.isMoved() || Input.MouseY.isMoved()) Skip_Target = 200;
  // On the about screen the hint shows from its first frame, and for as long as it stays.
  if (InAbout(State)) Skip_Ticks = std::max(Skip_Ticks, 100);
  if (Skip_Ticks < Skip_Target)
    Skip_Ticks += 1;
  else if (Skip_Ticks > Skip_Target)
    Skip_Ticks -= 1;
  else
    Skip_Target = 0;
}

void TIntro::Render() {
  if (!OGL) return;
  const TSprites& spr = OGL->Sprites();
  const float F = FadeInOut;

  OGL->Blend(blSub);
  OGL->Color(F, F, F, F / 2);
  const int32_t p = BackGround_Position / 10;
  // Three copies 512 pixels apart cover the screen at any scroll position, and wrapping by 512
  // pixels leaves the picture unchanged.
  for (int32_t x : {p - 512, p, p + 512}) DrawScreen(BackGround_Id, x, 0);

  OGL->Color(F, F, F, 1.0f);
  const int32_t t = Truck_Position / 10;
  DrawScreen(Truck_Id, t, 253);
  if (Wheels_Id > 0) {
    const uint32_t w = static_cast<uint32_t>(Wheels_Id);
    spr.Draw(w, t + 31, 318, -Wheels_Turn, 0, 0, 0, 1, 1);
    spr.Draw(w, t + 59, 318, 10 - Wheels_Turn, 0, 0, 0, 1, 1);
    spr.Draw(w, t + 134, 318, -Wheels_Turn - 25, 0, 0, 0, 1, 1);
  }
  for (int32_t x : {Road_Position - 512, Road_Position, Road_Position + 512}) DrawScreen(Road_Id, x, 320);

  // An id of 0 still shows the text, without a face; only -1 hides both.
  if (Ticks > 0 && Radio_FaceId >= 0) {
    DrawScreen(Radio_FaceId, 32, 380);
    int32_t y = 380;
    for (const std::string& piece : RadioPieces(Radio_Text)) {
      spr.TextOut(piece, 104, y);
      y += 16;
    }
  }

  if (Title_Ticks >= 0) {
    OGL->Color(1.0f, 1.0f, 1.0f, static_cast<float>(Title_Ticks) / 100.0f);
    DrawScreen(Title_Id, (640 - AtlasWidth(Title_Id)) / 2, 48);
  }

  if (Skip_Ticks > 0) {
    // FadeInOut has reached 0 by the about screen, so the hint takes its brightness from
    // About_Ticks there and fades out together with the text.
    const float g = State == insAboutIn ? 1.0f : InAbout(State) ? std::min(About_Ticks, 100) / 100.0f : F;
    OGL->Color(g, g, g, std::min(static_cast<float>(Skip_Ticks) / 100.0f, 0.4f));
    spr.TextOut(cSkipHint.Text(), 512, 450);
  }

  if (InAbout(State)) {
    const ui::TColour about = ui::cWhite.Faded(std::min(static_cast<float>(About_Ticks) / 100.0f, 0.9f));
    for (size_t i = 0; i < Title_Text.size(); ++i)
      ui::Text(Title_Text[i], ui::cScreenWidth / 2, 140 + 20 * static_cast<int32_t>(i), about, ui::alCentre);
  }
}
