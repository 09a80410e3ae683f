// Spawn areas: full at start, one refill per interval while below the cap, each living record
// holding its own point, and recounts half a second after each defeat.
#include <set>

#include "TestSupport.h"
#include "game/GameFixture.h"
#include "enemies/SistemSpawnArea.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

json point(const std::string& name, Vec3 at) { return {{"name", name}, {"position", {at.x, at.y, at.z}}}; }

const Vec3 kPoints[] = {{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {0, 0, -10}};

class SpawnArea : public GameFixture {
 protected:
  void SetUp() override {
    // A bare enemy with a hat: the hat is what a removal of only a child would take.
    writeAsset("templates/UjiBocil.json",
               json({{"name", "UjiBocil"}, {"tag", "Musuh"}, {"children", {{{"name", "Topi"}}}}}).dump());
  }

  // An area of `points` spawn points (children of the area, so paths are "Area/T0"...).
  void area(int points, int cap, float interval, const json& extra = json::array()) {
    json children = json::array();
    json paths = json::array();
    for (int i = 0; i < points; ++i) {
      children.push_back(point(hantu::test::numbered("T", i), kPoints[i]));
      paths.push_back("Area/T" + std::to_string(i));
    }
    json objects = json::array({{{"name", "Induk"}, {"position", {0, 0, 0}}},
                                {{"name", "Area"},
                                 {"position", {0, 0, 0}},
                                 {"rotation", {0, 90, 0}},
                                 {"children", children},
                                 {"components",
                                  {{{"type", "SistemSpawnArea"},
                                    {"BatasMusuh", cap},
                                    {"WaktuMuncul", interval},
                                    {"LokasiUtama", "Induk"},
                                    {"Musuh", {{{"template", "UjiBocil"}}}},
                                    {"TempatSpawnMusuh", paths}}}}}});
    for (const json& e : extra) objects.push_back(e);
    load(objects);
  }
  SistemSpawnArea& spawner() { return *object("Area").getComponent<SistemSpawnArea>(); }
  std::vector<hantu::SceneObject*> kids() { return world.findAllWithTag("Musuh"); }
  Vec3 pointAt(int id) { return object("Area/T" + std::to_string(id)).transform().position(); }
  std::set<int> heldPoints() {
    std::set<int> held;
    for (const DataMusuh& d : spawner()._DataMusuh) held.insert(d.IDMusuh);
    return held;
  }
  // Destroys the enemy at spawn point `id` and asks the area to recount, as a defeat does.
  void defeat(int id) {
    for (const DataMusuh& d : spawner()._DataMusuh)
      if (d.IDMusuh == id && d.Musuh) world.destroy(*d.Musuh);
    spawner().CheckNull();
  }
};

}  // namespace

TEST_F(SpawnArea, fills_every_point_before_the_first_frame_placed_under_its_parent_with_the_areas_rotation) {
  area(3, 3, 5);
  ASSERT_EQ(kids().size(), 3u);
  EXPECT_EQ(heldPoints(), (std::set<int>{0, 1, 2}));
  for (const DataMusuh& d : spawner()._DataMusuh) {
    ASSERT_TRUE(d.Musuh);
    EXPECT_EQ(d.Musuh->transform().parent(), &object("Induk").transform());
    EXPECT_NEAR(distance(d.Musuh->transform().position(), pointAt(d.IDMusuh)), 0, 1e-4f);
    EXPECT_NEAR(d.Musuh->transform().rotation().eulerAngles().y, 90, 1e-3f);
  }
  EXPECT_EQ(spawner().s, 0);
}

TEST_F(SpawnArea, the_parents_placement_moves_a_clone_as_its_local_values) {
  area(1, 1, 5);
  // A second area whose parent sits away from the origin: the spawn point's world position
  // becomes the clone's local one.
  hantu::SceneObject& parent = world.createObject("Jauh");
  parent.transform().setPosition({100, 0, 0});
  SistemSpawnArea& other = world.createObject("Area2").addComponent<SistemSpawnArea>();
  other.BatasMusuh = 1;
  other.LokasiUtama = parent.transform();
  other.Musuh = spawner().Musuh;
  other.TempatSpawnMusuh = spawner().TempatSpawnMusuh;
  frames(1);
  ASSERT_EQ(other._DataMusuh.size(), 1u);
  hantu::Transform& kid = other._DataMusuh[0].Musuh->transform();
  EXPECT_NEAR(distance(kid.localPosition(), pointAt(0)), 0, 1e-4f);
  EXPECT_NEAR(distance(kid.position(), pointAt(0) + Vec3{100, 0, 0}), 0, 1e-4f);
}

