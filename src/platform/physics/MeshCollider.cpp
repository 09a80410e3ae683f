/*
 * Turns triangle data into a static Bullet mesh shape. The data is the vertices and triangles
 * fields, or the named primitive when both are empty; resolvedMesh makes that choice and
 * checkShape tests points and indices before a shape is built. createShape bakes the object's
 * scale into a private copy of the vertices, so later writes to the fields have no effect until
 * the shape is built again.
 */
#include "platform/physics/MeshCollider.h"

#include <cmath>

#include "platform/core/Registry.h"
#include "platform/physics/PhysicsSlots.h"

namespace hantu {

HANTU_COMPONENT(MeshCollider) {
  t.base<Collider>();
  t.field("vertices", &MeshCollider::vertices);
  t.field("triangles", &MeshCollider::triangles);
  t.field("primitive", &MeshCollider::primitive);
}

namespace {

// Bullet reads the triangles in place, so the arrays live as long as the shape.
struct TriangleData {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  btTriangleIndexVertexArray array;
  TriangleData(const std::vector<Vec3>& v, const std::vector<int>& t, Vec3 scale) : indices(t) {
    vertices.reserve(v.size() * 3);
    for (Vec3 p : v) {
      vertices.push_back(p.x * scale.x);
      vertices.push_back(p.y * scale.y);
      vertices.push_back(p.z * scale.z);
    }
    // The mesh record holds raw pointers into both vectors, so it is taken after they are filled,
    // and neither may grow afterwards.
    array.addIndexedMesh(indexedMesh(), PHY_INTEGER);
  }
  btIndexedMesh indexedMesh() {
    btIndexedMesh m;
    m.m_numTriangles = int(indices.size() / 3);
    m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    m.m_triangleIndexStride = 3 * sizeof(int);
    m.m_numVertices = int(vertices.size() / 3);
    m.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    m.m_vertexStride = 3 * sizeof(btScalar);
    m.m_indexType = PHY_INTEGER;
    m.m_vertexType = PHY_FLOAT;
    return m;
  }
};

// Bases are built left to right and destroyed in reverse, so the data exists before the Bullet
// shape builds its tree from it and outlives that shape. As a member it would be constructed too
// late.
struct OwnedTriangleMesh : private std::unique_ptr<TriangleData>, public btBvhTriangleMeshShape {
  OwnedTriangleMesh(std::unique_ptr<TriangleData> data)
      : std::unique_ptr<TriangleData>(std::move(data)), btBvhTriangleMeshShape(&get()->array, true) {}
};

}  // namespace

bool MeshCollider::primitiveMesh(const std::string& name, std::vector<Vec3>& v, std::vector<int>& t) {
  if (name == "plane") {
    v = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Winding gives the facing: 0, 2, 1 has edges (10, 0, 10) and (10, 0, 0), whose cross product
    // (0, 100, 0) points up.
    t = {0, 2, 1, 0, 3, 2};
    return true;
  }
  if (name == "cube") {
    v.clear();
    // The bits of i choose the signs of x, y and z, so corner 5 (binary 101) is (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    t = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
         2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    return true;
  }
  return false;
}

std::optional<std::string> MeshCollider::checkShape(const std::vector<Vec3>& v, const std::vector<int>& t) {
  if (t.empty()) return "field 'triangles': the mesh has no triangles";
  if (t.size() % 3 != 0)
    return "field 'triangles': " + std::to_string(t.size()) + " indices do not make whole triangles";
  for (size_t i = 0; i < v.size(); ++i)
    if (!v[i].isFinite()) return "field 'vertices[" + std::to_string(i) + "]': " + text(v[i]) + " is not a finite point";
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i] < 0 || size_t(t[i]) >= v.size())
      return "field 'triangles[" + std::to_string(i) + "]': index " + std::to_string(t[i]) + " is outside the " +
             std::to_string(v.size()) + " vertices";
  return std::nullopt;
}

std::optional<std::string> MeshCollider::shapeProblem() const {
  if (vertices.empty() && triangles.empty()) {
    if (primitive.empty()) return "the mesh has neither triangles nor a primitive";
    std::vector<Vec3> v;
    std::vector<int> t;
    if (!primitiveMesh(primitive, v, t)) return "field 'primitive': unknown shape '" + primitive + "'";
    return std::nullopt;
  }
  return checkShape(vertices, triangles);
}

void MeshCollider::setMesh(std::vector<Vec3> v, std::vector<int> t) {
  vertices = std::move(v);
  triangles = std::move(t);
  refresh();
}

void MeshCollider::resolvedMesh(std::vector<Vec3>& v, std::vector<int>& t) const {
  // An unknown primitive name falls through and hands out the empty fields, which createShape then
  // refuses through checkShape.
  if (vertices.empty() && triangles.empty() && primitiveMesh(primitive, v, t)) return;
  v = vertices;
  t = triangles;
}

btCollisionShape* MeshCollider::createShape(Vec3 scale) const {
  std::vector<Vec3> v;
  std::vector<int> t;
  resolvedMesh(v, t);
  if (checkShape(v, t)) return nullptr;
  return new OwnedTriangleMesh(std::make_unique<TriangleData>(v, t, scale));
}

}  // namespace hantu
