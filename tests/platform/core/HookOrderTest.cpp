/*
 * Pins the order in which a World calls component hooks during creation, frames, activation
 * changes and destruction. The usual pattern is to attach a HookRecorder to a detached object, add
 * the object to the scene, step the world and compare the Journal's joined text. Attaching before
 * addToScene matters, because the creation and enabling hooks of an active object run during that
 * call. Clearing the journal between stages leaves just the hooks of the next stage to compare.
 */
#include <gtest/gtest.h>

#include "HookRecorder.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

using namespace hantu;
using hantu::test::HookRecorder;
using hantu::test::Journal;

namespace {

// Creates an object whose recorder is attached before any hook can run.
SceneObject& detachedWithRecorder(World& world, Journal& j, const std::string& name) {
  SceneObject& o = world.createDetached(name);
  o.addComponent<HookRecorder>(j, name);
  return o;
}

}  // namespace

TEST(HookOrder, one_frame_runs_stages_in_order) {
  World world;
  Journal j;
  SceneObject& o = detachedWithRecorder(world, j, "a");
  world.addToScene(o);
  EXPECT_EQ(j.joined(), "a.create a.enable");
  j.clear();
  // Makes the frame as long as the fixed step, so that each step below brings exactly one fixed
  // update.
  world.time().fixedDeltaTime = 0.02f;
  world.step(0.02f);
  EXPECT_EQ(j.joined(), "a.start a.fixed a.update a.late");
  j.clear();
  world.step(0.02f);
  EXPECT_EQ(j.joined(), "a.fixed a.update a.late");
}

TEST(HookOrder, scene_load_runs_every_creation_hook_before_any_enabling_hook) {
  World world;
  Journal j;
  SceneObject& a = detachedWithRecorder(world, j, "a");
  SceneObject& b = detachedWithRecorder(world, j, "b");
  // Both objects go in as one batch. Added one at a time, each would run its enabling hook right
  // after its creation hook, as in the test above, and "a.enable" would come before "b.create".
  world.addToScene(std::vector<SceneObject*>{&a, &b});
  EXPECT_EQ(j.joined(), "a.create b.create a.enable b.enable");
}

TEST(HookOrder, inactive_object_is_created_when_first_activated) {
  World world;
  Journal j;
  SceneObject& o = detachedWithRecorder(world, j, "a");
  o.setActive(false);
  world.addToScene(o);
  world.step(0.016f);
  EXPECT_EQ(j.joined(), "");
  o.setActive(true);
  EXPECT_EQ(j.joined(), "a.create a.enable");
  j.clear();
  // With the idle step above this makes 0.032 s, which fits the single fixed update expected from
  // a 0.02 s fixed step.
  world.step(0.016f);
  EXPECT_EQ(j.joined(), "a.start a.fixed a.update a.late");
}

TEST(HookOrder, start_runs_once_and_only_once_enabled) {
  World world;
  Journal j;
  SceneObject& o = detachedWithRecorder(world, j, "a");
  o.getComponent<HookRecorder>()->setEnabled(false);
  world.addToScene(o);
  world.step(0.016f);
  EXPECT_EQ(j.joined(), "a.create");
  j.clear();
  o.getComponent<HookRecorder>()->setEnabled(true);
  world.step(0.016f);
  // Switching off and on between frames brings a disable and a second enable, but no second start.
  o.getComponent<HookRecorder>()->setEnabled(false);
  o.getComponent<HookRecorder>()->setEnabled(true);
  world.step(0.016f);
  EXPECT_EQ(j.joined(), "a.enable a.start a.fixed a.update a.late a.disable a.enable a.fixed a.update a.late");
}

TEST(HookOrder, deactivating_a_parent_disables_the_subtree) {
  World world;
  Journal j;
  SceneObject& parent = detachedWithRecorder(world, j, "p");
  SceneObject& child = detachedWithRecorder(world, j, "c");
  // Puts the child under the parent before the scene is entered, so adding the parent brings both
  // in.
  child.transform().setParent(&parent.transform(), false);
  world.addToScene(parent);
  j.clear();
  parent.setActive(false);
  EXPECT_EQ(j.joined(), "p.disable c.disable");
  // The child's own flag is untouched, which is why reactivating the parent is enough to enable
  // the child again.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  j.clear();
  parent.setActive(true);
  EXPECT_EQ(j.joined(), "p.enable c.enable");
}

