// PNG decoding into a texture image, as the atlas does before the upload (no GL needed).
#include <cstddef>
#include <cstdint>

#include "render/PngImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TImage image;
  // A smaller side than the driver's keeps legitimate huge images from ending the run.
  const std::string error = DecodePngImage(Data, Size, 2048, image);
  if (error.empty() && image.Pixels.size() != static_cast<size_t>(image.Width) * image.Height * 4) __builtin_trap();
  return 0;
}
