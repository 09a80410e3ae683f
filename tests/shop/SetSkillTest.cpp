/*
 * Checks how SetSkill turns the stored numbers skill1 to skill3 into the player's three skill
 * slots, a tenth of a second after the scene starts. Slot 1 takes the listed object itself, while
 * slots 2 and 3 take clones placed under T_Kentut and T_Teriak with their own scale and turn.
 * Because of the delay, the tests read a slot or caption, let time pass and read it again. The
 * other cases cover a scene with another name, numbers outside the lists and the captions of the
 * skill buttons.
 */
#include "../game/GameFixture.h"
#include <cmath>

#include "platform/ui/Text.h"
#include "shop/SetSkill.h"
#include "TestSupport.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;

namespace {

json setSkill() {
  // The uneven position makes it visible whether a clone keeps its template's place, as slot 2
  // does, or gets a fixed one, as slot 3 does.
  auto skill = [](const std::string& n) { return json{{"name", n}, {"active", false}, {"position", {0.1, 0.2, 0.3}}}; };
  return json::array({skill("A0"), skill("A1"), skill("B0"), skill("B1"), skill("C0"), skill("C1"),
                      {{"name", "Skill"},
                       {"components",
                        {{{"type", "SetSkill"}, {"Temp_Skill1", {"A0", "A1"}}, {"Temp_Skill2", {"B0", "B1"}}, {"Temp_Skill3", {"C0", "C1"}}}}}}});
}

using hantu::test::expectNear;
// Tolerance of the comparisons below.
constexpr float kNear = 1e-3f;

}  // namespace

class EquippedSkills : public GameFixture {
 protected:
  shop::SetSkill& setter() { return *object("Skill").getComponent<shop::SetSkill>(); }
};

TEST_F(EquippedSkills, the_game_scene_puts_the_stored_skills_into_the_player_slots_after_a_tenth_of_a_second) {
  // skill3 is left unset and so reads as 0, which is why slot 3 below ends up with C0.
  store->setInt("skill1", 1);
  store->setInt("skill2", 1);
  load(setSkill());
  hantu::SceneObject* before = player().Skill2.get();
  // Four frames fall short of the delay and the next three carry it past.
  frames(4);
  EXPECT_EQ(player().Skill2.get(), before) << "not yet";
  frames(3);
  EXPECT_EQ(player().Skill1.get(), &object("A1")) << "slot 1 takes the listed object itself";
  ASSERT_EQ(setter().Skill2.size(), 1u);
  hantu::SceneObject& two = *setter().Skill2[0];
  EXPECT_EQ(player().Skill2.get(), &two);
  EXPECT_NE(&two, &object("B1")) << "slots 2 and 3 get clones";
  EXPECT_EQ(two.name(), "B1");
  EXPECT_EQ(&two.transform().parent()->object(), &player().T_Kentut->object());
  EXPECT_FALSE(two.activeSelf()) << "hidden until the skill runs";
  expectNear(two.transform().localPosition(), {0.1f, 0.2f, 0.3f}, kNear, "slot 2 keeps the template's position");
  expectNear(two.transform().localScale(), Vec3(1, 1, 1) * 0.06011675f, kNear, "slot 2 scale");
  // A quaternion and its negative describe the same turn, so the absolute value of the dot product
  // is compared with 1.
  EXPECT_NEAR(std::abs(dot(two.transform().localRotation(), hantu::Quat::euler(180, 0, 0))), 1, 1e-4) << "slot 2 turn";

  hantu::SceneObject& three = *setter().Skill3.at(0);
  EXPECT_EQ(player().Skill3.get(), &three);
  EXPECT_EQ(three.name(), "C0");
  EXPECT_EQ(&three.transform().parent()->object(), &player().T_Teriak->object());
  expectNear(three.transform().localPosition(), {0.0006f, 0.009f, 0.0061f}, kNear, "slot 3 position");
  expectNear(three.transform().localScale(), Vec3(1, 1, 1) * 0.06011676f, kNear, "slot 3 scale");
  EXPECT_NEAR(std::abs(dot(three.transform().localRotation(), hantu::Quat::euler(-16.574f, -180, 0))), 1, 1e-4) << "slot 3 turn";
  EXPECT_FALSE(three.activeSelf());
}

TEST_F(EquippedSkills, outside_a_scene_named_game_nothing_happens) {
  json scene = playerScene(setSkill());
  // The objects are those of the game scene and only the name differs, so the name alone must keep
  // SetSkill idle.
  scene["name"] = "TokoSkill";
  hantu::SceneLoader::loadDocument(world, scene, "scenes/TokoSkill.json");
  frames(1);
  ASSERT_EQ(world.sceneName(), "TokoSkill");
  hantu::SceneObject* two = player().Skill2.get();
  hantu::SceneObject* one = player().Skill1.get();
  // Five times the delay, enough for a wrongly started change to show.
  seconds(0.5f);
  EXPECT_EQ(player().Skill2.get(), two);
  EXPECT_EQ(player().Skill1.get(), one);
  EXPECT_TRUE(setter().Skill2.empty());
}

TEST_F(EquippedSkills, a_stored_skill_outside_the_list_reads_as_skill_0) {
  // Temp_Skill3 lists two skills, so 0 and 1 are valid. The 5 falls back to C0 and the log names
  // the key.
  store->setInt("skill3", 5);
  load(setSkill());
  seconds(0.2f);
  EXPECT_EQ(setter().Skill3.at(0)->name(), "C0");
  EXPECT_TRUE(log.contains("skill3"));
}

TEST_F(EquippedSkills, a_bought_skill_names_its_button_and_skill_0_keeps_the_characters_caption) {
  store->setInt("skill1", 1);
  store->setInt("skill3", 7);  // outside the list: the character's caption stays
  json scene = setSkill();
  json info = json::array({{{"NamaSkin", "Nol"}}, {{"NamaSkin", "Kembar"}}});
  // setSkill() puts the object with the SetSkill component last, so back() finds it. An object
  // added after it would receive the info lists instead.
  json& setter = scene.back()["components"][0];
  for (const char* field : {"InfoSkill1", "InfoSkill2", "InfoSkill3"}) setter[field] = info;
  load(scene);
  const hantu::Text& one = *object("Canvas/Skill1/Label").getComponent<hantu::Text>();
  EXPECT_EQ(one.text(), "Pocong A") << "the character's caption until the skills are taken";
  seconds(0.2f);
  EXPECT_EQ(one.text(), "Kembar");
  // The table's name for skill 0, Nol, is never shown; the caption that was there stays.
  EXPECT_EQ(object("Canvas/Skill2/Label").getComponent<hantu::Text>()->text(), "Pocong B") << "skill 0";
  EXPECT_EQ(object("Canvas/Skill3/Label").getComponent<hantu::Text>()->text(), "Pocong C") << "a bad number";
}
