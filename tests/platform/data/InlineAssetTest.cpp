// Data assets named by path or written in place, in scenes, templates and their files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LoaderFixture.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/DataAsset.h"
#include "platform/data/SceneLoader.h"

using namespace hantu;
using hantu::test::TempAssets;
using nlohmann::json;

namespace {

// A plain record, not an asset. The other_type case below puts its name where a data asset belongs
// and expects the refusal.
struct Aturan {
  std::string Tag;
  int Dmg = 0;
};
HANTU_RECORD(Aturan) {
  t.field("Tag", &Aturan::Tag);
  t.field("Dmg", &Aturan::Dmg);
}

class Aturans : public Asset {
 public:
  // A reference, not ownership: an asset that outlives its world stays usable, but this then reads
  // as empty.
  Ref<SceneObject> Popup;
  std::vector<Aturan> Daftar;
  // Neither zero nor a value the tests write, so a field left out of the JSON can be told from one
  // that was read or cleared.
  int Versi = 7;
};
HANTU_DATA_ASSET(Aturans) {
  t.field("Popup", &Aturans::Popup);
  t.field("Daftar", &Aturans::Daftar);
  t.field("Versi", &Aturans::Versi);
}

// Has a loader registered by hand and no field description, so it can be named by path but not
// written in place.
class Gambar : public Asset {};
// The constant exists for the side effect of its initializer, which registers the loader during
// static initialization. The words "picture of the test" return in the error text that
// only_data_assets_can_be_written_in_place looks for.
const bool kGambarLoader = [] {
  AssetLibrary::instance().registerLoader(typeid(Gambar), "picture of the test",
                                          [](const std::string&) { return std::make_shared<Gambar>(); });
  return true;
}();

class Pemegang : public Component {
 public:
  std::shared_ptr<Aturans> Data;
  std::shared_ptr<Gambar> Foto;
};
HANTU_COMPONENT(Pemegang) {
  t.field("Data", &Pemegang::Data);
  t.field("Foto", &Pemegang::Foto);
}

const char* kPopup = R"({"name": "Angka"})";

// Data goes in as given: a JSON object is an asset written in place, a string is the path of an
// asset file.
json holder(const std::string& name, const json& data) {
  return {{"name", name}, {"components", json::array({{{"type", "Pemegang"}, {"Data", data}}})}};
}

// Versi is left out, so assets made from this keep 7. Popup names a template, so a test that loads
// this must write templates/Angka.json first.
json inlineRules(int dmg) {
  return {{"type", "Aturans"}, {"Popup", {{"template", "Angka"}}}, {"Daftar", json::array({{{"Tag", "Ludah"}, {"Dmg", dmg}}})}};
}

// The object, its Pemegang and its Data must exist, as nothing is checked on the way. The
// reference does not keep the asset alive.
Aturans& dataOf(World& w, const std::string& path) { return *w.findByPath(path)->getComponent<Pemegang>()->Data; }

}  // namespace

TEST(InlineDataAsset, written_in_a_scene_it_loads_its_fields_and_resolves_its_templates) {
  TempAssets assets;
  assets.write("templates/Angka.json", kPopup);
  World world;
  SceneLoader::loadDocument(world, {{"objects", json::array({holder("A", inlineRules(10)), holder("B", inlineRules(20))})}}, "scene");
  Aturans& a = dataOf(world, "A");
  ASSERT_EQ(a.Daftar.size(), 1u);
  EXPECT_EQ(a.Daftar[0].Dmg, 10);
  EXPECT_EQ(a.Versi, 7) << "a field left out keeps its default";
  ASSERT_TRUE(a.Popup);
  EXPECT_TRUE(a.Popup->isTemplate());
  EXPECT_EQ(dataOf(world, "B").Daftar[0].Dmg, 20) << "each written asset is its own";
  SceneObject& copy = world.clone(*world.findByPath("A"));
  EXPECT_EQ(copy.getComponent<Pemegang>()->Data.get(), &a) << "clones share the asset, as with a file";
}

TEST(InlineDataAsset, written_in_a_template_every_instance_shares_it) {
  TempAssets assets;
  assets.write("templates/Angka.json", kPopup);
  assets.write("templates/Bocil.json", holder("Bocil", inlineRules(5)).dump());
  World world;
  SceneLoader::loadDocument(world, {{"objects", {{{"template", "Bocil"}, {"name", "K1"}}, {{"template", "Bocil"}, {"name", "K2"}}}}}, "scene");
  // Compares addresses, since two separate assets with the same contents would look alike by
  // value.
  EXPECT_EQ(&dataOf(world, "K1"), &dataOf(world, "K2"));
  EXPECT_EQ(dataOf(world, "K1").Daftar[0].Dmg, 5);
}

TEST(InlineDataAsset, added_objects_of_a_scenario_may_write_one_too) {
  TempAssets assets;
  assets.write("templates/Angka.json", kPopup);
  World world;
  SceneLoader::addObjects(world, json::array({holder("C", inlineRules(3))}), "scenario");
  EXPECT_EQ(dataOf(world, "C").Daftar[0].Dmg, 3);
  EXPECT_TRUE(dataOf(world, "C").Popup);
}

