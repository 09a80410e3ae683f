// PNG pictures: header checks and decoding.
#include "FuzzInput.h"
#include "platform/ui/Texture.h"

using namespace hantu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::quietLog();
  auto texture = Texture::decodePng(fuzz::text(data, size), "fuzz.png");
  // A decoded picture has exactly its pixels; a failed one is the placeholder.
  if (texture->pixels().size() != static_cast<size_t>(texture->width()) * texture->height() * 4) __builtin_trap();
  return 0;
}
