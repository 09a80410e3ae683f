// The inline forms of animation curves and weighted lists, as scene files write them.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "LoaderFixture.h"
#include "platform/core/DesignerRecords.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"

using namespace hantu;
using hantu::test::TempAssets;

namespace {

class CurveAndLists : public Component {
 public:
  AnimationCurve curve;
  std::vector<WeightedItem<int>> counts;
  std::vector<WeightedItem<Ref<SceneObject>>> drops;
};
HANTU_COMPONENT(CurveAndLists) {
  t.field("curve", &CurveAndLists::curve);
  t.field("counts", &CurveAndLists::counts);
  t.field("drops", &CurveAndLists::drops);
}

// Wraps the fields in a scene of one object, "Dropper", with one CurveAndLists component. The type
// is added to a copy, so callers pass only the fields they test.
nlohmann::json sceneWith(const nlohmann::json& fields) {
  nlohmann::json c = fields;
  c["type"] = "CurveAndLists";
  return {{"name", "Test"}, {"objects", {{{"name", "Dropper"}, {"components", {c}}}}}};
}

TEST(DesignerRecords, a_curve_loads_its_keys_slopes_and_wrap_modes) {
  TempAssets assets;
  World world;
  SceneLoader::loadDocument(world, sceneWith({{"curve",
                                              {{"keys", {{{"time", 0}, {"value", 0}, {"outTangent", 2}}, {{"time", 1}, {"value", 1}}}},
                                               {"postWrapMode", "PingPong"}}}}),
                            "scenes/Test.json");
  auto* c = world.findObject("Dropper")->getComponent<CurveAndLists>();
  ASSERT_EQ(c->curve.keys.size(), 2u);
  EXPECT_FLOAT_EQ(c->curve.keys[0].outTangent, 2);
  // The document gives no preWrapMode, so this is the default.
  EXPECT_EQ(c->curve.preWrapMode, CurveWrap::Clamp);
  EXPECT_EQ(c->curve.postWrapMode, CurveWrap::PingPong);
  // A cubic segment from 0 to 1 with slopes 2 and 0 gives 0.5 * 1 + 0.125 * 2 = 0.75 at its
  // middle. PingPong folds 1.5 back to 2 - 1.5 = 0.5, hence the same value below.
  EXPECT_NEAR(c->curve.evaluate(0.5f), 0.75f, 1e-5f);
  EXPECT_NEAR(c->curve.evaluate(1.5f), 0.75f, 1e-5f) << "on the way back";
}

TEST(DesignerRecords, an_unknown_wrap_mode_fails_the_load_naming_the_field) {
  TempAssets assets;
  World world;
  // Caught by hand because the message matters too: it has to give the path to the field inside
  // the curve.
  try {
    SceneLoader::loadDocument(world, sceneWith({{"curve", {{"postWrapMode", "Bounce"}}}}), "scenes/Test.json");
    FAIL() << "the load should fail";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("curve.postWrapMode"), std::string::npos) << e.what();
  }
}

TEST(DesignerRecords, a_weighted_list_of_templates_draws_by_weight) {
  TempAssets assets;
  // The template files must exist before the load, since the drops refer to them by name.
  assets.write("templates/Koin.json", R"({"name": "Koin"})");
  assets.write("templates/Bintang.json", R"({"name": "Bintang"})");
  World world;
  SceneLoader::loadDocument(world,
                            sceneWith({{"drops",
                                        {{{"item", {{"template", "Koin"}}}, {"weight", 3}},
                                         {{"item", {{"template", "Bintang"}}}, {"weight", 1}},
                                         {{"item", nullptr}, {"weight", 0}}}},
                                       {"counts", {{{"item", 2}}}}}),
                            "scenes/Test.json");
  auto* c = world.findObject("Dropper")->getComponent<CurveAndLists>();
  ASSERT_EQ(c->drops.size(), 3u);
  EXPECT_FLOAT_EQ(c->counts[0].weight, 1) << "the weight defaults to 1";
  // A fixed seed makes the 4000 draws the same on each run.
  Random random(7);
  std::map<std::string, int> drawn;
  for (int i = 0; i < 4000; ++i) {
    auto index = drawWeighted(c->drops, random);
    ASSERT_TRUE(index.has_value());
    // This must stop the test before the next line, which dereferences the item: the third entry
    // has a null one.
    ASSERT_LT(*index, 2u) << "a weight of 0 is never drawn";
    ++drawn[c->drops[*index].item->name()];
  }
  // Weights 3 and 1 give Koin 3 / 4 of the draws. The standard deviation of that share is about
  // 0.007, so 0.03 leaves a margin of more than four of them.
  EXPECT_NEAR(drawn["Koin"] / 4000.0, 0.75, 0.03);
  // The loaded item refers to the template itself and not to a copy placed in the scene.
  EXPECT_TRUE(c->drops[0].item->isTemplate());
}

TEST(DesignerRecords, an_empty_list_or_one_without_weight_draws_nothing) {
  Random random(1);
  EXPECT_FALSE(drawWeighted(std::vector<WeightedItem<int>>{}, random).has_value());
  // Neither 0 nor -1 counts as weight, so the list has entries but nothing to draw, and the result
  // is empty instead of a fallback index.
  EXPECT_FALSE(drawWeighted(std::vector<WeightedItem<int>>{{3, 0}, {4, -1}}, random).has_value());
}

}  // namespace
