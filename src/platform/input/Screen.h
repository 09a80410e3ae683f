#pragma once
// The size of the screen (the window's client area, or the phone's display) in pixels. The
// window loop sets it; without a window it stays at 1280 x 720 so headless runs lay the
// interface out the same way every time.
#include "platform/math/Vec.h"

namespace hantu {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int width();
  static int height();
  static Vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
  // Refuses sizes below one pixel (a minimised window reports 0 x 0) with a warning and keeps
  // the last good size, so nothing divides by zero.
  static bool setSize(int width, int height);
  static void resetToDefault();
};

}  // namespace hantu
