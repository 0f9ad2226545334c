#pragma once
// The frame loop: runs a step for every frame until the step answers false. A desktop runs
// the steps right here and returns; a browser page must hand control back to the page
// between frames, so there the steps run from the page's own frame callback, this call never
// returns, and after the last step the page does what the desktop does once the loop is
// over: the main window closes and the application shuts down.
#include <functional>

namespace platform {

void RunFrames(std::function<bool()> Step);

}  // namespace platform
