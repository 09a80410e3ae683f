/*
 * Tests the text paths by which scenarios name a value, from parsing through resolving to reading
 * and writing. A path is parsed without a world, then followed through a small scene and an
 * in-memory store, and its value is compared as JSON text. Tables of rows drive most tests, and
 * each row runs in a fresh fixture, so a write in one row does not reach the next. The tables keep
 * three outcomes apart: malformed text fails in the parser, a member that the types lack fails
 * when the path is followed, and a missing object or unset reference simply reads as null. The
 * expected values rest on kFixtureScene, so a change there moves many rows.
 */
#include "app/RunnerPath.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/RunnerFixtures.h"
#include "app/RunnerScene.h"
#include "app/Sim.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/SceneLoader.h"
#include "platform/store/SettingsStore.h"

namespace hantu::runner_test {
namespace {

using Json = nlohmann::json;

// GoogleTest builds a new object of this class for each test, and with it a new world and store.
class FixtureWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    // Statics outlive the world, so without this reset the rows that write Counter and History
    // would spoil the rows that expect 0 and [1,2].
    Registry::instance().resetStatics();
    SceneLoader::loadDocument(world, Json::parse(kFixtureScene), "fixture");
    // One integer and one text, the two kinds of value the store takes. The "store:" rows expect
    // exactly these.
    store->setInt("duit", 150);
    store->setString("SkinPocong1", "Mantap");
  }

  // The result is JSON text, so a string keeps its quotes: a label holding 100 reads as "100" with
  // quotes, while a number would read without them.
  std::string readText(const std::string& path) {
    return jsonText(read(resolve(RunnerPath::parse(path), ctx), ctx));
  }
  // Any of the three stages may throw PathError; the tests for refused writes count on it passing
  // through here.
  void writeValue(const std::string& path, const Json& value) {
    write(resolve(RunnerPath::parse(path), ctx), value, ctx);
  }

  World world;
  std::unique_ptr<SettingsStore> store = SettingsStore::openInMemory();
  // Must stay below world and store: members are initialised in the order they are declared, and
  // store.get() needs the store to be open already.
  PathContext ctx{world, store.get()};
};

struct ReadCase {
  const char* path;
  const char* expected;
};

class PathReads : public FixtureWorld, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PathReads, read_the_value_the_path_leads_to) {
  EXPECT_EQ(readText(GetParam().path), GetParam().expected) << GetParam().path;
}

