/*
 * Checks the built-in shapes, the OBJ text parser and the lookup of meshes by name. Shapes are
 * tested for bounds, winding and outward normals; the parser for its result on good text and its
 * message on bad text. The file tests write models into a temporary folder, point the shared asset
 * library at it and load through findMesh. There a failed load yields a cached placeholder cube
 * and a warning instead of an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Asset.h"
#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace hantu {
namespace {

struct PrimitiveCase {
  const char* name;
  Vec3 min, max;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, have_the_documented_size_and_face_outward) {
  auto mesh = primitiveMesh(GetParam().name);
  ASSERT_NE(mesh, nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(mesh->boundsMin[i], GetParam().min[i], 1e-3f) << i;
    EXPECT_NEAR(mesh->boundsMax[i], GetParam().max[i], 1e-3f) << i;
  }
  ASSERT_EQ(mesh->indices.size() % 3, 0u);
  // Every triangle is wound so that cross(b - a, c - a) opposes its normal (see Mesh.h).
  for (size_t i = 0; i < mesh->indices.size(); i += 3) {
    const auto& a = mesh->vertices[mesh->indices[i]];
    const auto& b = mesh->vertices[mesh->indices[i + 1]];
    const auto& c = mesh->vertices[mesh->indices[i + 2]];
    Vec3 face = cross(b.position - a.position, c.position - a.position);
    // A triangle with almost no area has no usable direction, so its winding cannot be judged.
    if (face.lengthSquared() < 1e-12f) continue;
    // Only the sign matters, so the three normals are summed without normalising.
    EXPECT_LT(dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << i / 3;
  }
  // Normals of closed shapes point away from the centre.
  if (std::string(GetParam().name) != "plane" && std::string(GetParam().name) != "quad") {
    // The closed shapes are centred on the origin, so a vertex position is also its direction from
    // the centre. The small negative limit absorbs rounding.
    for (const auto& v : mesh->vertices) EXPECT_GE(dot(v.normal, v.position), -1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(All, Primitives,
                         ::testing::ValuesIn(std::vector<PrimitiveCase>{
                             {"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                             {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                             {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                             {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                             {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                             {"plane", {-5, 0, -5}, {5, 0, 5}},
                             {"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                         }));

TEST(Obj, triangle_file_gives_one_triangle_mirrored_into_our_frame) {
  // The file gives no normals, so they come from the triangle: cross((1,0,0), (0,1,0)) is +z in
  // the file and becomes -z once mirrored.
  auto m = parseObj("# a triangle\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  ASSERT_EQ(m->indices.size(), 3u);
  // Facing +z in the file's right-handed frame is facing -z in ours.
  for (const auto& v : m->vertices) EXPECT_NEAR(v.normal.z, -1, 1e-5f);
}

TEST(Obj, polygons_are_fanned_and_negative_indices_count_from_the_end) {
  // With four vertices, -4 means the first and -1 the last. The quad splits into two triangles,
  // giving 6 indices, and its shared corners are stored once, giving 4 vertices.
  auto m = parseObj("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf -4/1/1 -3/1/1 -2/1/1 -1/1/1\n");
  EXPECT_EQ(m->indices.size(), 6u);
  EXPECT_EQ(m->vertices.size(), 4u);
}

struct BadObj {
  const char* text;
  const char* fragment;
};

class MalformedObj : public ::testing::TestWithParam<BadObj> {};

// Lines count from 1, as do vertex indices, which is why index 0 is out of range. The test looks
// for a fragment, so the rest of the message may change.
TEST_P(MalformedObj, is_refused_with_the_line) {
  try {
    parseObj(GetParam().text);
    // Reached when the parser returns normally, which is the failure here.
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedObj,
                         ::testing::ValuesIn(std::vector<BadObj>{
                             {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: index 3 is out of range"},
                             {"v 0 0\n", "line 1: expected three numbers"},
                             {"v 0 0 0\nf 1 x 1\n", "line 2: 'x' is not an index"},
                             {"v 0 0 0\nv 1 0 0\nf 1 2\n", "at least three"},
                             {"# nothing\n", "no faces"},
                             {"v 0 0 0\nf 0 0 0\n", "out of range"},
                         }));

class ModelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("hantu_mesh_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "models");
    AssetLibrary::instance().setRoot(dir.string());
    // The library is shared by the whole process, so a mesh cached by an earlier test could
    // otherwise answer for the same name.
    AssetLibrary::instance().clearCache();
  }
  void TearDown() override {
    AssetLibrary::instance().clearCache();
    AssetLibrary::instance().setRoot("");
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(ModelFiles, a_model_file_loads_through_the_asset_library) {
  std::ofstream(dir / "models/tri.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  // Must exist before the load, or a warning given there would not be counted.
  LogCapture log;
  auto m = findMesh("models/tri.obj");
  EXPECT_FALSE(m->placeholder);
  EXPECT_EQ(m->indices.size(), 3u);
  EXPECT_EQ(log.count(LogKind::Warning), 0);
}

struct MissingCase {
  const char* name;
  const char* contents;  // nullptr: no file
};

// Inherits the temporary asset root, so the names below are looked up in a folder whose contents
// the test controls.
class BrokenModels : public ModelFiles, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(BrokenModels, give_one_warning_naming_the_file_and_a_cube) {
  if (GetParam().contents) std::ofstream(dir / GetParam().name) << GetParam().contents;
  LogCapture log;
  auto m = findMesh(GetParam().name);
  // The second lookup must return the cached placeholder; loading again would raise the warning
  // count to 2.
  auto again = findMesh(GetParam().name);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->placeholder);
  // The placeholder is recognised as a cube by its index count.
  EXPECT_EQ(m->indices.size(), primitiveMesh("cube")->indices.size());
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains(GetParam().name));
  EXPECT_EQ(again, m);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenModels,
                         ::testing::ValuesIn(std::vector<MissingCase>{
                             {"models/missing.obj", nullptr},
                             {"models/broken.obj", "v 1 2\nf 1 2 3\n"},
                             {"spheer", nullptr},  // a misspelt primitive
                             {"../outside.obj", nullptr},
                         }));

}  // namespace
}  // namespace hantu
