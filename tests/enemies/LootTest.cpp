// Loot drops by weight, thrown up and away, and gone after 20 s; the delayed collider.
#include <map>

#include "../game/GameFixture.h"
#include "enemies/Loot_Drop.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

// Gives an entry the shape shared by both weighted lists: here "item" is an object naming a
// template, while `count` puts a plain number under the same key.
json item(const char* name, float weight) { return {{"item", {{"template", name}}}, {"weight", weight}}; }
json count(int n, float weight) { return {{"item", n}, {"weight", weight}}; }

class Loot : public GameFixture {
 protected:
  // The templates are written before a test loads its scene, so the names in the dropper's list
  // can be resolved. Both carry the tag "Jarahan", which is how `drops` finds the clones.
  void SetUp() override {
    // Loot that falls onto the ground: a light body on layer 2, so drops pass through each other.
    for (const char* name : {"KoinJatuh", "BintangJatuh"}) {
      writeAsset(std::string("templates/") + name + ".json",
                 json({{"name", name},
                       {"tag", "Jarahan"},
                       {"layer", 2},
                       {"components", {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}, {"radius", 0.2}}}}})
                     .dump());
    }
  }
  // Builds the one dropper of a scene. Its position (4, 1, -2) is repeated in the start-point
  // check below, so the two must change together.
  json dropper(const json& prefabs, const json& counts) {
    return {{"name", "Peti"},
            {"position", {4, 1, -2}},
            {"components",
             {{{"type", "SetPhysicsLayersMatrix"}}, {{"type", "Loot_Drop"}, {"_prefabsList", prefabs}, {"_GachaRate", counts}}}}};
  }
  Loot_Drop& loot() { return *object("Peti").getComponent<Loot_Drop>(); }
  // Searches the world afresh on each call, so the result counts what exists at that moment,
  // including clones from earlier spawns.
  std::vector<hantu::SceneObject*> drops() { return world.findAllWithTag("Jarahan"); }
};

TEST_F(Loot, a_count_of_only_three_always_drops_three_each_drawn_on_its_own) {
  load(json::array({dropper(json::array({item("KoinJatuh", 1), item("BintangJatuh", 1)}), json::array({count(3, 1)}))}));
  std::map<std::string, int> names;
  for (int round = 0; round < 10; ++round) {
    // Clones pile up because no time passes between rounds, so each round is checked as a
    // difference: 0 to 3, 3 to 6, and so on up to 30.
    size_t before = drops().size();
    loot().SpawnRandom();
    EXPECT_EQ(loot().data, 3);
    EXPECT_EQ(drops().size(), before + 3);
  }
  for (auto* d : drops()) ++names[d->name()];
  // Thirty clones at equal weights average 15 of each name, so a bound of 3 leaves plenty of room
  // for chance.
  EXPECT_GT(names["KoinJatuh"], 3);
  EXPECT_GT(names["BintangJatuh"], 3) << "items are drawn one by one, not once per drop";
}

TEST_F(Loot, every_clone_starts_at_the_dropper_barely_tilted_and_flies_up_and_away_on_plus_x_and_z) {
  load(json::array({dropper(json::array({item("KoinJatuh", 1)}), json::array({count(1, 1)}))}));
  // The point (99, 99) is far from the dropper on purpose: if it were used, the distance check
  // below would fail. Forty clones sample the random ranges instead of trusting a single draw.
  for (int i = 0; i < 40; ++i) loot().SpawnDrop(loot()._prefabsList[0].item, 99, 99);
  ASSERT_EQ(drops().size(), 40u);
  for (auto* d : drops()) {
    EXPECT_NEAR(distance(d->transform().position(), Vec3{4, 1, -2}), 0, 1e-4f) << "the point passed is not used";
    // Each angle within a degree (read back as 359..360 below zero).
    Vec3 e = d->transform().localRotation().eulerAngles();
    // Euler angles are read back in 0 to 360, so a tilt of -0.5 appears as 359.5 and must pass
    // through the second half of the test. The extra 0.0001 absorbs rounding.
    for (float a : {e.x, e.y, e.z}) EXPECT_TRUE(a <= 1.0001f || a >= 358.9999f) << a;
    // No step has run since the spawn, so gravity has not yet changed the launch speed and the
    // bounds apply to the drawn values themselves.
    Vec3 v = d->getComponent<hantu::Rigidbody>()->velocity();
    EXPECT_GE(v.x, 0);
    EXPECT_LE(v.x, 2.0001f);
    EXPECT_GE(v.y, 3);
    EXPECT_LE(v.y, 8.0001f);
    EXPECT_GE(v.z, 0);
    EXPECT_LE(v.z, 2.0001f);
  }
}

