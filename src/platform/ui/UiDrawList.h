#pragma once
// What the interface looks like this frame, as flat drawing commands in screen pixels (origin
// top-left, y down), back to front. The interface module builds it; the renderer draws it, and
// headless tests read it to check what a player would see.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vec.h"

namespace hantu {

class Texture;
class World;

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  ScreenRect rect;
  Color color;                       // already multiplied by any dimming (a button not pressable)
  std::shared_ptr<Texture> texture;  // none: a plain coloured rectangle
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;              // 0..1
  bool fillFromEnd = false;          // fill from the right / top / counter-clockwise
  std::string text;                  // shown as it stands; markup is never interpreted
  float fontSize = 14;               // pixels, after canvas scaling
  TextAlign align = TextAlign::MiddleCenter;
  bool bold = false;
  // Which graphic made this item and which text it shows, so a renderer can keep a label's
  // laid-out glyphs until the text changes.
  uint64_t sourceId = 0;
  uint32_t textVersion = 0;
};

// Builds the draw list of every active canvas of the world for a screen of this size.
std::vector<UiDrawItem> buildUiDrawList(World& world, Vec2 screenSize);

}  // namespace hantu
