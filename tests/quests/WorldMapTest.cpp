/*
 * Tests the world map: panning and zooming its camera, and picking teleport points by tapping
 * their markers. Pointer positions are viewport fractions from 0 to 1, and a frame must run after
 * the pointer changes before the map reacts. A tap looks for a marker under the pointer, centres
 * the camera on a map marker, and for an unlocked point also sets the static IDSelected and shows
 * the destination panel. Centring takes about half a second, so tests wait 0.55 seconds before
 * reading the final position.
 */
#include "QuestFixture.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "presentation/v_OnClickObject.h"
#include "quests/CheckpointManager.h"
#include "quests/MapKameraGerak.h"
#include "quests/Obj_Checkpoint.h"
#include "quests/SistemCameraBesar.h"

using namespace game;
using namespace game::test;
using hantu::Vec2;
using hantu::Vec3;

namespace {

// Serves as the markers' layer number and, shifted to 1 << 9 = 512, as the mask that limits what a
// tap can hit.
constexpr int kMapLayer = 9;

// A teleport point at (x, 0, z) with its map marker above it.
json mapPoint(const std::string& name, float x, float z, const std::string& tag = "TargetMap") {
  // The position is relative to the point, so the marker of a point at (-8, 0, 0) stands at (-8,
  // 10, 0), below the map camera at height 18.5.
  json marker = {{"name", "Penanda"},
                 {"tag", tag},
                 {"layer", kMapLayer},
                 {"position", {0, 10, 0}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 0.2, 2}}}, {{"type", "v_OnClickObject"}}}}};
  return {{"name", name},
          {"position", {x, 0, z}},
          {"components", {{{"type", "Obj_Checkpoint"}}}},
          {"children", json::array({marker})}};
}