TEST_F(Loot, drops_vanish_after_twenty_seconds_whether_picked_up_or_not) {
  load(json::array({dropper(json::array({item("KoinJatuh", 1)}), json::array({count(2, 1)}))}));
  loot().SpawnRandom();
  // The two waits bracket the lifetime: both drops are still there at 19.9 s and gone by 20.1 s.
  seconds(19.9f);
  EXPECT_EQ(drops().size(), 2u);
  seconds(0.2f);
  EXPECT_TRUE(drops().empty());
}

TEST_F(Loot, a_weighted_count_follows_its_weights) {
  // The weights add up to 4, so a count of 1 should come up in 3 of 4 draws, a count of 2 in 1 of
  // 4, and a count of 5 not at all.
  load(json::array({dropper(json::array({item("KoinJatuh", 1)}), json::array({count(1, 3), count(2, 1), count(5, 0)}))}));
  std::map<int, int> seen;
  for (int i = 0; i < 400; ++i) {
    loot().SpawnRandom();
    ++seen[loot().data];
  }
  // `count` looks without inserting, whereas `seen[5]` would add the key.
  EXPECT_EQ(seen.count(5), 0u) << "a weight of 0 never drops";
  // Over 400 draws the share of ones varies by about 0.02 (one standard deviation), so 0.07
  // tolerates chance but still tells 0.75 from an even split.
  EXPECT_NEAR(seen[1] / 400.0, 0.75, 0.07);
  EXPECT_EQ(loot().gg.get(), loot()._prefabsList[0].item.get());
}

// One way for a draw to come up empty, with the list name that the log line must mention.
struct EmptyCase {
  const char* label;
  json prefabs;
  json counts;
  const char* field;
};

class EmptyLoot : public Loot, public ::testing::WithParamInterface<EmptyCase> {};

TEST_P(EmptyLoot, a_list_with_nothing_to_draw_drops_nothing_with_one_line) {
  load(json::array({dropper(GetParam().prefabs, GetParam().counts)}));
  // Clearing after the load leaves only what the spawns report. Spawning twice then shows that the
  // message is not repeated.
  log.clear();
  loot().SpawnRandom();
  loot().SpawnRandom();
  EXPECT_TRUE(drops().empty());
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains(GetParam().field));
}

// Each list is tried both empty and with a total weight of 0. In the two "_prefabsList" cases the
// count of 2 can be drawn, so it is the item draw that has nothing to choose from.
INSTANTIATE_TEST_SUITE_P(
    Lists, EmptyLoot,
    ::testing::Values(EmptyCase{"no_counts", json::array({item("KoinJatuh", 1)}), json::array(), "_GachaRate"},
                      EmptyCase{"counts_without_weight", json::array({item("KoinJatuh", 1)}),
                                json::array({count(2, 0)}), "_GachaRate"},
                      EmptyCase{"no_items", json::array(), json::array({count(2, 1)}), "_prefabsList"},
                      EmptyCase{"items_without_weight", json::array({item("KoinJatuh", 0)}),
                                json::array({count(2, 1)}), "_prefabsList"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(Loot, an_entry_without_a_template_is_a_chance_of_nothing_and_no_error) {
  // The null entry has a weight of 1, so it can be drawn, unlike the zero-weight lists above.
  // Three draws therefore succeed and produce no clone, which is not an error.
  load(json::array({dropper(json::array({{{"item", nullptr}, {"weight", 1}}}), json::array({count(3, 1)}))}));
  log.clear();
  loot().SpawnRandom();
  EXPECT_TRUE(drops().empty());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(Loot, drop_aktif_switches_its_collider_on_a_while_after_each_enabling) {
  // The local `item` hides the helper function of the same name for the rest of this test.
  json item = {{"name", "Koin"},
               {"components",
                {{{"type", "SphereCollider"}, {"enabled", false}, {"isTrigger", true}},
                 {{"type", "Drop_Aktif"}, {"waktu", 0.5}, {"Col", "Koin"}}}}};
  load(json::array({item}));
  auto* col = object("Koin").getComponent<hantu::Collider>();
  // With `waktu` at 0.5 s, the checks at 0.4 s and 0.6 s sit on either side of the switch.
  seconds(0.4f);
  EXPECT_FALSE(col->enabled());
  seconds(0.2f);
  EXPECT_TRUE(col->enabled());
  object("Koin").setActive(false);
  // The collider is already on from the first round, so it is switched off by hand; otherwise the
  // second round could pass without the delay having run again.
  col->setEnabled(false);
  object("Koin").setActive(true);
  seconds(0.4f);
  EXPECT_FALSE(col->enabled());
  seconds(0.2f);
  EXPECT_TRUE(col->enabled());
}

}  // namespace
