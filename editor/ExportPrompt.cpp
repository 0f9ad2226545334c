#include "editor/ExportPrompt.h"

#include "editor/EditorKeys.h"

void TExportPrompt::Open(const std::string& ATitle, const std::string& AAuthor) {
  Title = ATitle.substr(0, cMaxLength);
  Author = AAuthor.substr(0, cMaxLength);
  OnAuthor = false;
}

TExportPrompt::TResult TExportPrompt::Update(const TEditorKeys& AKeys) {
  if (AKeys.Pressed(vkEscape)) return erCancel;
  if (AKeys.Pressed(vkReturn)) return erShare;
  if (AKeys.Pressed(vkTab) || AKeys.Pressed(vkUp) || AKeys.Pressed(vkDown)) OnAuthor = !OnAuthor;
  std::string& text = OnAuthor ? Author : Title;
  if (AKeys.Pressed(vkBack) && !text.empty()) text.pop_back();
  const bool upper = AKeys.Down(vkShift);
  for (int key = vkA; key <= vkZ; ++key)
    if (AKeys.Pressed(key) && text.size() < cMaxLength) text += static_cast<char>((upper ? 'A' : 'a') + key - vkA);
  for (int key = vk0; key <= vk9; ++key)
    if (AKeys.Pressed(key) && text.size() < cMaxLength) text += static_cast<char>('0' + key - vk0);
  if (AKeys.Pressed(vkSpace) && text.size() < cMaxLength) text += ' ';
  return erGoing;
}