class WorldMap : public QuestFixture {
 protected:
  void SetUp() override {
    // Stored before the scene loads so that the points find their saved state when they start.
    // Kunci has no entry and stays locked.
    store->setString("Tp_0", "Tebuka Mas");  // "Buka" sorts first
    // Turned 90 degrees about x, the camera looks straight down: a vertical drag moves it along
    // world z, and BatasY limits z, not height.
    json map = {{"name", "Peta"},
                {"position", {0, 18.5, 0}},
                {"rotation", {90, 0, 0}},
                {"components",
                 {{{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", 20}},
                  {{"type", "MapKameraGerak"},
                   {"cam", "Peta"},
                   {"CamMap", "Peta"},
                   {"BatasX", {30, -30}},
                   {"BatasY", {25, -25}},
                   {"slider", "PetaUI/Zoom"}},
                  {{"type", "SistemCameraBesar"},
                   {"CamUtama", "Peta"},
                   {"TargetLayer", 1 << kMapLayer},
                   {"ObjectMuncul", "PetaUI/Tujuan"}}}}};
    json ui = {{"name", "PetaUI"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Zoom"},
                  {"components",
                   {{{"type", "RectTransform"}},
                    {{"type", "Slider"},
                     {"onValueChanged", {{{"target", "Peta"}, {"component", "MapKameraGerak"}, {"call", "SetCamOrto"}}}}}}}},
                 {{"name", "Tujuan"}, {"active", false}}}}};
    // Lies between the camera and the marker of Buka but not on the marker layer, so a tap on Buka
    // succeeds only if the mask skips it.
    json blocker = {{"name", "Atap"},
                    {"position", {-8, 14, 0}},
                    {"components", {{{"type", "BoxCollider"}, {"size", {4, 0.2, 4}}}}}};
    // The player's follow rigs drive the main camera, which is not the map's.
    json mainCamera = {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", {{{"type", "Camera"}}}}};
    load(json::array({mainCamera, map, ui, mapPoint("Buka", -8, 0), mapPoint("Kunci", 8, 0), mapPoint("Pohon", 0, 8, "Untagged"),
                      {{"name", "Titik"}, {"components", {{{"type", "CheckpointManager"}}}}}, blocker}));
  }
  hantu::Camera& cam() { return *object("Peta").getComponent<hantu::Camera>(); }
  Vec3 camPos() { return object("Peta").transform().position(); }
  // Projects through the camera as it stands now. Ask again after the view has moved, because an
  // earlier result no longer fits.
  Vec2 viewportOf(Vec3 world) {
    Vec3 v = cam().worldToViewportPoint(world);
    return {v.x, v.y};
  }
  void tapAt(Vec2 viewport) {
    input().setPointer(viewport);
    input().tapPointer();
    frames(1);
  }
  void tapWorld(Vec3 p) { tapAt(viewportOf(p)); }
  SistemCameraBesar& taps() { return *object("Peta").getComponent<SistemCameraBesar>(); }
  bool panelShown() { return object("PetaUI/Tujuan").activeSelf(); }
};

TEST_F(WorldMap, the_map_is_open_while_its_camera_is_active) {
  EXPECT_TRUE(MapKameraGerak::MapOpen);
  // No frame runs before the check, so the flag must change as soon as the object is switched off.
  object("Peta").setActive(false);
  EXPECT_FALSE(MapKameraGerak::MapOpen);
}

TEST_F(WorldMap, a_drag_pans_by_the_offset_from_the_press_point_every_frame) {
  input().setPointer({0.45f, 0.3f});  // on no marker
  input().pressPointer();
  frames(1);
  EXPECT_EQ(camPos(), Vec3(0, 18.5f, 0)) << "holding still at the press point does not pan";
  input().setPointer({0.55f, 0.4f});
  frames(1);
  EXPECT_NEAR(camPos().x, -0.1f, 1e-4);
  EXPECT_NEAR(camPos().z, -0.1f, 1e-4);
  frames(4);
  EXPECT_NEAR(camPos().x, -0.5f, 1e-4) << "the view keeps moving while the finger stays away";
  EXPECT_FLOAT_EQ(camPos().y, 18.5f);
  input().releasePointer();
  frames(3);
  EXPECT_NEAR(camPos().x, -0.5f, 1e-4);
}

TEST_F(WorldMap, a_drag_past_a_bound_stops_on_the_bound_at_the_map_height) {
  // Starts at height 30 to show that panning also puts the camera back to 18.5.
  object("Peta").transform().setPosition({28, 30, -24});
  input().setPointer({0.1f, 0.9f});
  input().pressPointer();
  frames(1);
  input().setPointer({0.0f, 0.0f});  // towards +x and +z, by 0.1 and 0.9 a frame
  // x needs 2 / 0.1 = 20 frames to its bound and z needs 49 / 0.9, about 55, so 70 frames hold
  // both against their limits.
  frames(70);
  EXPECT_EQ(camPos(), Vec3(30, 18.5f, 25));
}

TEST_F(WorldMap, a_press_in_the_right_fifth_never_pans) {
  input().setPointer({0.85f, 0.5f});
  input().pressPointer();
  frames(1);
  // The pointer leaves the right fifth while still pressed. Nothing moves, so the place of the
  // press decides and not where the pointer is now.
  input().setPointer({0.3f, 0.1f});
  frames(10);
  EXPECT_EQ(camPos(), Vec3(0, 18.5f, 0));
  EXPECT_FLOAT_EQ(object("Peta").getComponent<MapKameraGerak>()->Max, 1024);
}

TEST_F(WorldMap, the_zoom_slider_sets_the_orthographic_size) {
  auto* zoom = object("PetaUI/Zoom").getComponent<hantu::Slider>();
  // The maximum is raised first so that 12 lies within the slider's range.
  zoom->setMaxValue(40);
  zoom->setValue(12);
  EXPECT_FLOAT_EQ(cam().orthographicSize, 12);
}

TEST_F(WorldMap, a_tap_on_an_unlocked_marker_centres_selects_and_offers_it) {
  // Starts from the other point's number, so the 0 below must come from the tap and not from an
  // earlier value.
  CheckpointManager::IDSelected = 1;
  Vec3 marker = object("Buka/Penanda").transform().position();
  tapWorld(marker);
  EXPECT_EQ(CheckpointManager::IDSelected, 0);
  EXPECT_TRUE(taps().KetemuObject);
  EXPECT_TRUE(panelShown());
  EXPECT_TRUE(log.contains("Tp Terbuka"));
  EXPECT_GT(object("Buka/Penanda").transform().localScale().x, 4) << "the marker pops to five times its size";
  seconds(0.55f);
  EXPECT_NEAR(camPos().x, -8, 1e-3);
  EXPECT_NEAR(camPos().z, 0, 1e-3);
  EXPECT_FLOAT_EQ(object("Buka/Penanda").transform().localScale().x, 1);
}

TEST_F(WorldMap, a_tap_on_empty_map_hides_the_panel_a_tenth_later_and_keeps_the_selection) {
  tapWorld(object("Buka/Penanda").transform().position());
  // The panel is still up one frame after the empty tap; hiding it is delayed, so the check for it
  // comes six frames later.
  tapAt({0.9f, 0.1f});
  EXPECT_TRUE(panelShown());
  frames(6);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(taps().KetemuObject);
  EXPECT_EQ(CheckpointManager::IDSelected, 0);
}

TEST_F(WorldMap, a_locked_marker_is_centred_but_keeps_the_earlier_selection_and_panel) {
  tapWorld(object("Buka/Penanda").transform().position());
  // The camera is already gliding towards Buka, so the tap point is worked out from its present
  // position. The later x of 8 shows that the second centring replaced the first.
  tapWorld(object("Kunci/Penanda").transform().position());
  EXPECT_TRUE(log.contains("Tp Belum Terbuka"));
  EXPECT_EQ(CheckpointManager::IDSelected, 0);
  EXPECT_TRUE(panelShown());
  seconds(0.55f);
  EXPECT_NEAR(camPos().x, 8, 1e-3);
}

// This marker is on the tappable layer, so the tap does find it and logs its name; the tag check
// then stops the rest.
TEST_F(WorldMap, a_marker_without_the_map_tag_does_nothing_but_log) {
  tapWorld(object("Pohon/Penanda").transform().position());
  EXPECT_TRUE(log.contains("Penanda"));
  EXPECT_FALSE(panelShown());
  // Long enough for a centring move to finish, so an unchanged position means that none was
  // started.
  seconds(0.55f);
  EXPECT_EQ(camPos(), Vec3(0, 18.5f, 0));
}

}  // namespace
