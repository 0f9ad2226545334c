#pragma once
// The scripted intro: a truck on a road, a radio dialogue, the title and the about screen.
#include <cstdint>
#include <string>
#include <vector>

enum TIntroState : uint8_t {
  insNone = 0, insPrepare = 1, insFadeIn = 2, insDialog = 3, insTitle = 4, insEndDialog = 5,
  insFadeOut = 6, insAboutIn = 7, insAbout = 8, insAboutOut = 9, insEnd = 10
};

struct TIntro {
  int32_t Ticks = 0;
  float FadeInOut = 0;
  TIntroState State = insNone;
  int32_t BackGround_Position = 0;
  int32_t BackGround_Id = 0;
  int32_t Truck_Position = 0;
  int32_t Truck_Target = 0;
  int32_t Truck_Speed = 0;
  int32_t Truck_Id = 0;
  int32_t Wheels_Turn = 0;
  int32_t Wheels_Id = 0;
  int32_t Road_Position = 0;
  int32_t Road_Id = 0;
  int32_t Title_Id = 0;
  int32_t Skip_Target = 0;
  int32_t Skip_Ticks = 0;
  int32_t Title_Ticks = 0;
  int32_t About_Ticks = 0;
  std::vector<std::string> FRadio;  // code page 1251
  int32_t Radio_Step = 0;
  std::string Radio_Name;
  int32_t Radio_FaceId = 0;
  std::string Radio_Text;
  uint32_t Radio1_Snd = 0;
  uint32_t Radio2_Snd = 0;
  uint32_t Engine_Snd = 0;
  uint32_t Title_Snd = 0;
  std::vector<std::string> Title_Text;  // code page 1251

  // Looks up sprites, reads the texts and loads the samples; run once, on the global.
  void Create();
  // Reads the radio dialogue and the about text in the current language; a radio line on
  // screen changes language in place and keeps its timing.
  void LoadTexts();
  void Init();
  void Update();
  void Render();
};

extern TIntro Intro;
