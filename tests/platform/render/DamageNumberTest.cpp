#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/DamageNumberSpawner.h"
#include "platform/render/TextMesh3D.h"

namespace hantu {
namespace {

struct NumberCase {
  float value;
  const char* text;
};

class ShortestNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ShortestNumber, PrintsTheShortestFormThatReadsBack) {
  EXPECT_EQ(shortestNumber(GetParam().value), GetParam().text);
}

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
  DamageNumberFixture() : spawner(world.createObject("Popups").addComponent<DamageNumberSpawner>()) {}
  World world;
  DamageNumberSpawner& spawner;
};

TEST_F(DamageNumberFixture, SpawnedNumberShowsTheValueAboveThePosition) {
  SceneObject& popup = spawner.spawn({1, 2, 3}, 137.5f);
  auto* label = popup.getComponent<TextMesh3D>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "137.5");
  EXPECT_EQ(popup.transform().position(), (Vec3{1, 4, 3}));
  EXPECT_TRUE(label->faceCamera);
}

TEST_F(DamageNumberFixture, NumberRisesFadesAndIsDestroyedAfterItsLifetime) {
  Ref<SceneObject> popup = spawner.spawn({0, 0, 0}, 150);
  auto* label = popup->getComponent<TextMesh3D>();
  for (int i = 0; i < 30; ++i) world.step(1 / 60.0f);
  EXPECT_NEAR(popup->transform().position().y, 2 + 1.5f * 0.5f, 1e-3f);
  EXPECT_NEAR(label->color.a, 1, 1e-3f);
  for (int i = 0; i < 24; ++i) world.step(1 / 60.0f);
  ASSERT_TRUE(popup);
  EXPECT_LT(label->color.a, 0.5f);
  EXPECT_GT(label->color.a, 0);
  for (int i = 0; i < 7; ++i) world.step(1 / 60.0f);
  EXPECT_FALSE(popup);
}

TEST_F(DamageNumberFixture, EachSpawnIsItsOwnObject) {
  Ref<SceneObject> a = spawner.spawn({0, 0, 0}, 10);
  for (int i = 0; i < 30; ++i) world.step(1 / 60.0f);
  Ref<SceneObject> b = spawner.spawn({0, 0, 0}, 20);
  for (int i = 0; i < 31; ++i) world.step(1 / 60.0f);
  EXPECT_FALSE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->getComponent<TextMesh3D>()->text, "20");
}

TEST_F(DamageNumberFixture, ATemplateIsClonedAndGivenTheNumber) {
  SceneObject& tmpl = world.createDetached("PopupTemplate");
  world.markTemplate(tmpl);
  SceneObject& child = world.createDetached("Label");
  child.transform().setParent(&tmpl.transform(), false);
  auto& text = child.addComponent<TextMesh3D>();
  text.color = Color::red();
  spawner.popupTemplate = Ref<SceneObject>(tmpl);
  Ref<SceneObject> popup = spawner.spawn({5, 0, 0}, 42);
  auto* label = popup->getComponentInChildren<TextMesh3D>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "42");
  EXPECT_EQ(label->color.r, 1);
  EXPECT_EQ(popup->transform().position(), (Vec3{5, 2, 0}));
  for (int i = 0; i < 70; ++i) world.step(1 / 60.0f);
  EXPECT_FALSE(popup);
}

}  // namespace
}  // namespace hantu
