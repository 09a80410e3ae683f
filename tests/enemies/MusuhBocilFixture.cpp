/*
 * Builds the small scene that the kid tests run in and gives them the means to act on it.
 * `loadKid` writes the animator, sound and template assets, lays the test's own fields over the
 * defaults, puts the body and the kid together as one object or as parent and child, then loads
 * the scene and keeps a pointer to the kid. The other helpers that touch the scene work through
 * that pointer or the prop "Kagetan", so `loadKid` has to come first. Contacts are made by moving
 * the prop and take effect once the test advances physics.
 */
#include "MusuhBocilFixture.h"

#include "TestSupport.h"
#include "platform/anim/Animator.h"

namespace game::test {
namespace {

// One state for each animation group in `defaults`, so the state name tells which group was
// played. G0 is also the default state, so seeing it does not by itself prove that group 0 was
// called.
json animator() {
  json states = json::array();
  for (int i = 0; i < 12; ++i) states.push_back({{"name", hantu::test::numbered("G", i)}, {"length", 1}, {"loop", true}});
  states.push_back({{"name", "Stunned"}, {"length", 1}});
  return {{"defaultState", "G0"}, {"states", states}};
}

json label(const std::string& n) {
  return {{"name", n}, {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Text"}}})}};
}

// Starts inactive so that a test can see it being shown. The paths in the component must match the
// names of the children below.
json barObject() {
  return {{"name", "Bar"},
          {"active", false},
          {"components",
           json::array({{{"type", "Canvas"}},
                        {{"type", "SIstemInfoDarah"}, {"TeksNama", "Bar/Nama"}, {"TeksDarah", "Bar/Darah"}, {"GambarDarah", "Bar/Isi"}}})},
          {"children",
           json::array({label("Nama"), label("Darah"),
                        {{"name", "Isi"}, {"components", json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}})}}})}};
}

// Kinematic and without gravity, so it stays exactly where a test puts it; as a trigger it reports
// contacts without pushing the kid.
json tagged(const std::string& name, const std::string& tag) {
  return {{"name", name},
          {"tag", tag},
          {"position", {50, 1, 50}},
          {"components",
           json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"isKinematic", true}},
                        {{"type", "SphereCollider"}, {"radius", 0.3}, {"isTrigger", true}}})}};
}

}  // namespace

// Group i holds the single name G followed by i, which ties a group id to what `playing` returns.
// The sensor and launch point are left out because their paths depend on the layout, and `loadKid`
// adds them.
json MusuhBocilFixture::defaults() {
  json anims = json::array(), sounds = json::array();
  for (int i = 0; i < 12; ++i) anims.push_back({{"Nama", {hantu::test::numbered("G", i)}}});
  for (int i = 0; i < 6; ++i) sounds.push_back({{"Nama", {"sounds/b" + std::to_string(i) + ".wav"}}});
  return {{"type", "MusuhBocil"},
          {"NamaAnimasi", anims},
          {"SuaraAnimasi", sounds},
          {"Darah", 100},
          {"JarakLariJauh", 8},
          {"ObjLempar", {{{"template", "Sandal"}}}},
          {"Object", {{{"Nama", {"Budi"}}, {"InfoObject", "Bar"}}}}};
}