TEST(FileDataAsset, a_file_naming_a_template_is_loaded_once_per_world_with_that_worlds_template) {
  TempAssets assets;
  assets.write("templates/Angka.json", kPopup);
  assets.write("data/Aturan.json", inlineRules(9).dump());
  json scene = {{"objects", json::array({holder("A", "data/Aturan.json"), holder("B", "data/Aturan.json")})}};
  // On the heap so that this world can be destroyed halfway through the test while the asset it
  // loaded is still held.
  auto first = std::make_unique<World>();
  SceneLoader::loadDocument(*first, scene, "scene");
  EXPECT_EQ(&dataOf(*first, "A"), &dataOf(*first, "B")) << "loaded once, shared";
  // Finding A through the template's own world and getting the same object proves that the
  // template belongs to this world.
  EXPECT_EQ(dataOf(*first, "A").Popup->world().findByPath("A"), first->findByPath("A"));
  std::shared_ptr<Aturans> kept = first->findByPath("A")->getComponent<Pemegang>()->Data;
  first.reset();
  EXPECT_FALSE(kept->Popup) << "the template went with its world";
  // The asset from the first world is still alive in kept, with its Popup now empty. Handing that
  // one out again for the same path would fail the checks below.
  World second;
  SceneLoader::loadDocument(second, scene, "scene");
  Aturans& again = dataOf(second, "A");
  ASSERT_TRUE(again.Popup) << "a world of its own gets the file with its own template";
  EXPECT_EQ(&again.Popup->world(), &second);
  EXPECT_EQ(again.Daftar[0].Dmg, 9);
}

TEST(FileDataAsset, a_file_naming_no_template_is_the_one_asset_that_load_gives) {
  TempAssets assets;
  // With no Popup in the file, nothing in the asset belongs to a world, so one copy can serve the
  // library and both worlds.
  assets.write("data/Polos.json", R"({"type": "Aturans", "Versi": 3})");
  World world;
  SceneLoader::loadDocument(world, {{"objects", json::array({holder("A", "data/Polos.json")})}}, "scene");
  EXPECT_EQ(&dataOf(world, "A"), AssetLibrary::instance().load<Aturans>("data/Polos.json").get());
  World other;
  SceneLoader::loadDocument(other, {{"objects", json::array({holder("A", "data/Polos.json")})}}, "scene");
  EXPECT_EQ(&dataOf(other, "A"), &dataOf(world, "A")) << "and the same in every world";
}

struct InlineError {
  const char* name;
  json data;
  const char* message;
};

class InlineDataAssetErrors : public ::testing::TestWithParam<InlineError> {};

TEST_P(InlineDataAssetErrors, fail_the_load_naming_the_field) {
  TempAssets assets;
  assets.write("templates/Angka.json", kPopup);
  // A bare string for Popup is a path to a scene object, unlike the {"template": ...} form, so the
  // file_names_a_scene_object case must be refused.
  assets.write("data/Salah.json", R"({"type": "Aturans", "Popup": "Dunia/Angka"})");
  World world;
  json scene = {{"objects", json::array({holder("A", GetParam().data)})}};
  try {
    SceneLoader::loadDocument(world, scene, "scene.json");
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    // The quote after Data is left open so that the text matches both 'Data' and a deeper path
    // such as 'Data.Daftar[0].Dmg'.
    EXPECT_NE(std::string(e.what()).find("scene.json: object 'A': component 'Pemegang': field 'Data"), std::string::npos) << e.what();
  }
  EXPECT_EQ(world.findByPath("A"), nullptr) << "nothing of a failed file stays";
}

// Each message is a part of the expected text, not all of it. In bad_value the first list entry
// has a string for a number, and list positions count from zero, so the path is
// Data.Daftar[0].Dmg.
INSTANTIATE_TEST_SUITE_P(
    Cases, InlineDataAssetErrors,
    ::testing::Values(
        InlineError{"no_type", json{{"Versi", 1}}, "names its \"type\" (\"Aturans\")"},
        InlineError{"other_type", json{{"type", "Aturan"}, {"Tag", "x"}}, "holds a Aturan, not a Aturans"},
        InlineError{"unknown_field", json{{"type", "Aturans"}, {"Versii", 1}}, "Versii"},
        InlineError{"bad_value", json{{"type", "Aturans"}, {"Daftar", {{{"Dmg", "ten"}}}}}, "field 'Data.Daftar[0].Dmg': expected an integer"},
        InlineError{"missing_template", json{{"type", "Aturans"}, {"Popup", {{"template", "Tiada"}}}}, "no template named 'Tiada'"},
        InlineError{"file_names_a_scene_object", "data/Salah.json",
                    "'Dunia/Angka' is a scene object; a data asset names templates only"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InlineDataAsset, only_data_assets_can_be_written_in_place) {
  TempAssets assets;
  World world;
  json scene = {{"objects", json::array({{{"name", "A"}, {"components", json::array({{{"type", "Pemegang"}, {"Foto", {{"type", "Gambar"}}}}})}}})}};
  try {
    SceneLoader::loadDocument(world, scene, "scene.json");
    FAIL() << "loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("field 'Foto': a picture of the test is named by its path below assets/"), std::string::npos) << e.what();
  }
}

TEST(InlineDataAsset, dumps_as_written_and_a_file_by_its_path) {
  TempAssets assets;
  assets.write("templates/Angka.json", kPopup);
  assets.write("data/Aturan.json", inlineRules(9).dump());
  World world;
  SceneLoader::loadDocument(world, {{"objects", json::array({holder("A", inlineRules(4)), holder("B", "data/Aturan.json")})}}, "scene");
  const TypeInfo& type = *Registry::instance().find("Pemegang");
  json a, b;
  dumpFields(type, world.findByPath("A")->getComponent<Pemegang>(), a);
  dumpFields(type, world.findByPath("B")->getComponent<Pemegang>(), b);
  EXPECT_EQ(a["Data"]["type"], "Aturans");
  EXPECT_EQ(a["Data"]["Daftar"][0]["Dmg"], 4);
  // A template reference is dumped in the short form "template:Angka", not as the {"template":
  // "Angka"} object it was read from.
  EXPECT_EQ(a["Data"]["Popup"], "template:Angka");
  EXPECT_EQ(b["Data"], "data/Aturan.json");
}
