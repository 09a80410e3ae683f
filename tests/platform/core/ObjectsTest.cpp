/*
 * Checks the life cycle of scene objects and components: handles, lookups, transforms, cloning,
 * scene changes, static fields and frame time. Destruction is deferred: a Ref stays usable after
 * destroy() and reads as none once step() has ended the frame, so the tests step the world between
 * the request and the final check. Cloning and the reset of statics rest on what the
 * HANTU_COMPONENT blocks register. Small components defined along the way record what their hooks
 * could reach, or ask for more destruction.
 */
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "TestSupport.h"

using namespace hantu;

namespace {

// Has one field of each kind that a clone must handle: a plain value, an object handle, a
// component handle, a list of handles and a field that is not registered.
class Target : public Component {
 public:
  int hp = 10;
  Ref<SceneObject> buddy;       // may point inside or outside a cloned tree
  Ref<Target> other;
  std::vector<Ref<SceneObject>> list;
  int runtimeOnly = 0;           // not registered: a clone starts from the default
};

// Registration is what makes a field travel with a clone. A field left out here keeps its
// initializer in the copy, as runtimeOnly does.
HANTU_COMPONENT(Target) {
  t.field("hp", &Target::hp);
  t.field("buddy", &Target::buddy);
  t.field("other", &Target::other);
  t.field("list", &Target::list);
}

}  // namespace

TEST(Handles, read_as_none_only_after_the_frame_ends) {
  World world;
  SceneObject& o = world.createObject("a");
  Target& t = o.addComponent<Target>();
  Ref<Target> ref(t);
  // Destroys the component alone; its object lives on, and after the step getComponent finds
  // nothing there.
  world.destroy(t);
  EXPECT_TRUE(ref);
  EXPECT_EQ(o.getComponent<Target>(), &t) << "usable until the end of the frame";
  world.step(0.016f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(o.getComponent<Target>(), nullptr);
}

TEST(Handles, dereferencing_none_throws_instead_of_crashing) {
  Ref<SceneObject> none;
  EXPECT_THROW(none->name(), MissingReference);
}

TEST(Handles, a_slot_reused_by_a_new_object_does_not_revive) {
  World world;
  Ref<SceneObject> old(world.createObject("a"));
  world.destroy(*old);
  world.step(0.016f);
  // Gives the world a chance to reuse the freed slot. A handle that remembered just the slot would
  // now point at "b".
  world.createObject("b");
  EXPECT_FALSE(old);
}

TEST(Handles, timed_destruction_is_held_by_the_world) {
  World world;
  SceneObject& asker = world.createObject("asker");
  Ref<SceneObject> projectile(world.createObject("projectile"));
  world.destroy(*projectile, 0.5f);
  world.destroy(asker);  // whoever asked is gone; the timer still runs
  // Four frames reach 0.4 s, short of the 0.5 s asked for. The fifth reaches it, and the
  // projectile is gone when that frame ends.
  hantu::test::frames(world, 4, 0.1f);
  EXPECT_TRUE(projectile);
  world.step(0.1f);
  EXPECT_FALSE(projectile);
}

TEST(Lookups, finds_by_name_tag_type_and_path) {
  World world;
  SceneObject& canvas = world.createObject("Canvas");
  SceneObject& coins = world.createObject("Coins", &canvas.transform());
  SceneObject& label = world.createObject("Label", &coins.transform());
  label.addComponent<Target>();
  SceneObject& player = world.createObject("Player");
  player.setTag("Player");
  SceneObject& hidden = world.createObject("Hidden");
  hidden.addComponent<Target>().hp = 99;
  // This inactive Target makes the difference between the two counts below: 1 by default, 2 when
  // inactive objects are included.
  hidden.setActive(false);

  EXPECT_EQ(world.findByPath("Canvas/Coins/Label"), &label);
  EXPECT_EQ(world.findByPath("Canvas/Nope"), nullptr);
  EXPECT_EQ(world.findObject("Label"), &label);
  EXPECT_EQ(world.findObject("Hidden"), nullptr) << "by name finds active objects only";
  EXPECT_EQ(world.findWithTag("Player"), &player);
  EXPECT_EQ(world.findComponents<Target>().size(), 1u);
  EXPECT_EQ(world.findComponents<Target>(true).size(), 2u);
  // The search goes down two levels, through "Coins". The upward search on the next line starts at
  // the object itself, so label finds its own component.
  EXPECT_EQ(canvas.getComponentInChildren<Target>(), label.getComponent<Target>());
  EXPECT_EQ(label.getComponentInParent<Target>(), label.getComponent<Target>());
}

TEST(Lookups, tags_compare_exactly) {
  World world;
  world.createObject("a").setTag("player");
  EXPECT_EQ(world.findWithTag("Player"), nullptr);
}

TEST(Transforms, parenting_composes_and_reparenting_keeps_world_placement_when_asked) {
  World world;
  SceneObject& parent = world.createObject("p");
  parent.transform().setLocalPosition({10, 0, 0});
  // A quarter turn about y takes local z to world x, so the child's (0, 0, 1) ends up at x = 10 +
  // 1 = 11 and z = 0.
  parent.transform().setLocalRotation(Quat::euler(0, 90, 0));
  SceneObject& child = world.createObject("c");
  child.transform().setLocalPosition({0, 0, 1});
  child.transform().setParent(&parent.transform(), false);
  Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  // Passing true recomputes the local placement so that the world position stays at 11, whereas
  // false above kept the local values and let the child move. Parenting it again with true brings
  // local z back to 1.
  child.transform().setParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().x, 11, 1e-5);
  child.transform().setParent(&parent.transform(), true);
  EXPECT_NEAR(child.transform().position().x, 11, 1e-5);
  EXPECT_NEAR(child.transform().localPosition().z, 1, 1e-5);
}