void MusuhBocilFixture::loadKid(const json& fields, const json& extra, bool parent) {
  writeAsset("animators/Bocil.json", animator().dump());
  for (int i = 0; i < 6; ++i) writeSound("sounds/b" + std::to_string(i) + ".wav", 0.2f + 0.1f * static_cast<float>(i));
  writeAsset("templates/Sandal.json",
             json({{"name", "Sandal"},
                   {"tag", "Sandal"},
                   {"components", json::array({{{"type", "Rigidbody"}, {"useGravity", false}},
                                               {{"type", "SphereCollider"}, {"radius", 0.1}}})}})
                 .dump());
  // With a parent, the kid sits one level down, so its sensor, its launch point and the final
  // lookup all need the longer path.
  const std::string kidPath = parent ? "Bocil/Anak" : "Bocil";
  json mb = defaults();
  mb["sensor"] = kidPath + "/Sensor";
  mb["TmptLempar"] = {kidPath + "/Tangan"};
  if (parent) mb["AdaParent"] = true;
  // Runs last, so a test's value wins over the defaults and the paths set above. A key is replaced
  // whole, not merged: an empty `NamaAnimasi` removes all the groups, and a null `sensor` leaves
  // the kid without one.
  for (auto it = fields.begin(); it != fields.end(); ++it) mb[it.key()] = it.value();

  // Frozen rotation and `updateRotation` off keep physics and the agent from turning the body, so
  // a kid that faces south keeps facing that way unless its own code turns it.
  json bodyParts = json::array({{{"type", "Rigidbody"}, {"useGravity", false}, {"freezeRotationX", true},
                                 {"freezeRotationY", true}, {"freezeRotationZ", true}},
                                {{"type", "NavAgent"}, {"speed", 3}, {"updateRotation", false}}});
  json kidParts = json::array({{{"type", "SphereCollider"}, {"radius", 1}, {"isTrigger", true}},
                               {{"type", "Animator"}, {"controller", "animators/Bocil.json"}},
                               {{"type", "AudioSource"}, {"playOnAwake", false}},
                               mb});
  json kidChildren = json::array(
      {{{"name", "Tanda"}, {"position", {0, 2, 0}}, {"components", json::array({{{"type", "InfoKaget"}}})}},
       {{"name", "Sensor"},
        {"components", json::array({{{"type", "VolumeSensor"}, {"sensorRange", 30}, {"detectTags", {"Player"}}}})}},
       {{"name", "Tangan"}, {"position", {0, 1, 0.5}}}});
  // Turned by 180 degrees, the kid looks toward negative z, where the player stands; being pushed
  // backwards therefore means positive z.
  json bocil = {{"name", "Bocil"}, {"tag", "Musuh"}, {"position", {0, 0, 10}}, {"rotation", {0, 180, 0}}};
  if (parent) {
    bocil["components"] = bodyParts;
    bocil["children"] = json::array({{{"name", "Anak"}, {"tag", "Musuh"}, {"components", kidParts}, {"children", kidChildren}}});
  } else {
    // Without a parent, the kid's components join those of the body on one object.
    for (const json& p : kidParts) bodyParts.push_back(p);
    bocil["components"] = bodyParts;
    bocil["children"] = kidChildren;
  }
  json objects = json::array(
      {{{"name", "Lantai"}, {"components", json::array({{{"type", "NavGeometry"}, {"shape", "Plane"}, {"size", {100, 0, 100}}}})}},
       barObject(), tagged("Kagetan", "Kaget"), bocil});
  for (const json& e : extra) objects.push_back(e);
  load(objects);
  // A plain pointer that does not notice the kid's removal. Tests that destroy the kid hold a
  // `Ref` to the body for the checks afterwards.
  kid_ = object(kidPath).getComponent<MusuhBocil>();
}

std::string MusuhBocilFixture::playing() {
  return kid_->object().getComponent<hantu::Animator>()->currentStateName();
}

void MusuhBocilFixture::touch(const std::string& tag) {
  hantu::SceneObject& o = object("Kagetan");
  // The tag is set before the move, so the contact already carries it. Half a unit above the kid's
  // position is well inside its trigger radius of 1.
  o.setTag(tag);
  o.transform().setPosition(kidPosition() + hantu::Vec3{0, 0.5f, 0});
}

int MusuhBocilFixture::logged(const std::string& fragment) const {
  int n = 0;
  // Adds one for each line that holds the fragment, even if the fragment occurs twice in that
  // line.
  for (const auto& line : log.lines()) n += line.text.find(fragment) != std::string::npos;
  return n;
}

// Returns the prop to its starting place, out of reach of the kid, so that a later `touch` is a
// new entry.
void MusuhBocilFixture::untouch() { object("Kagetan").transform().setPosition({50, 1, 50}); }

}  // namespace game::test
