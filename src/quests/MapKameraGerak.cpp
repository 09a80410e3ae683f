/*
 * Pans and zooms the map camera. Each update reads the pointer, notes on a press where it went
 * down, and while it is held shifts cam by the offset from that point. Set and PosisiAwal carry
 * the press from one frame to the next, and SetCamOrto works apart from them on CamMap.
 */
#include "quests/MapKameraGerak.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/math/Format.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"

namespace game {

HANTU_COMPONENT(MapKameraGerak) {
  using M = MapKameraGerak;
  t.staticField("MapOpen", &M::MapOpen);
  t.field("cam", &M::cam);
  t.field("CamMap", &M::CamMap);
  t.field("PosisiAwal", &M::PosisiAwal);
  t.field("Perbedaan", &M::Perbedaan);
  t.field("BatasX", &M::BatasX);
  t.field("BatasY", &M::BatasY);
  t.field("slider", &M::slider);
  t.field("Max", &M::Max);
  t.field("Set", &M::Set);
  t.entry("SetCamOrto", &M::SetCamOrto);
}

namespace {

std::string describeVector(Vec3 v) {
  std::string out = "(";
  out.append(formatReal(v.x)).append(", ").append(formatReal(v.y)).append(", ").append(formatReal(v.z)).append(")");
  return out;
}

}  // namespace

void MapKameraGerak::SetCamOrto() {
  if (present(CamMap, "CamMap") && present(slider, "slider")) CamMap->orthographicSize = slider->value();
}

void MapKameraGerak::update() {
  const InputSystem* input = world().subsystem<InputSystem>();
  if (!input || !present(cam, "cam")) return;
  // Recomputed every frame, so a resized screen is followed: a width of 1920 gives 1536.
  Max = static_cast<float>(Screen::width()) * 4 / 5;
  Vec2 pixels = input->pointerPosition();
  Vec3 viewport = cam->screenToViewportPoint({pixels.x, pixels.y, 0});
  if (input->pointerPressedThisFrame()) {
    Set = pixels.x;
    PosisiAwal = viewport;
    Log::developer(describeVector(PosisiAwal));
  }
  // A press in the right fifth belongs to the zoom slider there.
  if (Set > Max || !input->pointerHeld()) return;
  // PosisiAwal stays at the press point, so a pointer held still away from it keeps moving the
  // camera by the same offset each update.
  Perbedaan = PosisiAwal - viewport;
  Transform& t = cam->transform();
  Vec3 p = t.position() + Vec3{Perbedaan.x, 0, Perbedaan.y};
  // std::clamp needs its lower bound first; sorting the pair lets BatasX be filled in either
  // order. With (10, -10), an x of 12 becomes 10.
  p.x = std::clamp(p.x, std::min(BatasX.y, BatasX.x), std::max(BatasX.y, BatasX.x));
  p.y = kHeight;
  p.z = std::clamp(p.z, std::min(BatasY.y, BatasY.x), std::max(BatasY.y, BatasY.x));
  t.setPosition(p);
  Log::developer("Aktif");
}

}  // namespace game
