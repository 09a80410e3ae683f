/*
 * Feeds a scene object's box, plane or triangle list to the navigation bake. The registered fields
 * decide what collect adds, and its points pass through the object's transform first. Switching
 * the component on or off tells the world's NavigationWorld that the geometry changed.
 */
#include "platform/nav/NavGeometry.h"

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavigationWorld.h"

namespace hantu {

HANTU_ENUM(NavShape, Box, Plane, Mesh);

HANTU_COMPONENT(NavGeometry) {
  t.field("shape", &NavGeometry::shape);
  t.field("center", &NavGeometry::center);
  t.field("size", &NavGeometry::size);
  t.field("walkable", &NavGeometry::walkable);
  t.field("vertices", &NavGeometry::vertices);
  t.field("triangles", &NavGeometry::triangles);
}

bool NavGeometry::collect(NavInput& input) const {
  const Transform& t = transform();
  const NavArea area = walkable ? NavArea::Walkable : NavArea::Obstacle;
  const Vec3 h = size * 0.5f;
  switch (shape) {
    case NavShape::Box: {
      // Bits 0, 1 and 2 of i pick the signs of x, y and z, the order addBoxCorners relies on:
      // corner 5 is +x, -y, +z.
      Vec3 corners[8];
      for (int i = 0; i < 8; ++i)
        corners[i] = t.transformPoint(center + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
      return input.addBoxCorners(corners, area);
    }
    case NavShape::Plane: {
      const Vec3 corners[4] = {t.transformPoint(center + Vec3{-h.x, 0, -h.z}), t.transformPoint(center + Vec3{h.x, 0, -h.z}),
                               t.transformPoint(center + Vec3{h.x, 0, h.z}), t.transformPoint(center + Vec3{-h.x, 0, h.z})};
      static const int kTris[] = {0, 3, 2, 0, 2, 1};
      return input.addTriangles(corners, kTris, area);
    }
    case NavShape::Mesh: {
      std::vector<Vec3> world;
      world.reserve(vertices.size());
      for (const Vec3& v : vertices) world.push_back(t.transformPoint(v));
      return input.addTriangles(world, triangles, area);
    }
  }
  // Reached only with a shape value outside the enum; nothing has been added then.
  return false;
}

void NavGeometry::onEnable() { NavigationWorld::of(world()).geometryChanged(); }
void NavGeometry::onDisable() { NavigationWorld::of(world()).geometryChanged(); }

}  // namespace hantu
