/*
 * Keeps one screen size for the whole process in two file-local integers, replaced together by
 * setSize and put back by resetToDefault, which is also registered as a process reset.
 */
#include "platform/input/Screen.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"

namespace hantu {
namespace {
int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;
}  // namespace

int Screen::width() { return gWidth; }
int Screen::height() { return gHeight; }

bool Screen::setSize(int width, int height) {
  // Both sides are tested before either is stored, so 0 x 720 changes neither.
  if (width < 1 || height < 1) {
    Log::warning("screen: refused a size of " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels; keeping " + std::to_string(gWidth) + " x " + std::to_string(gHeight));
    return false;
  }
  gWidth = width;
  gHeight = height;
  return true;
}

void Screen::resetToDefault() {
  gWidth = kDefaultWidth;
  gHeight = kDefaultHeight;
}

namespace {
const bool resetRegistered = registerProcessReset("screen", Screen::resetToDefault);
}  // namespace

}  // namespace hantu
