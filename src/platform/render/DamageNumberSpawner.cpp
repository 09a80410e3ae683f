/*
 * Puts a number into the world as a short-lived scene object and animates it. spawn() makes the
 * object from the template or from scratch, writes the text and hands motion and lifetime to a
 * FloatingText on it. From then on that component raises, fades and finally destroys the object
 * without the spawner, so the reference spawn() returns must not be kept beyond that.
 */
#include "platform/render/DamageNumberSpawner.h"

#include <charconv>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/render/TextMesh3D.h"

namespace hantu {

HANTU_COMPONENT(DamageNumberSpawner) {
  t.field("color", &DamageNumberSpawner::color);
  t.field("fontSize", &DamageNumberSpawner::fontSize);
  t.field("characterSize", &DamageNumberSpawner::characterSize);
  t.field("offset", &DamageNumberSpawner::offset);
  t.field("riseSpeed", &DamageNumberSpawner::riseSpeed);
  t.field("lifetime", &DamageNumberSpawner::lifetime);
  t.field("overlay", &DamageNumberSpawner::overlay);
  t.field("popupTemplate", &DamageNumberSpawner::popupTemplate);
}

HANTU_COMPONENT(FloatingText) {
  t.field("riseSpeed", &FloatingText::riseSpeed);
  t.field("lifetime", &FloatingText::lifetime);
  t.field("age", &FloatingText::age);
}

std::string shortestNumber(float value) {
  if (value == 0) return "0";  // also -0
  char buf[64];
  // Fixed notation is forced because the plain form picks the shorter text, which would turn
  // 1000000 into 1e+06.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) {
    auto [e2, ec2] = std::to_chars(buf, buf + sizeof buf, value);
    return ec2 == std::errc() ? std::string(buf, e2) : std::string("?");
  }
  return std::string(buf, end);
}

SceneObject& DamageNumberSpawner::spawn(Vec3 worldPosition, float number) {
  World& w = world();
  Vec3 at = worldPosition + offset;
  SceneObject* obj = nullptr;
  TextMesh3D* label = nullptr;
  if (SceneObject* tmpl = popupTemplate.get()) {
    obj = &w.clone(*tmpl, at, Quat::identity());
    label = obj->getComponentInChildren<TextMesh3D>(true);
  } else {
    obj = &w.createObject("DamageNumber");
    obj->transform().setPosition(at);
    label = &obj->addComponent<TextMesh3D>();
    label->color = color;
    label->fontSize = fontSize;
    label->characterSize = characterSize;
    label->bold = true;
  }
  if (label) {
    label->text = shortestNumber(number);
    label->overlay = label->overlay || overlay;
  }
  auto* floating = obj->getComponent<FloatingText>();
  // A FloatingText already on the template is reused, but its speed, lifetime and age give way to
  // the values below.
  if (!floating) floating = &obj->addComponent<FloatingText>();
  floating->riseSpeed = riseSpeed;
  floating->lifetime = lifetime;
  floating->age = 0;
  return *obj;
}

void FloatingText::update() {
  float dt = time().deltaTime;
  age += dt;
  transform().translate({0, riseSpeed * dt, 0});
  if (auto* label = object().getComponentInChildren<TextMesh3D>()) {
    // Below 0 means not yet captured. Keeping the first alpha lets each frame scale from it rather
    // than from an already faded value.
    if (startAlpha_ < 0) startAlpha_ = label->color.a;
    // With lifetime 1, age 0.75 leaves 0.25, which the doubling below turns into half strength.
    float left = lifetime > 0 ? clamp01(1 - age / lifetime) : 0;
    // Hold full strength for the first half, then fade out.
    label->color.a = startAlpha_ * clamp01(left * 2);
  }
  if (age >= lifetime && !object().isDestroyRequested()) world().destroy(object());
}

}  // namespace hantu
