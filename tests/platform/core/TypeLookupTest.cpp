// Finding components by type: the per-class lists must give the same answers, in the same
// order, as a walk over every component of the scene would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "TestSupport.h"

using namespace hantu;

namespace {

// A small family: Shape is a registered base, Box and Ball derive from it; Tagged is an
// interface that is not a component; Spinner has a per-frame hook.
class Shape : public Component {
 public:
  int id = 0;
};
class Tagged {
 public:
  virtual ~Tagged() = default;
  virtual int tagValue() const = 0;
};
class Box : public Shape {};
class Ball : public Shape, public Tagged {
 public:
  // Ten times the id, so a result tells which ball it came from: ball 2 gives 20.
  int tagValue() const override { return id * 10; }
};
class Spinner : public Component {
 public:
  int turns = 0;
  void update() override { ++turns; }
};
class Lone : public Component {};

HANTU_COMPONENT(Shape) { t.field("id", &Shape::id); }
HANTU_COMPONENT(Box) { t.base<Shape>(); }
// Only Shape is named as a base here. Tagged is not registered, so lookups for it have to go by
// the C++ class.
HANTU_COMPONENT(Ball) { t.base<Shape>(); }
HANTU_COMPONENT(Spinner) {}
HANTU_COMPONENT(Lone) {}

template <class T>
std::vector<int> ids(const std::vector<T*>& found) {
  std::vector<int> out;
  for (T* s : found) out.push_back(s->id);
  return out;
}

// Serves lookups by TypeInfo, which give plain Component pointers. For that argument a
// non-template function is chosen ahead of the template above.
std::vector<int> ids(const std::vector<Component*>& found) {
  std::vector<int> out;
  // The cast is unchecked. It holds because callers pass only what a lookup for the registered
  // Shape returned.
  for (Component* c : found) out.push_back(static_cast<Shape*>(c)->id);
  return out;
}

// Objects "s1".."sN", alternating boxes and balls, with ids 1..N.
std::vector<SceneObject*> makeShapes(World& world, int n) {
  std::vector<SceneObject*> out;
  for (int i = 1; i <= n; ++i) {
    SceneObject& o = world.createObject(hantu::test::numbered("s", i));
    // Odd numbers become boxes and even ones balls. The cast gives both branches the common type
    // Shape&, which Box& and Ball& do not have between them.
    Shape& s = i % 2 ? static_cast<Shape&>(o.addComponent<Box>()) : o.addComponent<Ball>();
    s.id = i;
    out.push_back(&o);
  }
  return out;
}

}  // namespace