// Null stands for several things here: an index past the end (Levels holds 3 entries, so [3] is
// outside), an unset reference, an absent object or component, and a key the store lacks. Asking
// for "exists" turns a missing object into false instead. The scene has two hubs, and ":RunnerHub"
// takes the first, with a Score of 5, while Others[0] leads to the one with 9.
const ReadCase kReads[] = {
    {"Hub:RunnerHub.Score", "5"},
    {"Hub:RunnerHub.Speed", "1.5"},
    {"Hub:RunnerHub.Title", "\"Hantu\""},
    {"Hub:RunnerHub.Offset", "[1,2,3]"},
    {"Hub:RunnerHub.Offset.y", "2"},
    {"Hub:RunnerHub.Tint.g", "0.5"},
    {"Hub:RunnerHub.Mode", "\"Diam\""},
    {"Hub:RunnerHub.enabled", "true"},
    {"Hub:RunnerHub", "\"Hub\""},
    // The first component of a type anywhere, then through lists, records and references.
    {":RunnerHub.Score", "5"},
    {":RunnerHub.Slots[0].Nama", "\"A\""},
    {":RunnerHub.Slots[1].Jumlah", "0"},
    {":RunnerHub.Slots[2].Nama", "null"},
    {":RunnerHub.Slots[0].Teks", "\"Canvas/Label\""},
    {":RunnerHub.Slots[0].Teks.text", "\"100\""},
    {":RunnerHub.Slots[0].Teks.length", "3"},
    {":RunnerHub.Slots[1].Teks", "null"},
    {":RunnerHub.Slots[1].Teks.text", "null"},
    {":RunnerHub.Slots[1].Teks.exists", "false"},
    {":RunnerHub.Slots[0].Ikon.name", "\"Icon\""},
    {":RunnerHub.Levels", "[1,2,3]"},
    {":RunnerHub.Levels[2]", "3"},
    {":RunnerHub.Levels[3]", "null"},
    {":RunnerHub.Others[0].Score", "9"},
    {":RunnerHub.Panel", "\"Canvas/Panel\""},
    {":RunnerHub.Panel.active", "false"},
    {":RunnerHub.Panel/Inner:RunnerLabel.text", "\"dalam\""},
    {":RunnerHub.Teks:RunnerLabel.text", "\"100\""},
    {":RunnerHub.Basis.Extra", "\"lebih\""},
    {":RunnerHub.Basis.BaseValue", "7"},
    {":RunnerHub.Anchor.position", "[0,5,0]"},
    {":RunnerHub.Anchor.position.y", "5"},
    {":RunnerLabel.text", "\"100\""},
    // Object paths reach inactive objects; a missing object or component is nothing.
    {"Canvas/Panel/Inner:RunnerLabel.text", "\"dalam\""},
    {"Canvas/Panel/Inner.activeInHierarchy", "false"},
    {"Canvas/Label.position", "[0,5,0]"},
    {"Canvas/Label.localPosition", "[0,0,0]"},
    {"Canvas/Label.exists", "true"},
    {"Nobody.exists", "false"},
    {"Nobody.position", "null"},
    {"Nobody:RunnerHub.Score", "null"},
    {"Hub:RunnerLabel.text", "null"},
    {"Hub", "\"Hub\""},
    {"Hub.tag", "\"Untagged\""},
    {"Hub.layer", "0"},
    {"Hub.scale", "[1,1,1]"},
    {"Deriv:RunnerBase.Extra", "\"lebih\""},
    {"static:RunnerHub.Counter", "0"},
    {"static:RunnerHub.History", "[1,2]"},
    {"static:RunnerHub.History[1]", "2"},
    {"count:RunnerHub", "2"},
    {"count:RunnerLabel", "2"},
    {"count:RunnerBase", "1"},
    {"store:duit", "150"},
    {"store:SkinPocong1", "\"Mantap\""},
    {"store:skinSkinPocong", "null"},
};
// Without a name function the rows are named by their index, so a row put in the middle renames
// those after it. Each check prints its path for that reason.
INSTANTIATE_TEST_SUITE_P(Fixture, PathReads, ::testing::ValuesIn(kReads));

struct ErrorCase {
  const char* path;
  // Only a part of the message, so its wording around that part may change without breaking the
  // row.
  const char* fragment;
};

class PathTypeErrors : public FixtureWorld, public ::testing::WithParamInterface<ErrorCase> {};

// Asking for something the types do not have is a mistake in the scenario, not "nothing".
TEST_P(PathTypeErrors, name_what_the_types_lack) {
  try {
    readText(GetParam().path);
    // FAIL records the failure and returns from the test; it throws nothing, so the catch below
    // does not swallow it.
    FAIL() << GetParam().path << " resolved";
  } catch (const PathError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
  }
}

// In these rows the types alone decide: no state of the scene could make the path valid. Slots is
// a list and needs an index before Nama, a string or number has no parts, and Offset.y is already
// a plain number, so ".z" has nothing to go into.
const ErrorCase kTypeErrors[] = {
    {"Hub:RunnerHub.Nope", "RunnerHub has no field 'Nope'"},
    {"Hub.Nope", "an object has no property 'Nope'"},
    {":RunnerHub.Slots.Nama", "takes an index"},
    {":RunnerHub.Slots[0].Bogus", "RunnerSlot has no field 'Bogus'"},
    {":RunnerHub.Score[0]", "has nothing inside it"},
    {":RunnerHub.Title.length", "has nothing inside it"},
    {":RunnerHub.Offset.w", "no part '.w' (x, y, z)"},
    {":RunnerHub.Tint.x", "no part '.x' (r, g, b, a)"},
    {":RunnerHub.Offset.y.z", "nothing follows a plain value"},
    {":RunnerHub.Panel[0]", "an object takes no index"},
    {":RunnerHub.Teks/Child", "a component has no '/Child'"},
};

INSTANTIATE_TEST_SUITE_P(Fixture, PathTypeErrors, ::testing::ValuesIn(kTypeErrors));

