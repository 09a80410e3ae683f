// Scene data configures the render components by these exact names (docs/rendering.md).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/LoadContext.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCameraRig.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace hantu {
namespace {

// One component type by its registered name, with JSON that sets its fields. A field renamed in
// the component must be renamed here and in the scene data too, since an unknown name makes the
// load fail.
struct FieldsCase {
  const char* type;
  const char* json;
};

class RenderFields : public ::testing::TestWithParam<FieldsCase> {};

// Shows that the names and value forms are accepted. Whether values arrive in the component is
// checked for one type further down.
TEST_P(RenderFields, every_documented_field_loads) {
  const TypeInfo* info = Registry::instance().find(GetParam().type);
  // Null means no component is registered under that name; going on would dereference it below.
  ASSERT_NE(info, nullptr) << GetParam().type;
  World world;
  // The cases refer to this object by name, as the target of the camera rig and the bone of the
  // skinned part, so the two must agree.
  SceneObject& o = world.createObject("Thing");
  // Added through the type record, since the test knows the type by name and not as a C++ class.
  Component* c = o.addComponent(*info);
  ASSERT_NE(c, nullptr);
  LoadContext ctx;
  ctx.world = &world;
  ctx.file = "test";
  // Turns the object names in the JSON into objects. It captures the world by reference, so the
  // context must not outlive it.
  ctx.findObject = [&](const std::string& path) { return world.findByPath(path); };
  EXPECT_NO_THROW(loadFields(*info, c, Json::parse(GetParam().json), ctx, {})) << GetParam().type;
}

INSTANTIATE_TEST_SUITE_P(
    Components, RenderFields,
    ::testing::ValuesIn(std::vector<FieldsCase>{
        {"Camera", R"({"fieldOfView": 50, "nearClipPlane": 0.1, "farClipPlane": 500, "orthographic": true,
                       "orthographicSize": 8, "clearFlags": "Sky", "backgroundColor": "#203040", "depth": 1,
                       "cullingMask": 3})"},
        {"FollowCameraRig", R"({"mode": "FirstPerson", "target": "Thing", "camera": null, "horizontalAxis": 10,
                                "verticalAxis": 5, "minVerticalAxis": -20, "maxVerticalAxis": 60, "distance": 4,
                                "targetOffset": [0, 1, 0], "positionDamping": 0.2, "priority": 2})"},
        {"CameraEffects", R"({"shakeAmplitude": 0.2, "shakeFrequency": 30})"},
        {"DamageNumberSpawner", R"({"color": [1, 0, 0], "fontSize": 40, "characterSize": 0.4, "offset": [0, 1, 0],
                                    "riseSpeed": 2, "lifetime": 0.8, "popupTemplate": null})"},
        {"ParticleSystem", R"({"playOnAwake": false, "looping": false, "duration": 2, "emissionRate": 5,
                               "burstCount": 3, "lifetime": 1, "startSpeed": 1, "startSize": 0.2, "endSize": 0,
                               "startColor": [1, 1, 1, 1], "endColor": [1, 1, 1, 0], "direction": [0, 0, 1],
                               "spreadAngle": 10, "gravity": 9.8, "maxParticles": 100})"},
        {"MeshFilter", R"({"mesh": "capsule"})"},
        {"MeshRenderer", R"({"materials": [], "color": [0.5, 0.5, 0.5, 1], "texture": null})"},
        {"SkinnedMeshRenderer", R"({"color": [1, 1, 1], "mesh": "", "parts": [
            {"name": "Head", "mesh": "sphere", "bone": "Thing", "position": [0, 2, 0], "rotation": [0, 90, 0],
             "scale": [0.5, 0.5, 0.5], "materialSlot": -1, "color": [0, 0, 0]}]})"},
        {"SpriteRenderer", R"({"color": [1, 1, 0], "texture": null, "size": 2, "faceCamera": true})"},
        {"TextMesh3D", R"({"text": "Hi", "color": [1, 1, 1], "fontSize": 32, "characterSize": 0.3,
                           "anchor": "UpperLeft", "faceCamera": false, "bold": true})"},
        {"Light", R"({"color": [1, 0.9, 0.8], "intensity": 1.2})"},
        {"RenderSettings", R"({"ambientColor": [0.3, 0.3, 0.3], "fog": true, "fogColor": [0.5, 0.5, 0.5],
                               "fogStart": 10, "fogEnd": 50, "skyTopColor": [0, 0, 1], "skyHorizonColor": [1, 1, 1],
                               "skyBottomColor": [0.2, 0.2, 0.2]})"},
    }));

// Covers three conversions: an enum from its name, an object reference from a path and a plain
// number.
TEST(RenderFieldValues, loaded_values_land_in_the_component) {
  World world;
  SceneObject& o = world.createObject("Rig");
  auto& rig = o.addComponent<FollowCameraRig>();
  LoadContext ctx;
  ctx.world = &world;
  // Needed for "target"; the path "Rig" leads back to the rig's own object.
  ctx.findObject = [&](const std::string& path) { return world.findByPath(path); };
  loadFields(*Registry::instance().find("FollowCameraRig"), &rig,
             Json::parse(R"({"mode": "FirstPerson", "target": "Rig", "horizontalAxis": 33})"), ctx, {});
  // The text "FirstPerson" has become the enum value.
  EXPECT_EQ(rig.mode, RigMode::FirstPerson);
  // A reference to an object by name ends up as that object's transform.
  EXPECT_EQ(rig.target.get(), &o.transform());
  EXPECT_EQ(rig.horizontalAxis, 33);
}

TEST(RenderFieldValues, an_unknown_field_fails_the_load_naming_it) {
  World world;
  auto& cam = world.createObject("Cam").addComponent<Camera>();
  // No object lookup is set up, because this JSON holds no reference to resolve.
  LoadContext ctx;
  ctx.world = &world;
  try {
    // A misspelt or outdated name has to stop the load; ignored, it would leave the field at its
    // default without a sign.
    loadFields(*Registry::instance().find("Camera"), &cam, Json::parse(R"({"fov": 50})"), ctx, {});
    FAIL() << "accepted";
  } catch (const LoadError& e) {
    // The message must contain the offending name so that the author of the data can find it.
    EXPECT_NE(std::string(e.what()).find("fov"), std::string::npos);
  }
}

}  // namespace
}  // namespace hantu