TEST(HookOrder, destruction_at_end_of_frame_runs_disable_then_destroy) {
  World world;
  Journal j;
  SceneObject& o = detachedWithRecorder(world, j, "a");
  world.addToScene(o);
  world.step(0.016f);
  j.clear();
  Ref<SceneObject> ref(o);
  Ref<HookRecorder> comp(o.getComponent<HookRecorder>());
  // This only queues the destruction: the next step still gives the object a full frame of hooks
  // before disabling and destroying it.
  world.destroy(o);
  EXPECT_TRUE(ref) << "still usable until the end of the frame";
  EXPECT_EQ(j.joined(), "");
  world.step(0.016f);
  EXPECT_EQ(j.joined(), "a.fixed a.update a.late a.disable a.destroy");
  EXPECT_FALSE(ref);
  EXPECT_FALSE(comp);
}

TEST(HookOrder, children_go_with_their_parent) {
  World world;
  SceneObject& parent = world.createObject("p");
  SceneObject& child = world.createObject("c", &parent.transform());
  Ref<SceneObject> c(child);
  world.destroy(parent);
  world.step(0.016f);
  EXPECT_FALSE(c);
  EXPECT_EQ(world.objectCount(), 0u);
}

namespace {
// Deactivates its own object while being enabled, as panels that close themselves do.
class HidesItself : public Component {
 public:
  int enables = 0, disables = 0;
  void onEnable() override {
    ++enables;
    // Changes the active state while the world is still enabling this object's components, so
    // those added later have not had their turn yet.
    object().setActive(false);
  }
  void onDisable() override { ++disables; }
};
}  // namespace

TEST(HookOrder, deactivating_inside_own_enabling_hook_is_safe) {
  World world;
  SceneObject& o = world.createDetached("panel");
  auto& h = o.addComponent<HidesItself>();
  Journal j;
  o.addComponent<HookRecorder>(j, "second");
  world.addToScene(o);
  EXPECT_FALSE(o.activeSelf());
  EXPECT_EQ(h.enables, 1);
  EXPECT_EQ(h.disables, 1);
  // The second component saw the object inactive by its turn: created, never enabled.
  EXPECT_EQ(j.joined(), "second.create");
  world.step(0.016f);
  EXPECT_EQ(j.joined(), "second.create");
}

namespace {
class Thrower : public Component {
 public:
  int updates = 0;
  void update() override {
    ++updates;
    throw std::runtime_error("boom");
  }
};
}  // namespace

TEST(HookOrder, an_error_in_one_hook_is_logged_and_the_frame_goes_on) {
  World world;
  // Created before the step, so that it is already listening when the exception is logged.
  LogCapture captured;
  SceneObject& a = world.createObject("a");
  a.addComponent<Thrower>();
  Journal j;
  SceneObject& b = world.createDetached("b");
  b.addComponent<HookRecorder>(j, "b");
  world.addToScene(b);
  world.step(0.016f);
  EXPECT_TRUE(captured.contains("boom"));
  EXPECT_EQ(captured.count(LogKind::DesignerError), 1);
  // A search is enough here: what counts is that b was updated in the same frame in which Thrower
  // threw.
  EXPECT_NE(j.joined().find("b.update"), std::string::npos);
}

TEST(HookOrder, component_created_during_update_starts_next_frame) {
  struct Spawner : Component {
    Journal* j = nullptr;
    bool done = false;
    void update() override {
      // Limits this to one spawn; otherwise the second step would create another "n" and put its
      // hooks in the journal too.
      if (done) return;
      done = true;
      SceneObject& o = world().createDetached("n");
      o.addComponent<HookRecorder>(*j, "n");
      world().addToScene(o);
    }
  };
  World world;
  Journal j;
  SceneObject& s = world.createObject("s");
  // The pointer is set after the component is added but before the first step, whose update
  // dereferences it.
  s.addComponent<Spawner>().j = &j;
  world.step(0.016f);
  // Not started yet, so no after-update hook in its first frame either.
  EXPECT_EQ(j.joined(), "n.create n.enable");
  j.clear();
  world.step(0.016f);
  EXPECT_EQ(j.joined(), "n.start n.fixed n.update n.late");
}
