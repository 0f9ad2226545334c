/*
 * Filters the global Input so that a key held from before stays silent until it is let go.
 * HoldStale and HoldAllStale mark keys that are down, Poll clears the marks of those now up, and
 * the queries leave marked keys out. Poll has to run before a tick's queries.
 */
#include "editor/EditorKeys.h"

#include "engine/Input.h"

int TEditorKeys::LeftBracket() {
  static const int key = platform::KeyOfName("[");
  return key;
}

int TEditorKeys::RightBracket() {
  static const int key = platform::KeyOfName("]");
  return key;
}

void TEditorKeys::Poll() {
  // The marks as they were before clearing: a stale key let go this tick loses its mark below, and
  // this copy keeps Released from reporting it.
  FStaleBefore = FStale;
  for (size_t k = 1; k < FStale.size(); ++k)
    if (FStale.test(k) && !Input.KeyDown(static_cast<int>(k))) FStale.reset(k);
}

bool TEditorKeys::Down(int AKey) const {
  return InRange(AKey) && Input.KeyDown(AKey) && !FStale.test(static_cast<size_t>(AKey));
}

bool TEditorKeys::Pressed(int AKey) const {
  return InRange(AKey) && Input.KeyPressed(AKey) && !FStale.test(static_cast<size_t>(AKey));
}

bool TEditorKeys::Released(int AKey) const {
  return InRange(AKey) && Input.KeyReleased(AKey) && !FStaleBefore.test(static_cast<size_t>(AKey));
}

platform::TypedKeys TEditorKeys::Typed() const {
  platform::TypedKeys typed;
  for (const platform::TypedKey& key : Input.Typed())
    if (!FStale.test(static_cast<size_t>(key.Vk))) typed.Add(key);
  return typed;
}

void TEditorKeys::HoldAllStale() {
  for (size_t k = 1; k < FStale.size(); ++k)
    if (Input.KeyDown(static_cast<int>(k))) FStale.set(k);
}

void TEditorKeys::HoldStale(int AKey) {
  if (InRange(AKey) && Input.KeyDown(AKey)) FStale.set(static_cast<size_t>(AKey));
}

bool TypeDigits(const TEditorKeys& AKeys, std::string& ATyped, size_t AMax) {
  const std::string before = ATyped;
  for (const platform::TypedKey& key : AKeys.Typed()) {
    if (key.Vk >= vk0 && key.Vk <= vk9 && ATyped.size() < AMax) ATyped.push_back(static_cast<char>('0' + key.Vk - vk0));
    if (key.Vk == vkBack && !ATyped.empty()) ATyped.pop_back();
  }
  return ATyped != before;
}
