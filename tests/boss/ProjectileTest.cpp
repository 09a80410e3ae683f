// Named projectiles and animation-timed hooks, on real physics and a real animator clip.
#include "boss/En_Bullet_Spawner.h"
#include "boss/L_Animation_Event.h"
#include "game/GameFixture.h"
#include "platform/physics/Rigidbody.h"

using namespace game;
using namespace game::test;
using hantu::Vec3;
using nlohmann::json;

namespace {

// Checks a spawner that clones template shots by name and pushes them with a force, and a
// component that raises start and end hooks for a named animation. In the first half, shot() makes
// the templates, load() builds the scene and links each entry to its template, and clonesOf()
// finds what a spawn left among the world's roots. In the second half, SetUp() hangs recorders on
// each entry's two events, so the tests read the hooks' order from raised. Time passes through
// frames() and seconds(), so a check right after a call sees its immediate effect alone.
constexpr float kStep = 0.02f;  // one physics step per frame

// The spawner faces +x (turned 90° about up); its spawn point sits off to one side.
json spawner(const json& bullets) {
  // The spawner's 90° turn carries Mulut from local (0, 1, 1) to world (1, 3, 20), and the child's
  // own -90° cancels that turn. The point thus faces +z while the spawner faces +x, so a clone
  // that took the wrong rotation shows.
  return {{"name", "Spawner"},
          {"position", {0, 2, 20}},
          {"rotation", {0, 90, 0}},
          {"components", json::array({{{"type", "En_Bullet_Spawner"}, {"_Bullet", bullets}}})},
          {"children", json::array({{{"name", "Mulut"}, {"position", {0, 1, 1}}, {"rotation", {0, -90, 0}}}})}};
}

json entry(const std::string& name, float speed, float height) {
  return {{"NamaBullet", name}, {"PosisiSpawn", "Spawner/Mulut"}, {"BulletSPD", speed}, {"BulletTinggi", height}};
}

}  // namespace

class BulletSpawner : public GameFixture {
 protected:
  // A template shot: a floating sphere with the given mass, or no body at all.
  hantu::SceneObject& shot(const std::string& name, float mass, bool body = true) {
    // The template is detached and marked so that clonesOf() finds clones alone:
    // a_name_no_entry_has_launches_nothing expects no root called Bola although its template
    // exists.
    hantu::SceneObject& s = world.createDetached(name);
    if (body) {
      auto& rb = s.addComponent<hantu::Rigidbody>();
      rb.mass = mass;
      rb.useGravity = false;
    }
    world.markTemplate(s);
    return s;
  }

  En_Bullet_Spawner& load(const json& bullets, std::vector<hantu::SceneObject*> templates) {
    GameFixture::load(json::array({spawner(bullets)}));
    auto* sp = object("Spawner").getComponent<En_Bullet_Spawner>();
    // Templates pair with entries by index, so the list needs the order of bullets and must not be
    // longer. They are set by pointer after the scene is loaded, as the JSON carries no ObjBullet.
    for (size_t i = 0; i < templates.size(); ++i) sp->_Bullet[i].ObjBullet = templates[i];
    log.clear();  // the player scene's own lines
    return *sp;
  }

  std::vector<hantu::SceneObject*> clonesOf(const std::string& name) {
    std::vector<hantu::SceneObject*> out;
    for (hantu::SceneObject* r : world.roots())
      if (r->name() == name) out.push_back(r);
    return out;
  }
};

struct LaunchCase {
  const char* name;
  float speed, height, mass;
  Vec3 velocity;  // after the first physics step: force / mass * step, along the spawner's axes
};

