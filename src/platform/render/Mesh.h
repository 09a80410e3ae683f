#pragma once
// Triangle meshes on the CPU side: the built-in primitives and models read from OBJ files.
// The renderer uploads them once and keys its GPU copies by the Mesh pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/math/Vec.h"

namespace hantu {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

// A run of the index list drawn with one material slot.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Mesh : public Asset {
 public:
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, counter-clockwise as seen from outside
  // The surfaces, one per material slot; empty: the whole mesh is one surface.
  std::vector<SubMesh> submeshes;
  Vec3 boundsMin, boundsMax;
  bool placeholder = false;  // stands in for a file that could not be read

  void computeBounds();
  // Flips triangles whose winding disagrees with their vertex normals, so back-face culling
  // keeps the outside whatever order a generator or a file produced.
  void orientToNormals();
  Vec3 boundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
  float boundsRadius() const { return (boundsMax - boundsMin).length() * 0.5f; }

  int surfaceCount() const { return submeshes.empty() ? 1 : static_cast<int>(submeshes.size()); }
  // What material slot `slot` draws: its own surface, or the last one again for a slot past
  // the surfaces (an overlay drawn over the whole of a one-surface mesh).
  SubMesh surfaceForSlot(int slot) const;
};

// Built-in shapes, shared and never modified; names as scene data writes them.
//   cube      1 × 1 × 1, centred
//   sphere    diameter 1
//   capsule   height 2, radius 0.5, along y
//   cylinder  height 2, radius 0.5, along y
//   cone      height 1, base radius 0.5, apex up, centred
//   plane     10 × 10 in x and z, facing up
//   quad      1 × 1 in x and y, facing -z (toward a camera that looks along +z)
std::shared_ptr<const Mesh> primitiveMesh(const std::string& name);
bool isPrimitiveName(const std::string& name);

// A primitive name or a model path below assets/ ("models/tree.obj"). Anything that cannot be
// read gives one warning naming it and the cube, so a broken model shows as a box.
std::shared_ptr<const Mesh> findMesh(const std::string& nameOrPath);

// Parses Wavefront OBJ text (v, vn, vt, f with polygons fanned; each usemtl starts the next
// surface, for the next material slot); throws std::runtime_error with the line number on
// malformed input.
std::shared_ptr<Mesh> parseObj(const std::string& text);

}  // namespace hantu