// Uses no fixture, since parsing needs no world. It does look up type names, so the fixture
// components must be registered in the test program.
class PathSyntax : public ::testing::TestWithParam<ErrorCase> {};

// Checked when the scenario is read, before anything runs.
TEST_P(PathSyntax, rejects_malformed_paths_with_a_reason) {
  try {
    RunnerPath::parse(GetParam().path);
    FAIL() << "'" << GetParam().path << "' parsed";
  } catch (const PathError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
  }
}

// A static field is checked by the parser, so "static:RunnerHub.Nope" fails here, while
// "Hub:RunnerHub.Nope" parses and fails only when it is followed. The index 12345678901 is larger
// than a 32-bit integer holds (2147483647).
const ErrorCase kSyntaxErrors[] = {
    {"", "empty"},
    {"store:", "key is missing"},
    {"count:Nope", "no component type 'Nope'"},
    {"count:RunnerSlot", "no component type 'RunnerSlot'"},
    {"static:RunnerHub", "static:Class.member"},
    {"static:RunnerHub.Nope", "RunnerHub has no static field 'Nope'"},
    {"static:Nope.Counter", "no registered type 'Nope'"},
    {":Nope.Score", "no component type 'Nope'"},
    {":.Score", "type name is missing"},
    {"Hub:Nope.Score", "no component type 'Nope'"},
    {"Hub:RunnerHub.", "name is missing after '.'"},
    {"Hub:RunnerHub.Slots[x]", "an index is a number in brackets"},
    {"Hub:RunnerHub.Slots[1", "an index is a number in brackets"},
    {"Hub:RunnerHub.Slots[]", "an index is a number in brackets"},
    {"Hub:RunnerHub.Slots[12345678901]", "too large"},
    {"Hub:RunnerHub.Slots[0]x", "unexpected 'x'"},
    {"/Hub.position", "empty name"},
    {"Canvas//Label.position", "empty name"},
    {"Canvas/.position", "empty name"},
};
INSTANTIATE_TEST_SUITE_P(Syntax, PathSyntax, ::testing::ValuesIn(kSyntaxErrors));

TEST(PathParse, splits_object_path_from_segments) {
  RunnerPath p = RunnerPath::parse("Canvas/Coins/Label:RunnerLabel.text");
  EXPECT_EQ(p.root, RunnerPath::Root::Object);
  EXPECT_EQ(p.objectPath, "Canvas/Coins/Label");
  // Stops the test on a wrong count, because the next lines index into the list.
  ASSERT_EQ(p.segments.size(), 2u);
  EXPECT_EQ(p.segments[0].kind, PathSegment::Kind::Component);
  EXPECT_EQ(p.segments[1].name, "text");
  // Everything after "store:" is the key, whatever it holds.
  EXPECT_EQ(RunnerPath::parse("store:a.b:c[0]").storeKey, "a.b:c[0]");
}

struct WriteCase {
  const char* path;
  const char* value;
  // Often differs from the written path, to show the effect elsewhere: on the parent value, on the
  // object a reference points at, or on a child.
  const char* readPath;
  const char* expected;
};

class PathWrites : public FixtureWorld, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(PathWrites, write_then_read_back) {
  const WriteCase& c = GetParam();
  // The values are parsed as JSON so that 7 and 7.0 arrive as different kinds of number; the store
  // must take both as the integer 7.
  writeValue(c.path, Json::parse(c.value));
  EXPECT_EQ(readText(c.readPath), c.expected) << c.path;
}

