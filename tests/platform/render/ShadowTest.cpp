// Shadows of the main light, drawn for real offscreen: a cube above the ground darkens the
// ground straight below it, and only when the light and the cube say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RenderFixture.h"
#include "platform/render/Light.h"

namespace hantu {
namespace {

class Shadows : public RenderFixture {
 protected:
  void build(LightShadows mode, bool cubeCasts = true, float strength = 1) {
    camera = &addCamera({0, 6, -6}, {45, 0, 0});
    addShape("plane", {0, 0, 0}, flat(Color{0.8f, 0.8f, 0.8f, 1}, false));
    addShape("cube", {0, 2, 0}, flat(Color{0.8f, 0.2f, 0.2f, 1}, false)).castShadows = cubeCasts;
    SceneObject& sun = world->createObject("Sun");
    sun.transform().setEulerAngles({90, 0, 0});  // straight down
    Light& light = sun.addComponent<Light>();
    light.shadows = mode;
    light.shadowStrength = strength;
    frame();
  }
  // The ground's brightness at a world point, from the picture.
  int groundAt(Vec3 world) const {
    Vec3 s = camera->worldToScreenPoint(world);
    Rgba p = at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
    return p.r + p.g + p.b;
  }
  Camera* camera = nullptr;
};

struct ShadowCase {
  const char* name;
  LightShadows mode;
  bool cubeCasts;
  bool darker;
};

class ShadowCases : public Shadows, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowCases, ground_below_the_cube_is_darker_only_when_the_light_and_cube_cast) {
  const ShadowCase& c = GetParam();
  build(c.mode, c.cubeCasts);
  int below = groundAt({0, 0, 0}), open = groundAt({2.5f, 0, 0});
  if (c.darker) {
    EXPECT_LT(below, open * 3 / 4) << c.name;
  } else {
    EXPECT_NEAR(below, open, 6) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, ShadowCases,
                         ::testing::Values(ShadowCase{"soft", LightShadows::Soft, true, true},
                                           ShadowCase{"hard", LightShadows::Hard, true, true},
                                           ShadowCase{"no shadows", LightShadows::None, true, false},
                                           ShadowCase{"cube casts none", LightShadows::Soft, false, false}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST_F(Shadows, full_shadow_leaves_the_ambient_light_and_half_strength_sits_between) {
  build(LightShadows::Hard, true, 1);
  int full = groundAt({0, 0, 0}), open = groundAt({2.5f, 0, 0});
  // Ambient (0.45, 0.45, 0.5) of a 0.8 grey: about 93 of 255 a channel.
  EXPECT_NEAR(full, 3 * 93 + 4, 12);
  world->findByPath("Sun")->getComponent<Light>()->shadowStrength = 0.5f;
  frame();
  int half = groundAt({0, 0, 0});
  EXPECT_GT(half, full + 20);
  EXPECT_LT(half, open - 20);
}

TEST_F(Shadows, the_lit_face_of_the_caster_does_not_shadow_itself) {
  build(LightShadows::Soft);
  // The cube's top faces the light; seen from above at 45 degrees its top is near its centre.
  Vec3 s = camera->worldToScreenPoint({0, 2.5f, 0.1f});
  Rgba top = at(static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  // 0.8 red lit by ambient plus the full light: well above the ambient-only 0.36.
  EXPECT_GT(top.r, 200);
}

}  // namespace
}  // namespace hantu
