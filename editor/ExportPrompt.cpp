#include "editor/ExportPrompt.h"

#include "editor/EditorKeys.h"

void TExportPrompt::Open(const std::string& ATitle, const std::string& AAuthor) {
  Title = ATitle.substr(0, cMaxLength);
  Author = AAuthor.substr(0, cMaxLength);
  OnAuthor = false;
}

TExportPrompt::TResult TExportPrompt::Update(const TEditorKeys& AKeys) {
  // In the order typed: letters typed faster than the frames are drawn keep their order and
  // each counts, and an Enter typed after them shares them too.
  for (const platform::TypedKey& key : AKeys.Typed()) {
    const int vk = key.Vk;
    if (vk == vkEscape) return erCancel;
    if (vk == vkReturn) return erShare;
    std::string& text = OnAuthor ? Author : Title;
    if (vk == vkTab || vk == vkUp || vk == vkDown) OnAuthor = !OnAuthor;
    else if (vk == vkBack) {
      if (!text.empty()) text.pop_back();
    } else if (text.size() < cMaxLength) {
      if (vk >= vkA && vk <= vkZ) text += static_cast<char>((key.Shift ? 'A' : 'a') + vk - vkA);
      else if (vk >= vk0 && vk <= vk9) text += static_cast<char>('0' + vk - vk0);
      else if (vk == vkSpace) text += ' ';
    }
  }
  return erGoing;
}