TEST(Transforms, child_order_is_stable) {
  World world;
  SceneObject& p = world.createObject("p");
  for (const char* n : {"a", "b", "c"}) world.createObject(n, &p.transform());
  world.destroy(p.transform().child(1).object());
  world.step(0.016f);
  ASSERT_EQ(p.transform().childCount(), 2u);
  EXPECT_EQ(p.transform().child(0).object().name(), "a");
  EXPECT_EQ(p.transform().child(1).object().name(), "c");
}

TEST(Clone, copies_designer_fields_and_remaps_references_inside_the_tree) {
  World world;
  SceneObject& outside = world.createObject("outside");
  SceneObject& root = world.createObject("root");
  SceneObject& inner = world.createObject("inner", &root.transform());
  Target& t = root.addComponent<Target>();
  Target& innerTarget = inner.addComponent<Target>();
  t.hp = 42;
  t.runtimeOnly = 7;
  t.buddy = Ref<SceneObject>(inner);
  t.other = Ref<Target>(innerTarget);
  // One entry on each side of the tree's edge: the handle to "outside" must stay as it is, and the
  // one to "inner" must follow the copy.
  t.list = {Ref<SceneObject>(outside), Ref<SceneObject>(inner)};

  SceneObject& copy = world.clone(root);
  Target* ct = copy.getComponent<Target>();
  ASSERT_NE(ct, nullptr);
  EXPECT_EQ(ct->hp, 42);
  EXPECT_EQ(ct->runtimeOnly, 0);
  SceneObject* copiedInner = &copy.transform().child(0).object();
  EXPECT_EQ(ct->buddy.get(), copiedInner);
  EXPECT_EQ(ct->other.get(), copiedInner->getComponent<Target>());
  EXPECT_EQ(ct->list[0].get(), &outside);
  EXPECT_EQ(ct->list[1].get(), copiedInner);
}

