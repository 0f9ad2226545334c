#include "game/NoticeLine.h"

#include <algorithm>

#include "engine/Notice.h"
#include "game/Level.h"
#include "game/OptionsScreen.h"
#include "render/OGL.h"

void RenderTextBand(const std::string& AText, int32_t AX, int32_t AY, float AFade) {
  if (AText.empty() || OGL == nullptr) return;
  const int32_t width = 8 * static_cast<int32_t>(AText.size());
  const TSprites& spr = OGL->Sprites();
  OGL->Blend(blSub);
  // A dark band behind the text keeps it readable over anything.
  if (Level.SolidWhite.Id > 0) {
    OGL->Color(0.0f, 0.0f, 0.0f, 0.75f * AFade);
    spr.DrawStatic(static_cast<uint32_t>(Level.SolidWhite.Id), AX - 8, AY - 4, 0, (width + 16) / 32.0, 24 / 32.0);
  }
  OGL->Color(1.0f, 0.95f, 0.7f, AFade);
  spr.TextOut(AText, AX, AY);
}

void RenderNoticeLine(int32_t ATop) {
  const TNotice& notice = CurrentNotice();
  if (notice.TicksLeft <= 0 || notice.Text.empty() || OGL == nullptr) return;
  const float fade = std::min(1.0f, static_cast<float>(notice.TicksLeft) / 30.0f);
  const int32_t width = 8 * static_cast<int32_t>(notice.Text.size());
  const int32_t x = std::max(0, (640 - width) / 2);
  // Over the options the top holds their caption: the line goes below their list instead.
  const int32_t y = OptionsScreen.Active() ? 436 : ATop;
  RenderTextBand(notice.Text, x, y, fade);
}
