/*
 * Checks how colliders and rigid bodies turn down bad settings, first through their static check
 * functions and then through objects in a scene. The table-driven part runs each check without a
 * world: no message means accepted, and otherwise the message has to quote the offending field.
 * The fixture tests make similar mistakes on scene objects and look at the log, at whether the
 * collider got into the world, and at raycasts. Those that read the log open their LogCapture
 * after the setup and just before the step that should report.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

struct ShapeCase {
  const char* name;
  // Wrapped in a function so the check runs inside the test body, not while the table is being
  // built.
  std::function<std::optional<std::string>()> check;
  const char* fieldInMessage;  // nullptr: accepted
};

// Accepted rows sit near limits: capsule_ok is lower (0.2) than its diameter (1.0), and direction
// 2 passes where 3 fails. With three vertices the valid indices are 0 to 2, so in {0, 1, 3} the
// message must point at slot 2 of the index list.
const ShapeCase kShapeCases[] = {
    {"box_ok", [] { return BoxCollider::checkShape({0, 1, 0}, {1, 2, 3}); }, nullptr},
    {"box_zero_axis", [] { return BoxCollider::checkShape({}, {1, 0, 1}); }, "size"},
    {"box_negative_axis", [] { return BoxCollider::checkShape({}, {1, 1, -2}); }, "size"},
    {"box_nan_size", [] { return BoxCollider::checkShape({}, {NAN, 1, 1}); }, "size"},
    {"box_infinite_centre", [] { return BoxCollider::checkShape({INFINITY, 0, 0}, {1, 1, 1}); }, "center"},
    {"sphere_ok", [] { return SphereCollider::checkShape({}, 0.1f); }, nullptr},
    {"sphere_zero_radius", [] { return SphereCollider::checkShape({}, 0); }, "radius"},
    {"sphere_nan_radius", [] { return SphereCollider::checkShape({}, NAN); }, "radius"},
    {"capsule_ok", [] { return CapsuleCollider::checkShape({}, 0.5f, 0.2f, 2); }, nullptr},
    {"capsule_negative_height", [] { return CapsuleCollider::checkShape({}, 0.5f, -1, 1); }, "height"},
    {"capsule_bad_axis", [] { return CapsuleCollider::checkShape({}, 0.5f, 2, 3); }, "direction"},
    {"capsule_infinite_radius", [] { return CapsuleCollider::checkShape({}, INFINITY, 2, 1); }, "radius"},
    {"mesh_ok", [] { return MeshCollider::checkShape({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}); }, nullptr},
    {"mesh_no_triangles", [] { return MeshCollider::checkShape({{0, 0, 0}}, {}); }, "triangles"},
    {"mesh_partial_triangle", [] { return MeshCollider::checkShape({{0, 0, 0}, {1, 0, 0}}, {0, 1}); }, "triangles"},
    {"mesh_index_out_of_range", [] { return MeshCollider::checkShape({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}); },
     "triangles[2]"},
    {"mesh_nan_vertex", [] { return MeshCollider::checkShape({{0, 0, 0}, {1, NAN, 0}, {0, 0, 1}}, {0, 1, 2}); },
     "vertices[1]"},
    {"body_ok", [] { return Rigidbody::checkSettings(2, 0, 0.05f); }, nullptr},
    {"body_zero_mass", [] { return Rigidbody::checkSettings(0, 0, 0); }, "mass"},
    {"body_negative_drag", [] { return Rigidbody::checkSettings(1, -1, 0); }, "drag"},
    {"body_nan_angular_drag", [] { return Rigidbody::checkSettings(1, 0, NAN); }, "angularDrag"},
};

class ShapeCheckTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeCheckTest, names_the_bad_field_or_accepts) {
  const ShapeCase& c = GetParam();
  std::optional<std::string> problem = c.check();
  if (!c.fieldInMessage) {
    // The streamed text is evaluated only when the expectation fails, which is just when there is
    // a message to dereference.
    EXPECT_FALSE(problem) << *problem;
    return;
  }
  ASSERT_TRUE(problem);
  // The quotes are part of the match, so a message about 'triangles[2]' would not satisfy a row
  // that expects 'triangles'.
  EXPECT_NE(problem->find(std::string("'") + c.fieldInMessage + "'"), std::string::npos) << *problem;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeCheckTest, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, degenerate_shape_in_scene_data_is_refused_with_one_designer_error) {
  // Built detached so the bad size is already in place when addToScene has the collider checked.
  SceneObject& o = world.createDetached("Crate");
  auto& b = o.addComponent<BoxCollider>();
  b.size = {1, 0, 1};
  LogCapture log;
  world.addToScene(o);
  EXPECT_EQ(log.count(LogKind::DesignerError), 1);
  EXPECT_TRUE(log.contains("Crate:BoxCollider"));
  EXPECT_TRUE(log.contains("'size'"));
  EXPECT_TRUE(b.isRefused());
  EXPECT_FALSE(b.isInWorld());
  // The ray runs straight down through the object's position, so a hit would mean that some shape
  // was left behind.
  EXPECT_FALSE(physics().raycast({0, 5, 0}, Vec3::down()));
}

TEST_F(PhysicsTest, zero_object_scale_is_a_degenerate_shape) {
  SceneObject& o = world.createDetached("Flat");
  // The sphere keeps its default radius; the zero y scale alone has to cause the refusal.
  o.transform().setLocalScale({1, 0, 1});
  o.addComponent<SphereCollider>();
  LogCapture log;
  world.addToScene(o);
  EXPECT_EQ(log.count(LogKind::DesignerError), 1);
  EXPECT_TRUE(log.contains("scale"));
}

TEST_F(PhysicsTest, fixing_a_refused_shape_and_refreshing_brings_it_in) {
  SceneObject& o = box("Crate", {0, 0, 0});
  auto& b = *o.getComponent<BoxCollider>();
  LogCapture log;
  b.setSize({0, 0, 0});
  EXPECT_FALSE(b.isInWorld());
  EXPECT_EQ(log.count(LogKind::DesignerError), 1);
  // The setter takes effect at once, with no refresh() call. The box is centred on y 0 and 2 high,
  // so the ray should meet its top at y = 1.
  b.setSize({2, 2, 2});
  EXPECT_TRUE(b.isInWorld());
  auto hit = physics().raycast({0, 5, 0}, Vec3::down());
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 1, 1e-3f);
}

TEST_F(PhysicsTest, mesh_collider_under_a_body_is_refused) {
  SceneObject& o = world.createObject("Cart");
  o.addComponent<Rigidbody>();
  LogCapture log;
  auto& mesh = o.addComponent<MeshCollider>();
  // A plain field write, so refresh() has to follow for the collider to take it up.
  mesh.primitive = "cube";
  mesh.refresh();
  EXPECT_FALSE(mesh.isInWorld());
  EXPECT_TRUE(log.contains("static level geometry"));
}

TEST_F(PhysicsTest, unknown_primitive_is_a_designer_error) {
  SceneObject& o = world.createDetached("Level");
  o.addComponent<MeshCollider>().primitive = "teapot";
  LogCapture log;
  world.addToScene(o);
  EXPECT_TRUE(log.contains("teapot"));
  EXPECT_EQ(log.count(LogKind::DesignerError), 1);
}

TEST_F(PhysicsTest, registry_knows_the_designer_fields) {
  const TypeInfo* box = Registry::instance().find("BoxCollider");
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->findField("isTrigger")) << "inherited from Collider";
  EXPECT_TRUE(box->findField("size"));
  const TypeInfo* rb = Registry::instance().find("Rigidbody");
  ASSERT_TRUE(rb);
  for (const char* f : {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "freezeRotationX", "velocity"})
    EXPECT_TRUE(rb->findField(f)) << f;
  EXPECT_FALSE(rb->findEntries("WakeUp").empty());
}

}  // namespace
