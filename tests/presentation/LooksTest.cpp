// Scrolling textures, random looks and the flattened map picture.
#include <set>

#include "../game/GameFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

using namespace game::test;
using hantu::Vec2;
using hantu::Vec3;
using nlohmann::json;

namespace {

// Writes four material files that differ only in name, so the tests tell them apart by asset path
// and not by colour. The renderer lookup asks for the base type and therefore serves mesh, skinned
// and other renderers alike.
class Looks : public GameFixture {
 protected:
  void SetUp() override {
    for (const char* name : {"Air", "Lumut", "Batik", "Cat"})
      writeAsset(std::string("materials/") + name + ".json", R"({"color": [0.5, 0.5, 1, 1]})");
  }
  hantu::Renderer& renderer(const std::string& path) { return *object(path).getComponent<hantu::Renderer>(); }
};

json meshObject(const std::string& name, const json& rendererFields, const json& more = json::array()) {
  json r = rendererFields;
  // Set after the copy, so a type passed in rendererFields cannot replace it.
  r["type"] = "MeshRenderer";
  json components = json::array({{{"type", "MeshFilter"}, {"mesh", "plane"}}, r});
  // Extra components go after the mesh filter and the renderer, which keeps the script under test
  // last in the list.
  for (const json& c : more) components.push_back(c);
  return {{"name", name}, {"components", components}};
}

TEST_F(Looks, background_moving_scrolls_its_own_material_by_speed_times_frame_time) {
  load(json::array({meshObject("Sungai", {{"materials", {"materials/Air.json"}}},
                               json::array({{{"type", "BackGround_Moving"}, {"SpeedX", 0.5}, {"SpeedY", -0.25}}})),
                    meshObject("Kolam", {{"materials", {"materials/Air.json"}}})}));
  const Vec2 before = renderer("Sungai").material()->mainTextureOffset;
  frames(30, 1.0f / 60);
  const Vec2 after = renderer("Sungai").material()->mainTextureOffset;
  EXPECT_NEAR(after.x - before.x, 0.25f, 1e-5f);
  EXPECT_NEAR(after.y - before.y, -0.125f, 1e-5f);
  EXPECT_EQ(renderer("Kolam").sharedMaterial()->mainTextureOffset, (Vec2{0, 0})) << "the shared material keeps still";
}

TEST_F(Looks, random_material_switches_the_renderer_on_and_lays_any_entry_over_the_second_slot) {
  json random = {{"type", "RandomMaterial"},
                 {"render", "Batu"},
                 {"Materialnya", {"materials/Lumut.json", "materials/Batik.json", "materials/Cat.json"}}};
  // The renderer starts disabled with a single material in slot 0, so both its being enabled and
  // the entry in slot 1 come from RandomMaterial.
  load(json::array({meshObject("Batu", {{"enabled", false}, {"materials", {"materials/Air.json"}}}, json::array({random}))}));
  hantu::Renderer& r = renderer("Batu");
  EXPECT_TRUE(r.enabled());
  EXPECT_EQ(r.sharedMaterialAt(0)->assetPath(), "materials/Air.json") << "the base stays";
  std::set<std::string> seen;
  // Hiding and showing the object makes it draw again. With three equally likely entries, the
  // chance of missing one in 60 draws is below one in a billion.
  for (int i = 0; i < 60; ++i) {
    seen.insert(r.sharedMaterialAt(1)->assetPath());
    object("Batu").setActive(false);
    object("Batu").setActive(true);
  }
  // Equality works both ways: each entry must turn up, and nothing outside the list may.
  EXPECT_EQ(seen, (std::set<std::string>{"materials/Lumut.json", "materials/Batik.json", "materials/Cat.json"}))
      << "the last entry too";
}

TEST_F(Looks, random_material_with_an_empty_list_says_so_and_changes_nothing) {
  // Materialnya is left out, so the list is empty; the renderer must then stay disabled, since
  // switching it on would already be a change.
  json random = {{"type", "RandomMaterial"}, {"render", "Batu"}};
  load(json::array({meshObject("Batu", {{"enabled", false}}, json::array({random}))}));
  EXPECT_TRUE(log.contains("Batu:RandomMaterial"));
  EXPECT_FALSE(renderer("Batu").enabled());
}

TEST_F(Looks, random_skin_dresses_the_model_in_one_of_its_materials) {
  json model = {{"name", "Bocah"},
                {"components",
                 {{{"type", "SkinnedMeshRenderer"}},
                  {{"type", "RandomSkin"}, {"Mesh", "Bocah"}, {"_Mat", {"materials/Batik.json", "materials/Cat.json"}}}}}};
  load(json::array({model}));
  // The pick is random and unseeded, so either material passes; the path is copied to be shown if
  // neither matches.
  const std::string chosen = renderer("Bocah").sharedMaterial()->assetPath();
  EXPECT_TRUE(chosen == "materials/Batik.json" || chosen == "materials/Cat.json") << chosen;
}

TEST_F(Looks, auto_size_map_takes_the_sprite_width_keeps_its_height_and_flattens_z) {
  load(json::array({{{"name", "Peta"},
                     {"scale", {1, 3, 1}},
                     {"components", {{{"type", "SpriteRenderer"}, {"size", 7}}, {{"type", "AutoSizeMap"}, {"render", "Peta"}}}}}}));
  // From a scale of (1, 3, 1), x becomes the sprite's 7, y stays 3 and z drops from 1 to 0.
  EXPECT_EQ(object("Peta").transform().localScale(), (Vec3{7, 3, 0}));
}

}  // namespace
