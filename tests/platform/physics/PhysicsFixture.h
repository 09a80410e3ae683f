/*
 * Gives physics tests an empty world, helpers that fill it and a recorder for contact callbacks. A
 * test places boxes and balls through the fixture, advances time with steps(), then reads bodies
 * or queries the same world through physics(). ContactLog sits on an object as a component and
 * turns its contact callbacks into strings that can be counted afterwards.
 */
#pragma once
// Small scenes for physics tests: real Bullet, a world stepped at the default fixed step.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "TestSupport.h"

namespace hantu::testing {

// Writes every contact call it receives as "kind:other object", and can act inside a call.
class ContactLog : public Component {
 public:
  std::vector<std::string> calls;
  std::vector<Collision> collisions;  // copies of collision entries
  std::function<void(const std::string& kind, Collider& other)> reaction;

  void onTriggerEnter(Collider& o) override { note("trigger enter", o); }
  void onTriggerStay(Collider& o) override { note("trigger stay", o); }
  void onTriggerExit(Collider& o) override { note("trigger exit", o); }
  void onCollisionEnter(const Collision& c) override {
    // Stored before note() runs, so a reaction can already read this entry as collisions.back().
    collisions.push_back(c);
    note("collision enter", *c.collider);
  }
  void onCollisionStay(const Collision& c) override { note("collision stay", *c.collider); }
  void onCollisionExit(const Collision& c) override { note("collision exit", *c.collider); }

  // Matches from the start of the entry up to the colon: "trigger enter" counts "trigger
  // enter:Ball", while plain "trigger" counts nothing.
  int count(const std::string& kind) const {
    int n = 0;
    for (const std::string& c : calls) n += c.rfind(kind + ":", 0) == 0;
    return n;
  }

 private:
  // The entry is written before the reaction runs, so a reaction that calls count() sees its own
  // call included.
  void note(const std::string& kind, Collider& other) {
    calls.push_back(kind + ":" + other.object().name());
    if (reaction) reaction(kind, other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  World world;
  static constexpr float kStep = 0.02f;

  PhysicsWorld& physics() { return world.need<PhysicsWorld>(); }
  void steps(int n) {
    hantu::test::frames(world, n, kStep);
  }

  SceneObject& box(const std::string& name, Vec3 position, Vec3 size = {1, 1, 1}, bool trigger = false) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    // Size and trigger flag are plain fields written after the component was added, so refresh()
    // has to follow them.
    c.refresh();
    return o;
  }
  // The box is 1 high, so its centre lies half a unit under topY: for topY 0 it spans y -1 to 0.
  SceneObject& ground(float topY = 0) { return box("Ground", {0, topY - 0.5f, 0}, {40, 1, 40}); }

  // A sphere with a body; no gravity unless asked.
  Rigidbody& ball(const std::string& name, Vec3 position, float radius = 0.25f, bool gravity = false) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(position);
    auto& s = o.addComponent<SphereCollider>();
    s.radius = radius;
    s.refresh();
    auto& rb = o.addComponent<Rigidbody>();
    rb.useGravity = gravity;
    rb.angularDrag = 0;
    return rb;
  }
};

// The bound is inclusive, so a tolerance of 0 demands equal vectors. A NaN component fails the
// comparison and is reported as a failure.
inline ::testing::AssertionResult near(Vec3 a, Vec3 b, float tolerance) {
  if ((a - b).length() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tolerance
                                       << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

}  // namespace hantu::testing