// Some results are worked out from the scene. Canvas stands at y = 5, so moving its Label to y = 2
// in the world gives a local y of 2 - 5 = -3. The colour "#ff0000" has ff = 255 for red, which
// becomes 1, and its alpha is filled in as 1. Writing Slots replaces the whole list, so after a
// list of one entry Slots[1] is null. Speed is a float, yet 0.1 must read back as 0.1 and not as
// the longer digits of its double value.
const WriteCase kWrites[] = {
    {"Hub:RunnerHub.Score", "12", "Hub:RunnerHub.Score", "12"},
    {"Hub:RunnerHub.Speed", "0.1", "Hub:RunnerHub.Speed", "0.1"},
    {"Hub:RunnerHub.Speed", "3", "Hub:RunnerHub.Speed", "3"},
    {"Hub:RunnerHub.Mode", "\"Lari\"", "Hub:RunnerHub.Mode", "\"Lari\""},
    {"Hub:RunnerHub.Offset.y", "7", "Hub:RunnerHub.Offset", "[1,7,3]"},
    {"Hub:RunnerHub.Tint", "\"#ff0000\"", "Hub:RunnerHub.Tint", "[1,0,0,1]"},
    {":RunnerHub.Slots[1].Nama", "\"C\"", ":RunnerHub.Slots[1].Nama", "\"C\""},
    {":RunnerHub.Slots", "[{\"Nama\": \"Z\"}]", ":RunnerHub.Slots[1]", "null"},
    {":RunnerHub.Slots[1].Teks", "\"Canvas/Panel/Inner\"", ":RunnerHub.Slots[1].Teks.text", "\"dalam\""},
    {":RunnerHub.Slots[0].Teks", "null", ":RunnerHub.Slots[0].Teks.exists", "false"},
    {":RunnerHub.Levels[0]", "9", ":RunnerHub.Levels", "[9,2,3]"},
    {":RunnerHub.Panel", "\"Hub2\"", ":RunnerHub.Panel.name", "\"Hub2\""},
    // Writing through a reference changes what it points at.
    {":RunnerHub.Others[0].Score", "1", "Hub2:RunnerHub.Score", "1"},
    {":RunnerHub.Teks.text", "\"baru\"", "Canvas/Label:RunnerLabel.text", "\"baru\""},
    {":RunnerHub.Basis.Extra", "\"x\"", "Deriv:RunnerDerived.Extra", "\"x\""},
    {"Hub.position", "[1, 2, 3]", "Hub.position", "[1,2,3]"},
    {"Canvas/Label.position", "[1, 2, 3]", "Canvas/Label.localPosition", "[1,-3,3]"},
    {"Hub.position.x", "4", "Hub.position", "[4,0,0]"},
    {"Hub.rotation", "[0, 90, 0]", "Hub.rotation.y", "90"},
    {"Hub.scale", "[2, 2, 2]", "Hub.scale", "[2,2,2]"},
    {"Canvas/Panel.active", "true", "Canvas/Panel/Inner.activeInHierarchy", "true"},
    {"Hub.tag", "\"Player\"", "Hub.tag", "\"Player\""},
    {"Hub.layer", "8", "Hub.layer", "8"},
    {"Hub:RunnerHub.enabled", "false", "Hub:RunnerHub.enabled", "false"},
    {"static:RunnerHub.Counter", "4", "static:RunnerHub.Counter", "4"},
    {"static:RunnerHub.History[0]", "5", "static:RunnerHub.History", "[5,2]"},
    {"store:duit", "7", "store:duit", "7"},
    {"store:duit", "7.0", "store:duit", "7"},
    {"store:Tp_3", "\"Tebuka Mas\"", "store:Tp_3", "\"Tebuka Mas\""},
};
INSTANTIATE_TEST_SUITE_P(Fixture, PathWrites, ::testing::ValuesIn(kWrites));

// Pairs a write that must fail with a second path, read afterwards, that shows the old value still
// in place.
struct RefusedWrite {
  const char* path;
  const char* value;
  const char* fragment;
  const char* readPath;  // unchanged by the refused write
  const char* before;
};

class PathRefusedWrites : public FixtureWorld, public ::testing::WithParamInterface<RefusedWrite> {};

TEST_P(PathRefusedWrites, leave_the_value_as_it_was) {
  const RefusedWrite& c = GetParam();
  try {
    writeValue(c.path, Json::parse(c.value));
    FAIL() << c.path << " took " << c.value;
  } catch (const PathError& e) {
    EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
  }
  // The error alone is not enough: a write that fails halfway must not leave part of its value
  // behind. The Slots row shows this, since the old list, with "B" in its second entry, has to
  // survive a new list whose Nama is a number.
  EXPECT_EQ(readText(c.readPath), c.before);
}

