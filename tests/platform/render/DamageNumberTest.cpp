/*
 * Checks the text of damage numbers and the life of the popups that show them. A spawn creates an
 * object above the given position, or clones a template, and writes the number into its label.
 * Stepping the world then makes it rise, fade and finally be destroyed, which the tests watch
 * through Ref handles that turn false once the object is gone.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/DamageNumberSpawner.h"
#include "platform/render/TextMesh3D.h"
#include "TestSupport.h"

namespace hantu {
namespace {

struct NumberCase {
  float value;
  const char* text;
};

class ShortestNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ShortestNumber, prints_the_shortest_form_that_reads_back) {
  EXPECT_EQ(shortestNumber(GetParam().value), GetParam().text);
}

// Negative zero must lose its sign, and a million must be written out in full rather than with an
// exponent.
INSTANTIATE_TEST_SUITE_P(Values, ShortestNumber,
                         ::testing::ValuesIn(std::vector<NumberCase>{
                             {150, "150"},
                             {137.5f, "137.5"},
                             {0.1f, "0.1"},
                             {-20, "-20"},
                             {0, "0"},
                             {-0.0f, "0"},
                             {1000000, "1000000"},
                             {2.25f, "2.25"},
                         }));

class DamageNumberFixture : public ::testing::Test {
 protected:
  // The spawner reference is bound to a component inside `world`, so `world` has to stay declared
  // above it.
  DamageNumberFixture() : spawner(world.createObject("Popups").addComponent<DamageNumberSpawner>()) {}
  World world;
  DamageNumberSpawner& spawner;
};

TEST_F(DamageNumberFixture, spawned_number_shows_the_value_above_the_position) {
  SceneObject& popup = spawner.spawn({1, 2, 3}, 137.5f);
  auto* label = popup.getComponent<TextMesh3D>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "137.5");
  EXPECT_EQ(popup.transform().position(), (Vec3{1, 4, 3}));
  EXPECT_TRUE(label->faceCamera);
}

TEST_F(DamageNumberFixture, number_rises_fades_and_is_destroyed_after_its_lifetime) {
  Ref<SceneObject> popup = spawner.spawn({0, 0, 0}, 150);
  auto* label = popup->getComponent<TextMesh3D>();
  // Thirty frames are 0.5 s: at 1.5 units a second the popup has climbed 0.75 from its starting
  // height of 2, and fading has not begun.
  hantu::test::frames(world, 30, 1 / 60.0f);
  EXPECT_NEAR(popup->transform().position().y, 2 + 1.5f * 0.5f, 1e-3f);
  EXPECT_NEAR(label->color.a, 1, 1e-3f);
  // Now at 54 frames, or 0.9 s, the label is more than half faded but the object still exists.
  // Seven more frames pass the one-second mark, after which `label` must not be used.
  hantu::test::frames(world, 24, 1 / 60.0f);
  ASSERT_TRUE(popup);
  EXPECT_LT(label->color.a, 0.5f);
  EXPECT_GT(label->color.a, 0);
  hantu::test::frames(world, 7, 1 / 60.0f);
  EXPECT_FALSE(popup);
}

TEST_F(DamageNumberFixture, each_spawn_is_its_own_object) {
  Ref<SceneObject> a = spawner.spawn({0, 0, 0}, 10);
  hantu::test::frames(world, 30, 1 / 60.0f);
  Ref<SceneObject> b = spawner.spawn({0, 0, 0}, 20);
  // The first popup is now 61 frames old and gone, while the second is only 31 frames old. Their
  // lifetimes run separately.
  hantu::test::frames(world, 31, 1 / 60.0f);
  EXPECT_FALSE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->getComponent<TextMesh3D>()->text, "20");
}

TEST_F(DamageNumberFixture, a_template_is_cloned_and_given_the_number) {
  SceneObject& tmpl = world.createDetached("PopupTemplate");
  world.markTemplate(tmpl);
  // The label sits on a child, so the spawner has to search below the clone's root to find where
  // to write the number.
  SceneObject& child = world.createDetached("Label");
  child.transform().setParent(&tmpl.transform(), false);
  auto& text = child.addComponent<TextMesh3D>();
  text.color = Color::red();
  spawner.popupTemplate = Ref<SceneObject>(tmpl);
  Ref<SceneObject> popup = spawner.spawn({5, 0, 0}, 42);
  auto* label = popup->getComponentInChildren<TextMesh3D>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "42");
  // The template's red survives in the clone: only the text is replaced.
  EXPECT_EQ(label->color.r, 1);
  EXPECT_EQ(popup->transform().position(), (Vec3{5, 2, 0}));
  hantu::test::frames(world, 70, 1 / 60.0f);
  EXPECT_FALSE(popup);
}

}  // namespace
}  // namespace hantu
