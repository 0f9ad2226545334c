/*
 * Owns the level's decors in one vector and takes them through each tick: Add builds a sequence
 * from a name, Update advances all of them, and Render draws them in vector order. Removal is by
 * mark: setting RemoveMe leaves the decor in place until the end of the next Update. That erasure
 * shifts later decors down, so an index must not be held across it.
 */
#include "game/Decors.h"

#include "engine/Text.h"
#include "game/PositionedSound.h"
#include "render/OGL.h"

TDecors Decors;

int32_t TDecors::Add(const std::string& AName, TPoint ACoord) {
  Decor.emplace_back();
  const int32_t i = static_cast<int32_t>(Decor.size()) - 1;
  TDecorItem& d = Decor.back();
  d.Seq = TSequence::Create(AName);
  d.Seq.Coord = ACoord;
  d.Name = AName;
  d.RemoveMe = false;
  d.UID = i;
  if (d.Seq.AutoActive) d.Seq.Active = true;
  return i;
}

int32_t TDecors::GetIdxByUID(int32_t aUID) const {
  for (size_t i = 0; i < Decor.size(); ++i)
    if (Decor[i].UID == aUID) return static_cast<int32_t>(i);
  return -1;
}

int32_t TDecors::IdByName(const std::string& AName) const {
  // With several decors of one name, the earliest still in the list is found.
  for (size_t i = 0; i < Decor.size(); ++i)
    if (SameText(Decor[i].Name, AName)) return static_cast<int32_t>(i);
  return -1;
}

void TDecors::ReloadTexts() {
  for (TDecorItem& d : Decor) {
    if (!d.Seq.Contains().Has(alText)) continue;
    const TSequence fresh = TSequence::Create(d.Name);
    // Only the frames are replaced, so position and progress stay. A different frame count keeps
    // the old texts, as the current frame number might not fit the new list.
    if (fresh.Count == d.Seq.Count) d.Seq.Items = fresh.Items;
  }
}

void TDecors::ShowFirstFrames() {
  for (TDecorItem& d : Decor) {
    TSequence& s = d.Seq;
    // Decors that have moved past frame 0, are inactive or have no frames are left as they are.
    if (s.Frame != 0 || !s.Active || s.Count <= 0) continue;
    // A linked decor shows the frame of its variable at once; any other starts at its first.
    if (s.AutoTrigLink > 0) s.Update(1);
    else s.Reset(1);
  }
}

void TDecors::Update() {
  if (Decor.empty()) return;
  for (TDecorItem& d : Decor) {
    d.Seq.Update(1);
    // The new-frame test makes a sound start once per frame, not on every tick the frame lasts.
    if (d.Seq.Contains().Has(alSound) && d.Seq.isNewFrame()) PlayAtX(d.Seq.SoundID(), d.Seq.Coord.X);
  }
  // Marked decors still had their last update above; drop them keeping the order.
  std::erase_if(Decor, [](const TDecorItem& d) { return d.RemoveMe; });
}

void TDecors::Render(bool AWithTexts) {
  if (Decor.empty() || !OGL) return;
  OGL->Blend(blSub);
  const TSprites& sprites = OGL->Sprites();
  for (const TDecorItem& d : Decor) {
    const TSequence& s = d.Seq;
    const int32_t x = s.Coord.X + s.dX();
    const int32_t y = s.Coord.Y + s.dY();
    if (AWithTexts && s.Contains().Has(alText)) {
      OGL->Color(s.Color());
      // Texts of decors stay at their screen position; only sprites follow the camera.
      sprites.TextOut(s.Text(), x, y);
    }
    if (s.Contains().Has(alSprite)) {
      OGL->Color(s.Color());
      // A sprite number of 0 or less draws nothing, and the test also guards the cast to unsigned.
      if (s.SpriteID() > 0) sprites.CamDrawStatic(static_cast<uint32_t>(s.SpriteID()), x, y, 0, 1, 1);
    }
  }
}
