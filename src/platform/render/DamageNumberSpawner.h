#pragma once
// Floating damage numbers: spawn() puts a number in the world that rises, fades and removes
// itself. Everything is ordinary scene objects, so it behaves the same headless.
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

class TextMesh3D;

class DamageNumberSpawner : public Component {
 public:
  Color color{1, 0.85f, 0.2f, 1};
  int fontSize = 64;
  float characterSize = 0.6f;
  Vec3 offset{0, 2, 0};  // added to the spawn position
  float riseSpeed = 1.5f;  // world units per second
  float lifetime = 1;      // seconds of scaled time
  // The number is drawn over the scene (TextMesh3D.overlay), so the head that was hit, or a
  // wall in front of it, never hides it; the template's own setting is kept when false.
  bool overlay = true;
  // Cloned instead of the built-in label when set; its first TextMesh3D gets the number.
  Ref<SceneObject> popupTemplate;

  SceneObject& spawn(Vec3 worldPosition, float number);
};

// Moves its object up, fades its text and destroys the object at the end of its life.
class FloatingText : public Component {
 public:
  float riseSpeed = 1.5f;
  float lifetime = 1;
  float age = 0;

  void update() override;

 private:
  float startAlpha_ = -1;
};

// The shortest decimal form that reads back as the same float: 150, 137.5, 0.1.
std::string shortestNumber(float value);

}  // namespace hantu
