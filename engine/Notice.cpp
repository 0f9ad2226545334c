/*
 * Keeps a single notice: a new text replaces the old, and its ticks stop at zero.
 */
#include "engine/Notice.h"

namespace {

TNotice FNotice;

}  // namespace

void ShowNotice(const std::string& AText, int32_t ATicks) { FNotice = TNotice{AText, ATicks}; }

void TickNotice() {
  if (FNotice.TicksLeft > 0) --FNotice.TicksLeft;
}

const TNotice& CurrentNotice() { return FNotice; }