TEST_F(SpawnArea, after_a_defeat_and_its_recount_the_next_enemy_takes_the_freed_point) {
  area(3, 3, 1);
  defeat(1);
  frames(2);
  EXPECT_EQ(spawner()._DataMusuh.size(), 3u) << "the record counts until the recount";
  seconds(0.5f);
  EXPECT_EQ(heldPoints(), (std::set<int>{0, 2}));
  seconds(1.05f);
  EXPECT_EQ(heldPoints(), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(kids().size(), 3u);
  EXPECT_EQ(spawner().Rand, 1);
}

TEST_F(SpawnArea, refills_about_the_interval_plus_half_a_second_after_a_defeat) {
  area(3, 3, 5);
  defeat(0);
  seconds(5.4f);
  EXPECT_EQ(spawner()._DataMusuh.size(), 2u);
  seconds(0.2f);
  EXPECT_EQ(spawner()._DataMusuh.size(), 3u);
  EXPECT_EQ(spawner().s, 0) << "full again, with the timer reset by the spawn";
  seconds(10);
  EXPECT_EQ(kids().size(), 3u) << "a full area spawns no more";
}

TEST_F(SpawnArea, a_record_stays_while_only_a_child_of_its_clone_is_gone_or_no_recount_was_asked) {
  area(2, 2, 0.5f);
  // Only the hat of the first enemy goes; the second vanishes without a recount (a fled kid).
  hantu::SceneObject* first = spawner()._DataMusuh[0].Musuh.get();
  hantu::SceneObject* second = spawner()._DataMusuh[1].Musuh.get();
  world.destroy(first->transform().child(0).object());
  world.destroy(*second);
  seconds(3);
  EXPECT_EQ(spawner()._DataMusuh.size(), 2u) << "no recount: the fled one still counts";
  spawner().CheckNull();
  seconds(0.55f);
  ASSERT_EQ(spawner()._DataMusuh.size(), 1u);
  EXPECT_EQ(spawner()._DataMusuh[0].Musuh.get(), first) << "a clone that lost only a child keeps its record";
}

TEST_F(SpawnArea, two_defeats_within_half_a_second_remove_each_gone_record_once_and_no_living_one) {
  area(4, 4, 100);
  defeat(0);
  seconds(0.3f);
  defeat(3);
  seconds(0.25f);
  // The first recount found both gone; the second must not remove what is left.
  EXPECT_EQ(heldPoints(), (std::set<int>{1, 2}));
  seconds(0.3f);
  EXPECT_EQ(heldPoints(), (std::set<int>{1, 2}));
  for (const DataMusuh& d : spawner()._DataMusuh) EXPECT_TRUE(d.Musuh);
  EXPECT_TRUE(spawner().SaveDelete.empty());
}

TEST_F(SpawnArea, a_cap_above_its_points_fills_the_points_then_skips_with_one_line_naming_the_area) {
  area(2, 3, 0.1f);
  EXPECT_EQ(heldPoints(), (std::set<int>{0, 1}));
  seconds(2);
  EXPECT_EQ(kids().size(), 2u);
  int lines = 0;
  for (const auto& line : log.lines()) lines += line.text.find("Area:SistemSpawnArea") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_TRUE(log.contains("no free spawn point"));
  // A point freed later is taken again at the next interval.
  defeat(0);
  seconds(0.65f);
  EXPECT_EQ(heldPoints(), (std::set<int>{0, 1}));
}

TEST_F(SpawnArea, free_points_are_drawn_uniformly) {
  // Cap 1 over four points: each refill draws among all four.
  area(4, 1, 0);
  std::set<int> seen;
  for (int round = 0; round < 40; ++round) {
    seen.insert(spawner()._DataMusuh[0].IDMusuh);
    defeat(spawner()._DataMusuh[0].IDMusuh);
    seconds(0.55f);
  }
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}
