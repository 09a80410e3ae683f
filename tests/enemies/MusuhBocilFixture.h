#pragma once
// A kid in the small game scene, on a walkable floor: "Bocil" at (0, 1, 10) facing the player
// at the origin, with its rigid body, agent, trigger volume, animator (a state per group:
// "G0" ... "G11", and "Stunned"), sound groups of their own clips, a sensor that finds the
// player, a startle marker and a launch point. "Kagetan" is a tagged prop kept far away that a
// test moves into the kid's trigger volume. Tests tune the kid through `loadKid` before it loads.
#include <string>

#include "enemies/MusuhBocil.h"
#include "game/GameFixture.h"

namespace game::test {

class MusuhBocilFixture : public GameFixture {
 protected:
  static constexpr float kStep = 1.0f / 50.0f;  // one physics step per frame

  // `kid` fields go on the MusuhBocil; `extra` objects join the scene. With `parent`, the kid is
  // the child "Bocil/Anak" of a body that carries the rigid body and agent (AdaParent).
  void loadKid(const json& kid = json::object(), const json& extra = json::array(), bool parent = false);

  MusuhBocil& kid() { return *kid_; }
  hantu::SceneObject& body() { return kid_->body(); }
  std::string playing();
  hantu::Vec3 kidPosition() { return kid_->transform().position(); }
  bool gone(const hantu::Ref<hantu::SceneObject>& o) const { return !o; }

  // Puts an object tagged `tag` (with its own trigger sphere) inside the kid's volume, or back
  // far away.
  void touch(const std::string& tag);
  void untouch();
  void steps(int n) { frames(n, kStep); }
  void wait(float seconds) { steps(static_cast<int>(seconds / kStep + 0.5f)); }

  // Log lines holding `fragment`.
  int logged(const std::string& fragment) const;

  static json defaults();

 private:
  MusuhBocil* kid_ = nullptr;
};

}  // namespace game::test
