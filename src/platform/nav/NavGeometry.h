#pragma once
// Geometry that feeds the navigation bake without a collider: a box, a plane or triangles in
// the object's own frame (object scale, rotation and parents apply).
//
//   "NavGeometry": {"shape": "Box", "size": [4, 3, 4], "walkable": false}
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vec.h"

namespace hantu {

class NavInput;

enum class NavShape { Box, Plane, Mesh };

class NavGeometry : public Component {
 public:
  NavShape shape = NavShape::Box;
  Vec3 center;
  // Box: full size. Plane: x by z, facing the object's up.
  Vec3 size{1, 1, 1};
  // false: an obstacle, never walked on, carving what it stands in.
  bool walkable = true;
  // Mesh: three indices per triangle.
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  // Adds the shape in world space; false (nothing added) for bad mesh data.
  bool collect(NavInput& input) const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace hantu
