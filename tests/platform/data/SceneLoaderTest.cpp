/*
 * Checks how JSON documents become objects, components, references and event hooks, and what a
 * faulty document reports. Holder has fields of many kinds for the loader to fill, and Receiver
 * writes down the calls it gets as text, so the effect of a hook can be compared as strings.
 * sceneWith wraps a set of Holder fields in a small fixed scene, and loadError turns a failed load
 * into its message. Hook tests load a scene, invoke OnHit and then read the Receiver's list. Tests
 * with templates and clones check that references land in the right copy.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "LoaderFixture.h"
#include "platform/core/EventHook.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/DataAsset.h"
#include "platform/data/SceneLoader.h"

using namespace hantu;
using hantu::test::TempAssets;

namespace {

enum class Mode { Calm, Angry };
// Makes the values readable by name: "Angry" loads into Mood, while "Sleepy" is refused as not a
// value of Mode.
HANTU_ENUM(Mode, Calm, Angry);

struct Rule {
  std::string Nama;
  int DMGCustom = 0;
  bool Knock = false;
};
HANTU_RECORD(Rule) {
  t.field("Nama", &Rule::Nama);
  t.field("DMGCustom", &Rule::DMGCustom);
  t.field("Knock", &Rule::Knock);
}

class Quest : public Asset {
 public:
  std::string Judul;
  int Hadiah = 0;
};
HANTU_DATA_ASSET(Quest) {
  t.field("Judul", &Quest::Judul);
  t.field("Hadiah", &Quest::Hadiah);
}

class Receiver : public Component {
 public:
  // One entry for each call, in the order made. Tests compare the whole list, so a missing, extra
  // or misplaced call fails them.
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void TakeInt(int v) { calls.push_back("int " + std::to_string(v)); }
  // std::to_string writes a float with six decimals, so 0.5 is recorded as "float 0.500000".
  void TakeFloat(float v) { calls.push_back("float " + std::to_string(v)); }
  void TakeBool(bool v) { calls.push_back(v ? "bool true" : "bool false"); }
  void TakeText(std::string v) { calls.push_back("text " + v); }
  void TakeObject(Ref<SceneObject> o) { calls.push_back("object " + (o ? o->name() : std::string("none"))); }
  // The two Spawn overloads take one argument each, so a hook chooses between them by its kind:
  // {"transform": ...} comes here and {"object": ...} goes to the next one. The recorded words
  // differ to show which ran.
  void Spawn(TransformRef t) { calls.push_back("transform " + (t ? t.object()->name() : std::string("none"))); }
  void Spawn(SceneObject* o) { calls.push_back("spawn object " + (o ? o->name() : std::string("none"))); }
  // The two Camera overloads differ in the number of parameters, which is how a hook chooses
  // between them.
  void Camera(std::string key, float seconds) { calls.push_back("camera " + key + " " + std::to_string(seconds)); }
  void Camera(std::string key) { calls.push_back("camera " + key); }
  // Records the path, not just the name, so a call made with an object of the wrong tree can be
  // seen.
  void Place(Ref<SceneObject> o, int slot, bool on) {
    calls.push_back("place " + (o ? o->path() : std::string("none")) + " " + std::to_string(slot) + (on ? " on" : " off"));
  }
};
HANTU_COMPONENT(Receiver) {
  t.entry("Ping", &Receiver::Ping);
  t.entry("TakeInt", &Receiver::TakeInt);
  t.entry("TakeFloat", &Receiver::TakeFloat);
  t.entry("TakeBool", &Receiver::TakeBool);
  t.entry("TakeText", &Receiver::TakeText);
  t.entry("TakeObject", &Receiver::TakeObject);
  // &Receiver::Spawn alone is ambiguous, so the template arguments spell out the return type, the
  // class and the parameters of the overload meant. Entries with a single signature have them
  // deduced.
  t.entry<void, Receiver, TransformRef>("Spawn", &Receiver::Spawn);
  t.entry<void, Receiver, SceneObject*>("Spawn", &Receiver::Spawn);
  t.entry<void, Receiver, std::string, float>("Camera", &Receiver::Camera);
  t.entry<void, Receiver, std::string>("Camera", &Receiver::Camera);
  t.entry("Place", &Receiver::Place);
}

class Holder : public Component {
 public:
  // Count, Speed, Flag and Mood start at values other than those loads_every_kind_of_field writes,
  // so a field the loader skipped would fail its check.
  int Count = 0;
  float Speed = 1;
  bool Flag = false;
  std::string Label;
  Vec3 Offset;
  Color Tint;
  Mode Mood = Mode::Calm;
  std::vector<Rule> Rules;
  std::vector<float> Cooldowns;
  Ref<SceneObject> Target;
  // Written in JSON as the path of an object, from which the loader takes the Receiver. An object
  // without one, such as Hub, is an error.
  Ref<Receiver> Listener;
  Ref<SceneObject> Projectile;
  std::shared_ptr<Quest> Data;
  EventHook OnHit;
};
HANTU_COMPONENT(Holder) {
  t.field("Count", &Holder::Count);
  t.field("Speed", &Holder::Speed);
  t.field("Flag", &Holder::Flag);
  t.field("Label", &Holder::Label);
  t.field("Offset", &Holder::Offset);
  t.field("Tint", &Holder::Tint);
  t.field("Mood", &Holder::Mood);
  t.field("Rules", &Holder::Rules);
  t.field("Cooldowns", &Holder::Cooldowns);
  t.field("Target", &Holder::Target);
  t.field("Listener", &Holder::Listener);
  t.field("Projectile", &Holder::Projectile);
  t.field("Data", &Holder::Data);
  t.field("OnHit", &Holder::OnHit);
}

// Gives the paths the tests rely on: Hub with the Holder, Player, and Player/Model with the
// Receiver. Hub is listed first, so a Holder field that names Player/Model refers to an object
// further down the document.
nlohmann::json sceneWith(const nlohmann::json& holderFields) {
  nlohmann::json holder = holderFields;
  holder["type"] = "Holder";
  return {{"name", "Test"},
          {"objects",
           {{{"name", "Hub"}, {"components", {holder}}},
            {{"name", "Player"},
             {"tag", "Player"},
             {"position", {1, 2, 3}},
             {"children", {{{"name", "Model"}, {"components", {{{"type", "Receiver"}}}}}}}}}}};
}

// Only LoadError is caught, so an exception of another type fails the test by itself. The document
// is always loaded as scenes/Test.json, the name the callers look for in the message.
std::string loadError(World& world, const nlohmann::json& doc) {
  try {
    SceneLoader::loadDocument(world, doc, "scenes/Test.json");
  } catch (const LoadError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(SceneLoader, loads_every_kind_of_field) {
  TempAssets assets;
  assets.write("data/Quest1.json", R"({"type": "Quest", "Judul": "Kumpulkan", "Hadiah": 50})");
  assets.write("templates/Ludah.json", R"({"name": "Ludah", "tag": "Ludah"})");
  World world;
  SceneLoader::loadDocument(world, sceneWith({{"Count", 3},
                                               {"Speed", 2.5},
                                               {"Flag", true},
                                               {"Label", "<b>x</b>"},
                                               {"Offset", {1, 2, 3}},
                                               {"Tint", "#ff000080"},
                                               {"Mood", "Angry"},
                                               {"Rules", {{{"Nama", "Batu"}, {"DMGCustom", 5}}}},
                                               {"Cooldowns", {1.5, 2}},
                                               {"Target", "Player/Model"},
                                               {"Listener", "Player/Model"},
                                               {"Projectile", {{"template", "Ludah"}}},
                                               {"Data", "data/Quest1.json"}}),
                            "scenes/Test.json");
  // The scene has a single Holder, so finding it by type is enough.
  Holder* h = world.findComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->Count, 3);
  EXPECT_FLOAT_EQ(h->Speed, 2.5f);
  EXPECT_TRUE(h->Flag);
  EXPECT_EQ(h->Label, "<b>x</b>");
  EXPECT_EQ(h->Offset, Vec3(1, 2, 3));
  // The last two hex digits are the alpha: 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(h->Tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(h->Mood, Mode::Angry);
  ASSERT_EQ(h->Rules.size(), 1u);
  EXPECT_EQ(h->Rules[0].Nama, "Batu");
  EXPECT_EQ(h->Rules[0].DMGCustom, 5);
  EXPECT_EQ(h->Cooldowns, (std::vector<float>{1.5f, 2.0f}));
  EXPECT_EQ(h->Target.get(), world.findByPath("Player/Model"));
  // The same path as Target, but the field's type makes the loader store the component instead of
  // the object.
  EXPECT_EQ(h->Listener.get(), world.findByPath("Player/Model")->getComponent<Receiver>());
  ASSERT_TRUE(h->Projectile);
  EXPECT_TRUE(h->Projectile->isTemplate());
  ASSERT_TRUE(h->Data);
  EXPECT_EQ(h->Data->Hadiah, 50);
  EXPECT_EQ(world.sceneName(), "Test");
  EXPECT_EQ(world.findByPath("Player")->transform().position(), Vec3(1, 2, 3));
}

// The fields go into the Holder of sceneWith, message is a part of the expected error, and what
// becomes the name of the test.
struct BadCase {
  const char* what;
  nlohmann::json fields;
  const char* message;
};

class SceneLoaderErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneLoaderErrors, name_file_object_component_and_field) {
  // An empty assets folder, so the template and data file named by the cases are missing for
  // certain.
  TempAssets assets;
  World world;
  std::string error = loadError(world, sceneWith(GetParam().fields));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  // The faults all sit in the fields of Hub's Holder, so this one location fits each case.
  EXPECT_NE(error.find("scenes/Test.json: object 'Hub': component 'Holder'"), std::string::npos) << error;
  // Player and Model have no fault of their own, yet they must not stay in the world either.
  EXPECT_EQ(world.objectCount(), 0u) << "a failed load leaves nothing behind";
}

// In "nested record" the rule at index 0 is good and the next has a boolean for a number, hence
// Rules[1].DMGCustom. "hook too few args" gives Place two arguments of three. "hook args wrong
// kind" gives Camera two, as many as one overload takes, but the first is a number, so the message
// lists both overloads joined by "or".
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderErrors,
    ::testing::Values(
        BadCase{"unknown field", {{"Cuont", 1}}, "field 'Cuont': Holder has no field of this name"},
        BadCase{"wrong type", {{"Count", "three"}}, "field 'Count': expected an integer, got a string"},
        BadCase{"real for int", {{"Count", 1.5}}, "field 'Count': expected an integer"},
        BadCase{"nested record", {{"Rules", {{{"Nama", "a"}}, {{"DMGCustom", true}}}}}, "field 'Rules[1].DMGCustom': expected an integer"},
        BadCase{"unresolved reference", {{"Target", "Player/Nope"}}, "field 'Target': no object at 'Player/Nope'"},
        BadCase{"wrong component", {{"Listener", "Hub"}}, "field 'Listener': 'Hub' has no Receiver"},
        BadCase{"unknown enum", {{"Mood", "Sleepy"}}, "field 'Mood': 'Sleepy' is not a value of Mode"},
        BadCase{"missing template", {{"Projectile", {{"template", "Nope"}}}}, "no template named 'Nope'"},
        BadCase{"missing data", {{"Data", "data/Nope.json"}}, "field 'Data'"},
        BadCase{"path escape", {{"Data", "../secret.json"}}, "leaves the assets folder"},
        BadCase{"hook to nothing", {{"OnHit", {{{"target", "Nobody"}, {"call", "Ping"}}}}}, "targets 'Nobody', which does not exist"},
        BadCase{"hook unknown op", {{"OnHit", {{{"target", "Player/Model"}, {"component", "Receiver"}, {"call", "Pong"}}}}}, "Receiver has no operation 'Pong'"},
        BadCase{"hook wrong arg", {{"OnHit", {{{"target", "Player/Model"}, {"component", "Receiver"}, {"call", "TakeInt"}, {"arg", "x"}}}}}, "TakeInt takes an integer, got a string"},
        BadCase{"hook too few args", {{"OnHit", {{{"target", "Player/Model"}, {"component", "Receiver"}, {"call", "Place"}, {"args", {{{"object", "Hub"}}, 2}}}}}}, "Receiver.Place takes an object, an integer and a boolean, got an object and an integer"},
        BadCase{"hook too many args", {{"OnHit", {{{"target", "Player/Model"}, {"call", "TakeInt"}, {"args", {1, 2}}}}}}, "TakeInt takes an integer, got an integer and an integer"},
        BadCase{"hook args wrong kind", {{"OnHit", {{{"target", "Player/Model"}, {"call", "Camera"}, {"args", {2, "Bangun"}}}}}}, "Camera takes a string and a real number or a string, got an integer and a string"},
        BadCase{"hook arg and args", {{"OnHit", {{{"target", "Player/Model"}, {"call", "TakeInt"}, {"arg", 1}, {"args", {1}}}}}}, "either \"arg\" (one argument) or \"args\""},
        BadCase{"hook args not a list", {{"OnHit", {{{"target", "Player/Model"}, {"call", "TakeInt"}, {"args", 1}}}}}, "\"args\" is an array of arguments, got an integer"},
        BadCase{"hook args unresolved", {{"OnHit", {{{"target", "Player/Model"}, {"call", "Place"}, {"args", {{{"object", "Nobody"}}, 1, true}}}}}}, "no object at 'Nobody'"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in these names, so "wrong type"
      // becomes wrong_type. The cast is needed because isalnum is undefined for negative char
      // values. Descriptions that differ in punctuation alone would give the same name twice.
      std::string n = info.param.what;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

TEST(SceneLoader, unknown_component_and_malformed_json) {
  TempAssets assets;
  World world;
  nlohmann::json doc = {{"objects", {{{"name", "A"}, {"components", {{{"type", "Nope"}}}}}}}};
  EXPECT_NE(loadError(world, doc).find("object 'A': component 'Nope': unknown component type"), std::string::npos);
  try {
    // The array is left open, so parsing fails before there is any object to blame, and the
    // message can name only the file.
    parseJson("{\"objects\": [", "scenes/Broken.json");
    FAIL();
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("scenes/Broken.json: not valid JSON"), std::string::npos);
  }
}

TEST(SceneLoader, loads_scenes_by_name_from_the_assets_folder) {
  TempAssets assets;
  assets.write("scenes/Menu.json", R"({ // comments are allowed
    "objects": [{"name": "Title"}]})");
  World world;
  // Ties the loader to the world, so that loadSceneNow("Menu") reads scenes/Menu.json.
  SceneLoader::install(world);
  world.loadSceneNow("Menu");
  EXPECT_NE(world.findObject("Title"), nullptr);
  // The document has no "name" of its own, so the scene goes by the name it was asked for.
  EXPECT_EQ(world.sceneName(), "Menu");
}

TEST(SceneLoader, template_instances_take_overrides_and_keep_inner_references) {
  TempAssets assets;
  // Target is a path that starts at the template's own name. The instances are called E1 and E2,
  // so the reference has to follow the copied Bar and cannot be looked up again by this text.
  assets.write("templates/Enemy.json", R"({
    "name": "Enemy", "tag": "Musuh",
    "components": [{"type": "Holder", "Count": 1, "Target": "Enemy/Bar"}],
    "children": [{"name": "Bar"}]})");
  World world;
  // Overrides are keyed by component type and then by field. Only Count is given, so E1 keeps the
  // Target of the template.
  SceneLoader::loadDocument(world, {{"objects", {{{"template", "Enemy"}, {"name", "E1"}, {"position", {5, 0, 0}},
                                                   {"override", {{"Holder", {{"Count", 7}}}}}},
                                                  {{"template", "Enemy"}, {"name", "E2"}}}}},
                            "scenes/T.json");
  SceneObject* e1 = world.findObject("E1");
  SceneObject* e2 = world.findObject("E2");
  ASSERT_TRUE(e1 && e2);
  EXPECT_EQ(e1->getComponent<Holder>()->Count, 7);
  // The override of E1 must not reach the template, or this second instance would read 7 too.
  EXPECT_EQ(e2->getComponent<Holder>()->Count, 1);
  EXPECT_EQ(e1->getComponent<Holder>()->Target.get(), world.findByPath("E1/Bar"));
  EXPECT_EQ(e2->getComponent<Holder>()->Target.get(), world.findByPath("E2/Bar"));
  EXPECT_EQ(e1->tag(), "Musuh");
  EXPECT_EQ(e1->transform().position(), Vec3(5, 0, 0));
}

TEST(SceneLoader, parts_load_as_one_scene_with_references_across_files) {
  TempAssets assets;
  // House refers to objects of the main document, and Player there refers to Stall in the other
  // part. With references running both ways no loading order would do, so they can be resolved
  // only once the objects of all files exist.
  assets.write("scenes/Town/Houses.json", R"({"objects": [
    {"name": "House", "components": [{"type": "Holder", "Target": "Player", "Listener": "Player/Model"}]}]})");
  assets.write("scenes/Town/Market.json", R"({"objects": [{"name": "Stall"}]})");
  World world;
  SceneLoader::loadDocument(world, {{"name", "Town"},
                                    {"parts", {"scenes/Town/Houses.json", "scenes/Town/Market.json"}},
                                    {"objects", {{{"name", "Player"}, {"components", {{{"type", "Holder"}, {"Target", "Stall"}}}},
                                                  {"children", {{{"name", "Model"}, {"components", {{{"type", "Receiver"}}}}}}}}}}},
                            "scenes/Town.json");
  ASSERT_NE(world.findObject("House"), nullptr);
  EXPECT_EQ(world.findObject("House")->getComponent<Holder>()->Target.get(), world.findObject("Player"));
  EXPECT_EQ(world.findObject("Player")->getComponent<Holder>()->Target.get(), world.findObject("Stall"));
}

TEST(SceneLoader, a_fault_in_a_part_names_the_part_and_loads_nothing) {
  TempAssets assets;
  assets.write("scenes/Town/Houses.json", R"({"objects": [
    {"name": "House", "components": [{"type": "Holder", "Target": "Nobody"}]}]})");
  World world;
  std::string error = loadError(world, {{"parts", {"scenes/Town/Houses.json"}}, {"objects", {{{"name", "Player"}}}}});
  // The message begins with the file of the part, although loadError loaded the document as
  // scenes/Test.json.
  EXPECT_NE(error.find("scenes/Town/Houses.json: object 'House': component 'Holder': field 'Target': no object at 'Nobody'"),
            std::string::npos)
      << error;
  EXPECT_EQ(world.objectCount(), 0u);
  // A part that cannot be found is blamed on the document that lists it, as there is no file of
  // its own to name.
  EXPECT_NE(loadError(world, {{"parts", {"scenes/Town/Missing.json"}}}).find("scenes/Test.json: no scene part 'scenes/Town/Missing.json'"),
            std::string::npos);
  // The object list is valid, so the extra key alone must cause the refusal.
  assets.write("scenes/Town/Odd.json", R"({"objects": [], "name": "Odd"})");
  EXPECT_NE(loadError(world, {{"parts", {"scenes/Town/Odd.json"}}}).find("Odd.json: a scene part has no key 'name'"),
            std::string::npos);
}

TEST(EventHooks, bound_by_name_with_each_argument_type) {
  TempAssets assets;
  World world;
  // A null argument leaves "arg" out altogether, which is how an operation without parameters is
  // called.
  auto call = [](const char* op, nlohmann::json arg) {
    nlohmann::json c = {{"target", "Player/Model"}, {"component", "Receiver"}, {"call", op}};
    if (!arg.is_null()) c["arg"] = arg;
    return c;
  };
  // TakeFloat gets a real and then an integer, since a whole number is taken for a float too. The
  // last two entries name no component: Ping is found on the Receiver of the target, and SetActive
  // works on the object itself.
  nlohmann::json hook = {call("Ping", nullptr),
                         call("TakeInt", 3),
                         call("TakeFloat", 0.5),
                         call("TakeFloat", 2),
                         call("TakeBool", true),
                         call("TakeText", "iya"),
                         call("TakeObject", {{"object", "Hub"}}),
                         call("Spawn", {{"transform", "Player"}}),
                         call("Spawn", {{"object", "Hub"}}),
                         {{"target", "Player/Model"}, {"call", "Ping"}},
                         {{"target", "Hub"}, {"call", "SetActive"}, {"arg", false}}};
  SceneLoader::loadDocument(world, sceneWith({{"OnHit", hook}}), "scenes/Test.json");
  Holder* h = world.findComponent<Holder>();
  Receiver* r = world.findComponent<Receiver>();
  h->OnHit.invoke();
  // Ten lines for eleven calls, as SetActive goes to Hub and leaves nothing in the Receiver's
  // list.
  std::vector<std::string> expected = {"Ping", "int 3", "float 0.500000", "float 2.000000", "bool true", "text iya",
                                       "object Hub", "transform Player", "spawn object Hub", "Ping"};
  EXPECT_EQ(r->calls, expected);
  // Read straight after invoke, with no step of the world in between.
  EXPECT_FALSE(world.findByPath("Hub")->activeSelf()) << "effects are visible at once";
}

TEST(EventHooks, several_arguments_reach_the_overload_with_as_many_parameters) {
  TempAssets assets;
  World world;
  auto call = [](const char* op, nlohmann::json args) {
    return nlohmann::json{{"target", "Player/Model"}, {"call", op}, {"args", args}};
  };
  // A null in the list gives an empty object reference, recorded as "none". An empty list calls an
  // operation that takes nothing, the same as leaving "arg" out.
  nlohmann::json hook = {call("Camera", {"Bangun", 2}),  // an integer is taken for a real
                         call("Camera", {"Bangun"}),     // one in a list is the same as "arg"
                         call("Place", {{{"object", "Hub"}}, 3, true}),
                         call("Place", {nullptr, -1, false}),
                         call("Ping", nlohmann::json::array())};
  SceneLoader::loadDocument(world, sceneWith({{"OnHit", hook}}), "scenes/Test.json");
  world.findComponent<Holder>()->OnHit.invoke();
  std::vector<std::string> expected = {"camera Bangun 2.000000", "camera Bangun", "place Hub 3 on", "place none -1 off",
                                       "Ping"};
  EXPECT_EQ(world.findComponent<Receiver>()->calls, expected);
}

TEST(EventHooks, a_clone_calls_with_its_own_objects_among_several_arguments) {
  TempAssets assets;
  // The hook names objects of the template twice, as target and inside args. Both have to be moved
  // to the instance and then again to its clone.
  assets.write("templates/Crate.json", R"({"name": "Crate",
    "components": [{"type": "Holder", "OnHit": [{"target": "Crate/Lid", "call": "Place", "args": [{"object": "Crate"}, 1, true]}]}],
    "children": [{"name": "Lid", "components": [{"type": "Receiver"}]}]})");
  World world;
  SceneLoader::loadDocument(world, {{"objects", {{{"template", "Crate"}, {"name", "C1"}}}}}, "scenes/T.json");
  SceneObject& copy = world.clone(*world.findObject("C1"));
  // Renamed so that C2/Lid can only be the clone's lid, and so that the recorded path tells the
  // clone from C1.
  copy.setName("C2");
  copy.getComponent<Holder>()->OnHit.invoke();
  Receiver* lid = world.findByPath("C2/Lid")->getComponent<Receiver>();
  EXPECT_EQ(lid->calls, std::vector<std::string>{"place C2 1 on"});
}

TEST(EventHooks, a_call_whose_target_is_gone_is_logged_and_skipped) {
  TempAssets assets;
  World world;
  nlohmann::json hook = {{{"target", "Player/Model"}, {"component", "Receiver"}, {"call", "Ping"}},
                         {{"target", "Hub"}, {"call", "SetActive"}, {"arg", true}}};
  SceneLoader::loadDocument(world, sceneWith({{"OnHit", hook}}), "scenes/Test.json");
  Holder* h = world.findComponent<Holder>();
  world.destroy(*world.findByPath("Player"));
  // A frame is stepped between the destroy and the call, so that the target, a child of Player, is
  // gone when the hook runs.
  world.step(0.016f);
  // Created only now, so that the count below is about the invoke and not about the load.
  LogCapture captured;
  int listened = 0;
  // Listeners added in code run together with the calls loaded from the scene.
  h->OnHit.addListener([&] { ++listened; });
  h->OnHit.invoke();
  EXPECT_EQ(captured.count(LogKind::DesignerError), 1);
  // The log gives the target by the path written in the scene, which is still known after the
  // object itself is gone.
  EXPECT_TRUE(captured.contains("'Player/Model'"));
  EXPECT_EQ(listened, 1) << "the rest of the hook still runs";
}

TEST(EventHooks, listeners_tied_to_a_component_are_dropped_with_it) {
  World world;
  SceneObject& o = world.createObject("o");
  Receiver& r = o.addComponent<Receiver>();
  EventHook hook;
  int calls = 0;
  // The component passed first ties the listener's life to its own; the lambda itself does not use
  // it.
  hook.addListener(r, [&] { ++calls; });
  hook.invoke();
  world.destroy(o);
  world.step(0.016f);
  hook.invoke();
  // Only the first invoke counts. By the second the component is gone, and its listener with it.
  EXPECT_EQ(calls, 1);
}

TEST(Registry, cloned_hooks_point_into_the_clone) {
  TempAssets assets;
  World world;
  nlohmann::json hook = {{{"target", "Player/Model"}, {"component", "Receiver"}, {"call", "Ping"}}};
  // sceneWith would not do here: its Holder sits on Hub, outside Player, and a clone of Player
  // would not contain the hook.
  nlohmann::json doc = {{"objects", {{{"name", "Player"},
                                       {"components", {{{"type", "Holder"}, {"OnHit", hook}}}},
                                       {"children", {{{"name", "Model"}, {"components", {{{"type", "Receiver"}}}}}}}}}}};
  SceneLoader::loadDocument(world, doc, "scenes/T.json");
  SceneObject& copy = world.clone(*world.findObject("Player"));
  copy.getComponent<Holder>()->OnHit.invoke();
  // Reached through the copy's own child, because a path would not tell the copy from the original
  // if both have the same name.
  EXPECT_EQ(copy.transform().child(0).object().getComponent<Receiver>()->calls.size(), 1u);
  // The other half of the check: a hook still pointing at the original would have recorded its
  // call there.
  EXPECT_TRUE(world.findByPath("Player/Model")->getComponent<Receiver>()->calls.empty());
}
