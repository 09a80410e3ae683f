/*
 * Loads a scene holding one animated decoration and checks what AnimasiKostum does to its
 * transform and its duration. Both fixtures go through decoration(), which merges a test's fields
 * into a base component, writes the scene, opens it and hands back the live transform. The
 * table-driven test then steps one loop cycle and compares a single quantity, while the timing
 * tests read the component straight after loading. Random draws come from the global generator, so
 * a seed has to be set before the scene is opened.
 */
#include "../game/MenuFixture.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"
#include "presentation/AnimasiKostum.h"
#include "TestSupport.h"

using namespace game::test;
using presentation::AnimasiKostum;
using hantu::Vec3;

namespace {

struct LoopCase {
  const char* kind;
  const char* property;  // "scale", "position" or "rotation"
  Vec3 after;            // after one whole cycle of an incremental loop
};

// The object starts at (1, 2, 3), unit scale, unrotated; v is 0.5 for scales and positions,
// 30 degrees for rotations.
const LoopCase kCases[] = {
    {"ScaleX", "scale", {1.5f, 1, 1}},        {"ScaleY", "scale", {1, 1.5f, 1}},
    {"ScaleXY", "scale", {1.5f, 1.5f, 1}},    {"ScaleXZ", "scale", {1.5f, 1.5f, 1.5f}},
    {"ScaleYZ", "scale", {1, 1.5f, 1.5f}},    {"ScaleXYZ", "scale", {1.5f, 1.5f, 1.5f}},
    {"PosY", "position", {1, 2.5f, 3}},       {"PosX", "position", {1.5f, 2, 3}},
    {"RotX", "rotation", {30, 0, 0}},         {"RotY", "rotation", {0, 30, 0}},
    {"RotZ", "rotation", {0, 0, 30}},
};

using hantu::test::expectNear;
// Tolerance of the comparisons below.
constexpr float kNear = 1e-3f;

}  // namespace

class LoopingDecoration : public MenuFixture, public ::testing::WithParamInterface<LoopCase> {
 protected:
  hantu::Transform& decoration(const json& fields) {
    json anim = {{"type", "AnimasiKostum"}, {"Lama_Animasi", 0.5}, {"PilihanEase", "Linear"}, {"PilihanLoop", "Incremental"}};
    // Keys in fields replace the base values, so a test that passes Lama_Animasi 3 gets 3 and not
    // 0.5.
    anim.update(fields);
    writeScene("Hias", json::array({{{"name", "Hias"}, {"position", {1, 2, 3}}, {"components", {anim}}}}));
    open("Hias");
    return object("Hias").transform();
  }
};

TEST_P(LoopingDecoration, one_cycle_adds_the_value_to_its_quantity_and_the_loop_goes_on) {
  const LoopCase& c = GetParam();
  std::string kind = c.kind;
  float v = kind.starts_with("Rot") ? 30.0f : 0.5f;
  hantu::Transform& t = decoration({{"PilihanAnimasi", c.kind}, {"Animasi_Value", v}});
  // Loaded (and the tween begun) one frame ago; 29 more frames make the half second.
  frames(29);
  std::string property = c.property;
  auto read = [&] {
    return property == "scale" ? t.localScale() : property == "position" ? t.position() : t.eulerAngles();
  };
  // One frame moves a scale by 0.5 / 30, about 0.017, and a rotation by 1 degree, so kNear also
  // catches a cycle that is a single frame off.
  expectNear(read(), c.after, kNear, c.kind);
  EXPECT_TRUE(hantu::Tween::isTweening(t.object())) << "endless";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LoopingDecoration, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.kind); });

// Borrows decoration() for plain TEST_F tests; GetParam() has no value here and must not be
// called.
class DecorationTiming : public LoopingDecoration {};

TEST_F(DecorationTiming, a_random_duration_lies_within_a_third_of_the_designer_value) {
  // Both start outside the possible range of 3 - 1 to 3 + 1, so the first draw replaces them.
  float lowest = 10, highest = 0;
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    hantu::Random::global().seed(seed);
    hantu::Transform& t = decoration({{"RandomValue", true}, {"Lama_Animasi", 3}});
    float drawn = t.object().getComponent<AnimasiKostum>()->Lama_Animasi;
    EXPECT_GE(drawn, 2.0f);
    EXPECT_LE(drawn, 4.0f);
    lowest = std::min(lowest, drawn);
    highest = std::max(highest, drawn);
  }
  EXPECT_LT(lowest, 2.3f) << "the whole range is drawn from";
  EXPECT_GT(highest, 3.7f);
}

// The draw overwrites Lama_Animasi itself, so ranges can drift: after a first draw of 3.6 the next
// may lie anywhere from 2.4 to 4.8.
TEST_F(DecorationTiming, the_next_showing_draws_around_the_value_drawn_last) {
  hantu::Transform& t = decoration({{"RandomValue", true}, {"Lama_Animasi", 3}});
  AnimasiKostum& k = *t.object().getComponent<AnimasiKostum>();
  float first = k.Lama_Animasi;
  t.object().setActive(false);
  t.object().setActive(true);
  EXPECT_GE(k.Lama_Animasi, first - first / 3 - 1e-4f);
  EXPECT_LE(k.Lama_Animasi, first + first / 3 + 1e-4f);
}

TEST_F(DecorationTiming, reset_pos_puts_the_object_at_its_parents_origin) {
  hantu::Transform& t = decoration({{"ResetPos", true}, {"PilihanAnimasi", "ScaleY"}, {"Animasi_Value", 0.5}});
  EXPECT_EQ(t.localPosition(), Vec3(0, 0, 0));
}