// A missing target that reads as null is an error when written to, as with Nobody.position and
// Slots[5].Nama. Numbers are refused and not bent to fit: 2.5 is not rounded for an integer field,
// and 4294967296, which is 2 to the power 32, would turn into 0 if it were cut to 32 bits.
const RefusedWrite kRefused[] = {
    {"Hub:RunnerHub.Score", "\"x\"", "expected an integer", "Hub:RunnerHub.Score", "5"},
    {"Hub:RunnerHub.Score", "2.5", "expected an integer", "Hub:RunnerHub.Score", "5"},
    {":RunnerHub.Levels", "[1, 2]", "expected 3 entries", ":RunnerHub.Levels", "[1,2,3]"},
    // A reference to an object without the component is refused, not cleared.
    {":RunnerHub.Teks", "\"Hub2\"", "has no RunnerLabel", ":RunnerHub.Teks", "\"Canvas/Label\""},
    {":RunnerHub.Panel", "\"Nobody\"", "no object at 'Nobody'", ":RunnerHub.Panel", "\"Canvas/Panel\""},
    {":RunnerHub.Slots", "[{\"Nama\": 1}]", "expected a string", ":RunnerHub.Slots[1].Nama", "\"B\""},
    {":RunnerHub.Offset.x", "\"a\"", "takes a number", ":RunnerHub.Offset", "[1,2,3]"},
    {"Canvas/Label:RunnerLabel.length", "4", "can only be read", "Canvas/Label:RunnerLabel.text", "\"100\""},
    {"Hub.layer", "40", "outside 0..31", "Hub.layer", "0"},
    {"Hub.exists", "false", "can only be read", "Hub.exists", "true"},
    {"Hub.activeInHierarchy", "false", "can only be read", "Hub.active", "true"},
    {"Hub:RunnerHub.enabled", "0", "true or false", "Hub:RunnerHub.enabled", "true"},
    {"Hub:RunnerHub", "1", "not a value", "Hub:RunnerHub.Score", "5"},
    {"Hub", "1", "not a value", "Hub.exists", "true"},
    {"Nobody.position", "[1, 2, 3]", "nothing is at this path", "Nobody.exists", "false"},
    {":RunnerHub.Slots[5].Nama", "\"x\"", "nothing is at this path", ":RunnerHub.Slots[1].Nama", "\"B\""},
    {"count:RunnerHub", "3", "can only be read", "count:RunnerHub", "2"},
    {"store:duit", "1.5", "32-bit integers", "store:duit", "150"},
    {"store:duit", "4294967296", "32-bit integers", "store:duit", "150"},
    {"store:duit", "true", "integers and text", "store:duit", "150"},
    {"store:duit", "null", "integers and text", "store:duit", "150"},
};
INSTANTIATE_TEST_SUITE_P(Fixture, PathRefusedWrites, ::testing::ValuesIn(kRefused));

TEST_F(FixtureWorld, a_destroyed_referent_reads_as_nothing_after_the_frame) {
  // destroy only takes effect when the frame ends, so the reference still reads 9 on the next
  // line. After one step the reference reads as nothing and the count of hubs falls from 2 to 1.
  world.destroy(*world.findByPath("Hub2"));
  EXPECT_EQ(readText(":RunnerHub.Others[0].Score"), "9");  // still there until the frame ends
  world.step(1.0f / 60);
  EXPECT_EQ(readText(":RunnerHub.Others[0]"), "null");
  EXPECT_EQ(readText(":RunnerHub.Others[0].Score"), "null");
  EXPECT_EQ(readText(":RunnerHub.Others[0].exists"), "false");
  EXPECT_EQ(readText("count:RunnerHub"), "1");
}

TEST(ObjectPaths, templates_are_named_as_templates) {
  World world;
  // Only the marked root gets the "template:" prefix; an object below it is named by its plain
  // path, here "Ludah/Inti".
  SceneObject& t = world.createDetached("Ludah");
  world.markTemplate(t);
  SceneObject& child = world.createDetached("Inti");
  child.transform().setParent(&t.transform(), false);
  EXPECT_EQ(objectPathOf(t), "template:Ludah");
  EXPECT_EQ(objectPathOf(child), "Ludah/Inti");
}

}  // namespace
}  // namespace hantu::runner_test