TEST(Clone, under_a_parent_keeps_the_local_placement_and_the_active_flag) {
  World world;
  SceneObject& templ = world.createDetached("templ");
  templ.transform().setLocalPosition({1, 2, 3});
  templ.setActive(false);
  world.markTemplate(templ);
  SceneObject& parent = world.createObject("parent");
  // The offset tells local from world placement: the copy keeps (1, 2, 3) locally, which puts it
  // at (11, 2, 3) in the world.
  parent.transform().setLocalPosition({10, 0, 0});
  SceneObject& copy = world.clone(templ, &parent.transform());
  EXPECT_EQ(copy.transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(world.findObject("templ"), nullptr) << "templates are never in the scene";
}

TEST(Scenes, load_keeps_only_objects_that_survive) {
  World world;
  // The loader fills the new scene from the name it is given, so finding "from-Next" later proves
  // that it ran with the requested name.
  world.setSceneLoader([](World& w, const std::string& name) { w.createObject("from-" + name); });
  SceneObject& keeper = world.createObject("keeper");
  world.keepAcrossScenes(keeper);
  Ref<SceneObject> doomed(world.createObject("doomed"));
  world.requestSceneLoad("Next");
  EXPECT_TRUE(doomed) << "a load takes effect at the end of the frame";
  world.step(0.016f);
  EXPECT_FALSE(doomed);
  EXPECT_NE(world.findObject("keeper"), nullptr);
  EXPECT_NE(world.findObject("from-Next"), nullptr);
  EXPECT_EQ(world.sceneName(), "Next");
}

namespace {
struct Statics : Component {
  // Belongs to the whole process, not to one World. Registration records the value 3, which
  // resetStatics() later restores.
  static inline int counter = 3;
};
HANTU_COMPONENT(Statics) { t.staticField("counter", &Statics::counter); }
}  // namespace

namespace {
// Remembers what its disabling and destruction hooks could still reach.
struct Watcher : Component {
  Ref<SceneObject> other;
  // Must be set before the hooks can run, since both write through it without a check.
  std::vector<std::string>* seen = nullptr;
  void onDisable() override { seen->push_back(other ? "disable sees " + other->name() : "disable: gone"); }
  void onDestroy() override { seen->push_back(other ? "destroy sees " + other->name() : "destroy: gone"); }
};
}  // namespace

// A panel whose disabling hook hides a button elsewhere: when both go in the same pass (a scene
// unloaded, or two objects destroyed in one frame), the button is still there for the hook,
// whichever was asked for first.
TEST(Destruction, objects_going_together_still_reach_each_other_from_their_hooks) {
  enum class How { WatcherFirst, OtherFirst, SceneUnload, ChildOfWatcherAskedFirst };
  for (How how : {How::WatcherFirst, How::OtherFirst, How::SceneUnload, How::ChildOfWatcherAskedFirst}) {
    // Declared before the world and so destroyed after it, which keeps the watcher's pointer valid
    // for as long as the world exists.
    std::vector<std::string> seen;
    World world;
    SceneObject& panel = world.createObject("panel");
    SceneObject& child = world.createObject("child");
    child.transform().setParent(&panel.transform(), false);
    SceneObject& button = world.createObject("button");
    Watcher& w = panel.addComponent<Watcher>();
    w.other = Ref<SceneObject>(&button);
    w.seen = &seen;
    world.step(0.016f);
    switch (how) {
      case How::WatcherFirst: world.destroy(panel); world.destroy(button); break;
      case How::OtherFirst: world.destroy(button); world.destroy(panel); break;
      case How::SceneUnload: world.loadSceneNow("Other"); break;
      // The child is asked for first, so part of the panel's subtree is already queued when the
      // panel itself is.
      case How::ChildOfWatcherAskedFirst: world.destroy(child); world.destroy(button); world.destroy(panel); break;
    }
    world.step(0.016f);
    // The same two lines are expected for all four orders: each hook runs once and still reaches
    // the button.
    EXPECT_EQ(seen, (std::vector<std::string>{"disable sees button", "destroy sees button"})) << static_cast<int>(how);
    EXPECT_EQ(world.findObject("panel"), nullptr);
    EXPECT_EQ(world.findObject("button"), nullptr);
    EXPECT_EQ(world.findObject("child"), nullptr);
  }
}

namespace {
// Destroys `other` from its destruction hook: that goes in a further pass of the same frame.
struct TakesAlong : Component {
  Ref<SceneObject> other;
  void onDestroy() override {
    // The check is needed because dereferencing a handle that reads as none throws
    // MissingReference.
    if (other) world().destroy(*other);
  }
};
}  // namespace

// Siblings that go in the same frame, some asked for directly, one taken along by another's
// destruction hook, one inside a destroyed sibling: the parent keeps the others in their order.
TEST(Destruction, siblings_destroyed_together_leave_the_others_in_order) {
  World world;
  SceneObject& parent = world.createObject("parent");
  std::vector<SceneObject*> kids;
  for (int i = 0; i < 8; ++i) {
    kids.push_back(&world.createObject(hantu::test::numbered("kid", i)));
    kids.back()->transform().setParent(&parent.transform(), false);
  }
  SceneObject& grandchild = world.createObject("grandchild");
  grandchild.transform().setParent(&kids[3]->transform(), false);
  // kid6 is not destroyed by name below; it goes because kid1 does.
  kids[1]->addComponent<TakesAlong>().other = Ref<SceneObject>(kids[6]);
  world.step(0.016f);
  // The order 4, 1, 3 differs from the sibling order on purpose of the check: with kid6 taken
  // along, 0, 2, 5 and 7 must remain in that order.
  for (int i : {4, 1, 3}) world.destroy(*kids[i]);
  // Also goes with kid3, its parent, so it is covered by two requests in the same frame.
  world.destroy(grandchild);
  world.step(0.016f);
  std::vector<std::string> left;
  for (SceneObject* c : parent.transform().children()) left.push_back(c->name());
  EXPECT_EQ(left, (std::vector<std::string>{"kid0", "kid2", "kid5", "kid7"}));
  for (const char* gone : {"kid1", "kid3", "kid4", "kid6", "grandchild"}) EXPECT_EQ(world.findObject(gone), nullptr) << gone;
}

TEST(Statics, persist_across_scenes_and_reset_restores_registration_values) {
  // Differs from the registered 3, so that both surviving the scene change and the later reset can
  // be seen.
  Statics::counter = 11;
  World world;
  world.loadSceneNow("Other");
  EXPECT_EQ(Statics::counter, 11);
  Registry::instance().resetStatics();
  EXPECT_EQ(Statics::counter, 3);
}

TEST(Time, frame_time_is_capped_and_physics_steps_are_fixed) {
  struct Counter : Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
  };
  World world;
  auto& c = world.createObject("c").addComponent<Counter>();
  // The 5 s count as 1/3 s, and 0.3333 / 0.02 = 16.67, so 16 whole fixed steps run.
  world.step(5.0f);  // a stall
  EXPECT_FLOAT_EQ(world.time().deltaTime, 1.0f / 3.0f);
  EXPECT_EQ(c.steps, 16);  // 0.333 s of 0.02 s steps
  // With scaled time stopped no further fixed step falls due, while unscaledDeltaTime still
  // reports the full 0.1 s.
  world.time().timeScale = 0;
  world.step(0.1f);
  EXPECT_EQ(c.steps, 16);
  EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, 0.1f);
}
