/*
 * Keeps a single notice whose text stays after TicksLeft has counted down to 0.
 */
#include "engine/Notice.h"

namespace {

TNotice FNotice;

}  // namespace

void ShowNotice(const std::string& AText) { FNotice = TNotice{AText, cNoticeTicks}; }

void TickNotice() {
  if (FNotice.TicksLeft > 0) --FNotice.TicksLeft;
}

const TNotice& CurrentNotice() { return FNotice; }
