/*
 * Resolves a component's mesh name through findMesh and keeps the result until the name differs
 * from the one last resolved.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/Registry.h"
#include "platform/render/Mesh.h"

namespace hantu {

HANTU_COMPONENT(MeshFilter) { t.field("mesh", &MeshFilter::mesh); }

std::shared_ptr<const Mesh> MeshFilter::resolved() const {
  if (!resolved_ || resolvedName_ != mesh) {
    resolved_ = findMesh(mesh);
    resolvedName_ = mesh;
  }
  return resolved_;
}

}  // namespace hantu