TEST(TypeLookups, a_base_type_finds_every_derived_class_in_creation_order) {
  World world;
  makeShapes(world, 6);
  EXPECT_EQ(ids(world.findComponents<Shape>()), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(ids(world.findComponents<Box>()), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(ids(world.findComponents<Ball>()), (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(world.findComponent<Shape>()->id, 1);
  EXPECT_EQ(world.findComponent<Ball>()->id, 2);
  EXPECT_EQ(world.findComponent<Lone>(), nullptr);
}

TEST(TypeLookups, an_interface_outside_the_component_tree_is_found_through_its_classes) {
  World world;
  makeShapes(world, 4);
  std::vector<int> values;
  // Only the even ids are balls, so four shapes yield 2 * 10 and 4 * 10.
  for (Tagged* t : world.findComponents<Tagged>()) values.push_back(t->tagValue());
  EXPECT_EQ(values, (std::vector<int>{20, 40}));
}

TEST(TypeLookups, lookups_by_registered_type_agree_with_lookups_by_class) {
  World world;
  auto objects = makeShapes(world, 5);
  // With s1 inactive, the plain lookups must start at id 2, while the lookup with true and the
  // count still include it.
  objects[0]->setActive(false);
  const TypeInfo& shape = *Registry::instance().find("Shape");
  EXPECT_EQ(ids(world.findComponents(shape)), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(ids(world.findComponents(shape, true)), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(static_cast<Shape*>(world.findComponent(shape))->id, 2);
  EXPECT_EQ(world.countComponents(shape), 5u) << "counted active or not";
  EXPECT_EQ(world.countComponents(*Registry::instance().find("Ball")), 2u);
}

TEST(TypeLookups, a_class_that_joins_the_scene_after_a_lookup_is_found_by_later_ones) {
  World world;
  world.createObject("a").addComponent<Box>().id = 1;
  // This lookup runs before any Ball exists. Whatever it remembers about which classes are shapes
  // must not hide the Ball that joins next.
  EXPECT_EQ(ids(world.findComponents<Shape>()), (std::vector<int>{1}));
  world.createObject("b").addComponent<Ball>().id = 2;
  world.createObject("c").addComponent<Box>().id = 3;
  // Box 3 was created after Ball 2, so the result has to interleave the two classes by creation
  // and not list one class after the other.
  EXPECT_EQ(ids(world.findComponents<Shape>()), (std::vector<int>{1, 2, 3}));
}

TEST(TypeLookups, a_class_whose_components_all_left_is_asked_about_again_when_it_returns) {
  World world;
  SceneObject& first = world.createObject("a");
  first.addComponent<Ball>().id = 1;
  world.destroy(first);
  world.step(0.016f);
  // Asks while no Ball is left, so an empty answer has been given before the class comes back. The
  // 20 expected below can only come from the new ball, whose id is 2.
  EXPECT_TRUE(world.findComponents<Tagged>().empty());
  world.createObject("b").addComponent<Ball>().id = 2;
  ASSERT_EQ(world.findComponents<Tagged>().size(), 1u);
  EXPECT_EQ(world.findComponent<Tagged>()->tagValue(), 20);
}

TEST(TypeLookups, clones_join_the_lists_after_the_originals) {
  World world;
  auto objects = makeShapes(world, 3);
  SceneObject& tmpl = world.createDetached("template");
  tmpl.addComponent<Ball>().id = 100;
  world.markTemplate(tmpl);
  EXPECT_EQ(ids(world.findComponents<Ball>()), (std::vector<int>{2})) << "templates stay outside";
  // The clone carries the template's id of 100, which is how it shows up in the list although the
  // template itself does not.
  world.clone(tmpl);
  SceneObject& copy = world.clone(*objects[0]);
  // The copy starts with the id of s1, so it gets its own number to be told apart from the
  // original.
  copy.getComponent<Box>()->id = 7;
  EXPECT_EQ(ids(world.findComponents<Shape>()), (std::vector<int>{1, 2, 3, 100, 7}));
  EXPECT_EQ(ids(world.findComponents<Box>()), (std::vector<int>{1, 3, 7}));
}

TEST(TypeLookups, inactive_objects_and_disabled_components_follow_the_flags) {
  World world;
  auto objects = makeShapes(world, 4);
  SceneObject& parent = world.createObject("parent");
  // Moves s2 under the parent, so that it turns inactive through the parent while its own flag
  // stays on.
  objects[1]->transform().setParent(&parent.transform(), false);
  parent.setActive(false);
  objects[2]->getComponent<Box>()->setEnabled(false);
  EXPECT_EQ(ids(world.findComponents<Shape>()), (std::vector<int>{1, 3, 4}))
      << "a disabled component is still found; an object under an inactive parent is not";
  EXPECT_EQ(ids(world.findComponents<Shape>(true)), (std::vector<int>{1, 2, 3, 4}));
  objects[0]->setActive(false);
  // s1 is inactive itself and s2 through its parent, so s3 comes first even though its Box is
  // disabled.
  EXPECT_EQ(world.findComponent<Shape>()->id, 3);
  EXPECT_EQ(world.findComponent<Shape>(true)->id, 1);
  parent.setActive(true);
  objects[0]->setActive(true);
  EXPECT_EQ(ids(world.findComponents<Shape>()), (std::vector<int>{1, 2, 3, 4}));
}

TEST(TypeLookups, destruction_hides_at_once_and_leaves_the_lists_at_the_end_of_the_frame) {
  World world;
  auto objects = makeShapes(world, 5);
  // One removal takes the whole object s2, the other only the Box of s3; both must vanish from
  // lookups at once.
  world.destroy(*objects[1]);
  world.destroy(*objects[2]->getComponent<Box>());
  EXPECT_EQ(ids(world.findComponents<Shape>()), (std::vector<int>{1, 4, 5})) << "asked for, not yet gone";
  // The count still includes the two components waiting to be removed and drops to 3 only after
  // the step.
  EXPECT_EQ(world.countComponents(*Registry::instance().find("Shape")), 5u);
  world.step(0.016f);
  EXPECT_EQ(ids(world.findComponents<Shape>(true)), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(world.countComponents(*Registry::instance().find("Shape")), 3u);
  // The object s3 outlives its Box, so the pointer is still good and the object merely has no
  // Shape any more.
  EXPECT_EQ(objects[2]->getComponent<Shape>(), nullptr);
}

// Many rounds of removal compact the lists; what remains keeps its order and its hooks.
TEST(TypeLookups, heavy_churn_keeps_creation_order_and_per_frame_hooks) {
  World world;
  std::vector<Ref<SceneObject>> live;
  std::vector<Spinner*> spinners;
  int next = 1;
  // The survivors of each round stay in the list for the next one. The first round keeps 17 of 50
  // (indices 0, 3, up to 48), and the second keeps 23 of 67, so old and new components are removed
  // side by side.
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 50; ++i) {
      SceneObject& o = world.createObject("o");
      o.addComponent<Box>().id = next++;
      spinners.push_back(&o.addComponent<Spinner>());
      live.emplace_back(o);
    }
    // Two of every three go.
    for (size_t i = 0; i < live.size(); ++i)
      if (live[i] && i % 3 != 0) world.destroy(*live[i]);
    world.step(0.016f);
    // The step has just emptied the Refs of destroyed objects. Erasing keeps the order of the
    // rest, so live stays in creation order and can serve as the expected result.
    std::erase_if(live, [](const Ref<SceneObject>& r) { return !r; });
  }
  std::vector<int> expected;
  for (const Ref<SceneObject>& r : live) expected.push_back(r->getComponent<Box>()->id);
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end()));
  EXPECT_EQ(ids(world.findComponents<Box>()), expected);

  // Survivors come from different rounds and have run for different numbers of frames, so each is
  // compared with its own earlier count. Exactly one more turn shows that its hook was neither
  // lost nor run twice.
  std::vector<int> turnsBefore;
  for (const Ref<SceneObject>& r : live) turnsBefore.push_back(r->getComponent<Spinner>()->turns);
  world.step(0.016f);
  for (size_t i = 0; i < live.size(); ++i)
    EXPECT_EQ(live[i]->getComponent<Spinner>()->turns, turnsBefore[i] + 1) << "survivor " << i;
}

TEST(TypeLookups, each_component_visits_like_find_components_without_a_list) {
  World world;
  auto objects = makeShapes(world, 4);
  objects[3]->setActive(false);
  std::vector<int> seen;
  world.eachComponent<Shape>([&](Shape& s) { seen.push_back(s.id); });
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  seen.clear();
  world.eachComponent<Shape>([&](Shape& s) { seen.push_back(s.id); }, true);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST(TypeLookups, components_created_while_visiting_are_left_for_the_next_lookup) {
  World world;
  makeShapes(world, 2);
  int visited = 0;
  // Each visit adds two more shapes, so a walk that included new components would never end. Two
  // visits add four, which makes six for the next lookup.
  world.eachComponent<Shape>([&](Shape&) {
    ++visited;
    world.createObject("more").addComponent<Box>().id = 99;
    world.createObject("more").addComponent<Ball>().id = 98;
  });
  EXPECT_EQ(visited, 2);
  EXPECT_EQ(world.findComponents<Shape>().size(), 6u);
}

TEST(TypeLookups, scene_roots_keep_their_order_through_destruction_and_reparenting) {
  World world;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 8; ++i) objects.push_back(&world.createObject(hantu::test::numbered("r", i)));
  world.destroy(*objects[1]);
  world.destroy(*objects[2]);
  objects[3]->transform().setParent(&objects[0]->transform(), false);
  // Returning to the top level puts r3 at the end of the roots, not back in its old place between
  // r2 and r4.
  objects[3]->transform().setParent(nullptr, false);
  world.step(0.016f);
  std::vector<std::string> names;
  for (SceneObject* r : world.roots()) names.push_back(r->name());
  EXPECT_EQ(names, (std::vector<std::string>{"r0", "r4", "r5", "r6", "r7", "r3"}));
  EXPECT_EQ(world.findObject("r5"), objects[5]);
  EXPECT_EQ(world.findObject("r1"), nullptr);
  // Eight objects were made and two destroyed; r3 changed parents but still counts.
  EXPECT_EQ(world.objectCount(), 6u);
}
