// Data assets in both their forms, files (with the templates they name) and assets written in
// place: hantu validate checks them and runner paths reach into them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/Commands.h"
#include "app/RunnerPath.h"
#include "app/Sim.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "enemies/DataDmg.h"
#include "platform/core/Asset.h"
#include "platform/core/Registry.h"

namespace hantu::runner_test {
namespace {

namespace fs = std::filesystem;

// A target that names its damage rules, as every enemy does.
class UjiMusuh : public Component {
 public:
  std::shared_ptr<game::DataDmg> SistemDamage;
};
// Registering the type lets the JSON scenes below name "UjiMusuh" and lets runner paths reach its
// SistemDamage field.
HANTU_COMPONENT(UjiMusuh) { t.field("SistemDamage", &UjiMusuh::SistemDamage); }

// A temporary assets folder for one test, removed with its contents when the test ends. It also
// puts the shared AssetLibrary back as it was, so tests don't see each other's assets.
class AssetsFolder {
 public:
  AssetsFolder() {
    // mkdtemp overwrites the six X characters in place, so it needs a writable string, and pattern
    // then holds the real path.
    std::string pattern = (fs::temp_directory_path() / "hantu-validate-XXXXXX").string();
    root_ = mkdtemp(pattern.data()) ? pattern : "";
    previous_ = AssetLibrary::instance().root();
    write("templates/Angka.json", R"({"name": "Angka", "components": [{"type": "TextMesh3D"}]})");
  }
  ~AssetsFolder() {
    AssetLibrary::instance().setRoot(previous_);
    // Assets loaded from this folder must not be served to a later test from the cache.
    AssetLibrary::instance().clearCache();
    // With an error code remove_all reports a failure instead of throwing, which matters inside a
    // destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void write(const std::string& relative, const std::string& text) const {
    fs::create_directories(fs::path(root_ + "/" + relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // validate reads it.
    std::ofstream(root_ + "/" + relative, std::ios::binary) << text;
  }
  int validate(std::string& printed) const {
    std::string arg0 = "validate", arg1 = root_;
    // Shaped like the arguments of main: the closing null is not counted, hence 2 below.
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    ::testing::internal::CaptureStdout();
    int status = runValidate(2, argv);
    printed = ::testing::internal::GetCapturedStdout();
    return status;
  }

 private:
  std::string root_, previous_;
};

const char* kRules = R"({"type": "DataDmg", "TeksDamage": {"template": "Angka"},
  "DamageFixed": [{"NamaTag": "Ludah", "CustomDmg": 10}]})";

// The argument is pasted in as raw JSON, so a file path must bring its own quotes while an asset
// written in place is passed as an object.
std::string sceneWith(const std::string& sistemDamage) {
  return R"({"name": "Desa", "objects": [{"name": "Bocil", "components": [{"type": "UjiMusuh", "SistemDamage": )" +
         sistemDamage + "}]}]}";
}

TEST(ValidateData, both_forms_of_a_damage_asset_pass) {
  AssetsFolder folder;
  folder.write("data/DamageBocil.json", kRules);
  folder.write("scenes/Desa.json", sceneWith("\"data/DamageBocil.json\""));
  folder.write("scenes/Pasar.json", sceneWith(kRules));
  std::string printed;
  EXPECT_EQ(folder.validate(printed), 0) << printed;
  // The four are the template Angka from the constructor, the data file and the two scenes.
  EXPECT_NE(printed.find("4 files checked, 0 problems"), std::string::npos) << printed;
}

// One fault per form: a template name that no file defines, and a word where CustomDmg takes a
// number. No scene refers to the data file, so it has to be checked for its own sake.
TEST(ValidateData, a_fault_in_either_form_is_one_line_naming_where_it_is) {
  AssetsFolder folder;
  folder.write("data/DamageBocil.json", R"({"type": "DataDmg", "TeksDamage": {"template": "Tiada"}})");
  folder.write("scenes/Pasar.json", sceneWith(R"({"type": "DataDmg", "DamageFixed": [{"CustomDmg": "sepuluh"}]})"));
  std::string printed;
  EXPECT_EQ(folder.validate(printed), 1) << printed;
  EXPECT_NE(printed.find("data/DamageBocil.json: field 'TeksDamage': no template named 'Tiada'"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Pasar.json: object 'Bocil': component 'UjiMusuh': field 'SistemDamage.DamageFixed[0].CustomDmg'"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("2 problems"), std::string::npos) << printed;
}

TEST(DataAssetPaths, reach_the_fields_of_an_asset_written_in_place_and_print_it_whole) {
  AssetsFolder folder;
  World world;
  SceneLoader::addObjects(world, nlohmann::json::parse(R"([{"name": "Bocil", "components": [{"type": "UjiMusuh",
    "SistemDamage": {"type": "DataDmg", "DamageFixed": [{"NamaTag": "Ludah", "CustomDmg": 10}]}}]}])"), "fixture");
  PathContext ctx{world, nullptr};
  // The qualified hantu::read is needed because the lambda's own name hides the function inside
  // its body.
  auto read = [&](const std::string& path) { return jsonText(hantu::read(resolve(RunnerPath::parse(path), ctx), ctx)); };
  EXPECT_EQ(read("Bocil:UjiMusuh.SistemDamage.DamageFixed[0].CustomDmg"), "10");
  // The list has one entry, so index 1 is past its end and reads as null; an unknown field name,
  // tested last, throws instead.
  EXPECT_EQ(read("Bocil:UjiMusuh.SistemDamage.DamageFixed[1].CustomDmg"), "null");
  write(resolve(RunnerPath::parse("Bocil:UjiMusuh.SistemDamage.DamageFixed[0].CustomDmg"), ctx), 25, ctx);
  // Looks at the component directly, not through a path, to prove that the write changed the asset
  // itself from 10 to 25.
  EXPECT_EQ(world.findByPath("Bocil")->getComponent<UjiMusuh>()->SistemDamage->DamageFixed[0].CustomDmg, 25);
  EXPECT_NE(read("Bocil:UjiMusuh.SistemDamage").find("\"type\":\"DataDmg\""), std::string::npos) << read("Bocil:UjiMusuh.SistemDamage");
  EXPECT_THROW(read("Bocil:UjiMusuh.SistemDamage.Tiada"), PathError);
}

}  // namespace
}  // namespace hantu::runner_test
