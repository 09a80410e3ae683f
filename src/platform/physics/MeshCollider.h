#pragma once
// Static triangle mesh for level geometry. Its triangles come from scene data (vertices and
// index triples), from a primitive name ("plane": 10 x 10 on the object's xz plane, facing up;
// "cube": unit cube), or from code through setMesh (imported models, generated terrain).
// It cannot move with a body: under a Rigidbody it is refused.
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace hantu {

class MeshCollider : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;  // three vertex indices per triangle
  std::string primitive;       // used when `vertices` is empty

  ShapeKind shapeKind() const override { return ShapeKind::Mesh; }
  static std::optional<std::string> checkShape(const std::vector<Vec3>& vertices,
                                               const std::vector<int>& triangles);
  // The triangles of a primitive by name; false for an unknown name.
  static bool primitiveMesh(const std::string& name, std::vector<Vec3>& vertices, std::vector<int>& triangles);

  void setMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  // The triangles in use (the primitive's when the fields are empty), in the object's frame.
  void resolvedMesh(std::vector<Vec3>& vertices, std::vector<int>& triangles) const;

  btCollisionShape* createShape(Vec3 scale) const override;

 protected:
  std::optional<std::string> shapeProblem() const override;
};

}  // namespace hantu
