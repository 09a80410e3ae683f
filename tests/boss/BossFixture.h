#pragma once
// A boss in the small game scene: a walkable floor, a main camera looking north, and "Boss"
// at (0, 0, 20) facing south toward the player at the origin, with its agent, its behaviour,
// a model whose animator has every state the attacks name, and a "Badan" child with the health
// component and its trigger volume. Tests tune the boss through `tune` before it loads.
#include <functional>
#include <string>
#include <vector>

#include "boss/En_Dmg_Control.h"
#include "boss/En_Musuh_Movement.h"
#include "game/GameFixture.h"

namespace game::test {

class BossFixture : public GameFixture {
 protected:
  // The boss's behaviour fields as scene data, before loading; `extra` objects are added too.
  void loadBoss(const json& behaviour = json::object(), const json& extra = json::array());

  En_Musuh_Movement& boss() { return *boss_; }
  En_Dmg_Control& health() { return *health_; }
  hantu::Animator& anim();
  hantu::NavAgent& agent();
  std::string playing();
  hantu::Vec3 bossPosition() { return object("Boss").transform().position(); }
  // Counts every time a key of the table resolves (its Action hook), by key.
  int resolved(const std::string& key) const;
  void clearResolved() { resolved_.clear(); }

  static json keyTable();
  static json defaults();

 private:
  En_Musuh_Movement* boss_ = nullptr;
  En_Dmg_Control* health_ = nullptr;
  std::vector<std::string> resolved_;
};

}  // namespace game::test