class LaunchSpeeds : public BulletSpawner, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchSpeeds, are_continuous_forces_along_the_spawners_forward_and_up) {
  const LaunchCase& c = GetParam();
  En_Bullet_Spawner& sp = load(json::array({entry("Api", c.speed, c.height)}), {&shot("Bola", c.mass)});
  sp.v_SpawnBullet("Api");
  ASSERT_EQ(clonesOf("Bola").size(), 1u);
  hantu::SceneObject& b = *clonesOf("Bola")[0];
  EXPECT_NEAR(b.transform().position().x, object("Spawner/Mulut").transform().position().x, 1e-4f);
  EXPECT_NEAR(b.transform().position().z, object("Spawner/Mulut").transform().position().z, 1e-4f);
  EXPECT_NEAR(b.transform().eulerAngles().y, 90, 1e-3f) << "turned as the spawner, not as its spawn point";
  frames(1, kStep);
  Vec3 v = b.getComponent<hantu::Rigidbody>()->velocity();
  EXPECT_NEAR(v.x, c.velocity.x, 1e-3f);
  EXPECT_NEAR(v.y, c.velocity.y, 1e-3f);
  EXPECT_NEAR(v.z, c.velocity.z, 1e-3f);
}

// 500 / 1 * 0.02 gives 10 along the spawner's forward, world +x, and 250 / 1 * 0.02 gives 5 up;
// mass 2 halves both. An impulse would give 500 at once, so the step length in the result is what
// tells a continuous force apart.
INSTANTIATE_TEST_SUITE_P(Cases, LaunchSpeeds,
                         ::testing::Values(LaunchCase{"forward_and_up", 500, 250, 1, {10, 5, 0}},
                                           LaunchCase{"heavier_is_slower", 500, 250, 2, {5, 2.5f, 0}},
                                           LaunchCase{"no_force_rests", 0, 0, 1, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletSpawner, every_entry_with_the_name_launches_and_each_is_removed_5_s_later) {
  En_Bullet_Spawner& sp = load(json::array({entry("Api", 100, 0), entry("Batu", 100, 0), entry("Api", 0, 0)}),
                               {&shot("Bola", 1), &shot("Batu", 1), &shot("Bola2", 1)});
  sp.v_SpawnBullet("Api");
  EXPECT_EQ(clonesOf("Bola").size(), 1u);
  EXPECT_EQ(clonesOf("Bola2").size(), 1u);
  EXPECT_TRUE(clonesOf("Batu").empty());
  // A Ref turns false once its object is gone, so it can be tested after the removal, where a
  // plain pointer would dangle.
  hantu::Ref<hantu::SceneObject> first(clonesOf("Bola")[0]);
  frames(249, kStep);  // 4.98 s
  EXPECT_TRUE(first) << "still flying";
  // 251 steps make 5.02 s. One step fewer would land on 5.00 s, where rounding in the summed time
  // could decide the result.
  frames(2, kStep);
  EXPECT_FALSE(first);
  EXPECT_TRUE(clonesOf("Bola2").empty());
}

TEST_F(BulletSpawner, a_name_no_entry_has_launches_nothing) {
  En_Bullet_Spawner& sp = load(json::array({entry("Api", 100, 0)}), {&shot("Bola", 1)});
  // Names compare exactly, so a small first letter makes another name.
  sp.v_SpawnBullet("api");
  EXPECT_TRUE(clonesOf("Bola").empty());
  EXPECT_EQ(log.count(hantu::LogKind::DesignerError), 0);
}

TEST_F(BulletSpawner, launches_from_a_given_point_instead_of_the_spawn_point) {
  En_Bullet_Spawner& sp = load(json::array({entry("Api", 0, 0)}), {&shot("Bola", 1)});
  sp.v_SpawnBullet("Api", Vec3{3, 4, 5});
  ASSERT_EQ(clonesOf("Bola").size(), 1u);
  // No frame has run, so nothing has moved the clone and exact equality holds.
  EXPECT_EQ(clonesOf("Bola")[0]->transform().position(), Vec3(3, 4, 5));
}

TEST_F(BulletSpawner, a_template_without_a_body_is_cloned_unpushed_removed_and_logged_once) {
  En_Bullet_Spawner& sp = load(json::array({entry("Api", 500, 0)}), {&shot("Asap", 1, false)});
  sp.v_SpawnBullet("Api");
  ASSERT_EQ(clonesOf("Asap").size(), 1u);
  hantu::Ref<hantu::SceneObject> smoke(clonesOf("Asap")[0]);
  EXPECT_EQ(log.count(hantu::LogKind::DesignerError), 1);
  EXPECT_TRUE(log.contains("has no rigid body"));
  frames(251, kStep);
  EXPECT_FALSE(smoke);
}

// Animation events -----------------------------------------------------------------------------

class AnimationHooks : public GameFixture {
 protected:
  void SetUp() override {
    load(json::array({{{"name", "Boss"},
                       {"components",
                        json::array({{{"type", "L_Animation_Event"},
                                      {"_Animasi",
                                       json::array({hooked("Sayap", "Kiri", false, 0), hooked("Sayap", "Kanan", true, 1),
                                                    hooked("Ekor", "Ekor", true, 0)})}}})}},
                      {{"name", "Tanda"}, {"components", json::array({{{"type", "L_Animation_Event"}}})}}}));
    events = object("Boss").getComponent<L_Animation_Event>();
    // By reference, so the listeners land on the component's own entries. The name is copied into
    // each lambda, which outlives this loop.
    for (auto& e : events->_Animasi) {
      std::string n = e.NamaFungsi;
      e.Eventnya.addListener([this, n] { raised.push_back(n + " mulai"); });
      e.EventEnd.addListener([this, n] { raised.push_back(n + " selesai"); });
    }
  }

  static json hooked(const std::string& name, const std::string&, bool autoEnd, float timer) {
    return {{"NamaFungsi", name}, {"IsAutoEndEvent", autoEnd}, {"TimerAktif", timer}};
  }

  L_Animation_Event* events = nullptr;
  std::vector<std::string> raised;
};

TEST_F(AnimationHooks, every_entry_with_the_name_raises_in_table_order_and_only_auto_ends_end) {
  events->_PlayAnimasi("Sayap");
  EXPECT_EQ(raised, (std::vector<std::string>{"Sayap mulai", "Sayap mulai"}));
  // 0.9 s is short of the second entry's 1 s timer and 1.1 s is past it, so the end is seen to
  // come between the two.
  seconds(0.9f);
  EXPECT_EQ(raised.size(), 2u);
  seconds(0.2f);
  EXPECT_EQ(raised, (std::vector<std::string>{"Sayap mulai", "Sayap mulai", "Sayap selesai"}))
      << "the entry without an end hook never ends";
}

TEST_F(AnimationHooks, a_timer_of_0_ends_on_the_next_frame_and_each_play_ends_on_its_own) {
  events->_PlayAnimasi("Ekor");
  events->_PlayAnimasi("Ekor");
  EXPECT_EQ(raised.size(), 2u);
  frames(1);
  EXPECT_EQ(raised, (std::vector<std::string>{"Ekor mulai", "Ekor mulai", "Ekor selesai", "Ekor selesai"}));
}

TEST_F(AnimationHooks, end_timers_die_with_the_objects_deactivation_or_the_components_destruction) {
  events->_PlayAnimasi("Sayap");
  object("Boss").setActive(false);
  seconds(1.5f);
  // Being active again for longer than the 1 s timer shows that the end was cancelled, not paused.
  object("Boss").setActive(true);
  seconds(1.5f);
  EXPECT_EQ(raised.size(), 2u) << "deactivated: no end";

  events->_PlayAnimasi("Sayap");
  // Only the component goes, and events dangles from here on, so the test reads nothing but
  // raised. The count of 4 is two starts from each of the two plays.
  world.destroy(*events);
  seconds(1.5f);
  EXPECT_EQ(raised.size(), 4u) << "destroyed: no end";
}

TEST_F(AnimationHooks, a_name_no_entry_has_raises_nothing) {
  events->_PlayAnimasi("sayap");
  seconds(1.5f);
  EXPECT_TRUE(raised.empty());
}
