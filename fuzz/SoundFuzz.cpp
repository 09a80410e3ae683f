// WAV and Ogg sounds: the header reader that decides length and whether a file can play.
#include <cmath>

#include "FuzzInput.h"
#include "platform/audio/SoundFile.h"

using namespace hantu;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SoundInfo info = readSoundInfo(fuzz::text(data, size));
  if (info.ok() && !(std::isfinite(info.seconds) && info.seconds >= 0)) __builtin_trap();
  return 0;
}
