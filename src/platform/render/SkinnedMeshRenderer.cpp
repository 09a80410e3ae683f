/*
 * Describes ModelPart and SkinnedMeshRenderer to the registry, pairing a string name with each
 * listed member; members that come from Renderer are left to its own description, named as the
 * base.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_RECORD(ModelPart) {
  t.field("name", &ModelPart::name);
  t.field("mesh", &ModelPart::mesh);
  t.field("bone", &ModelPart::bone);
  t.field("position", &ModelPart::position);
  t.field("rotation", &ModelPart::rotation);
  t.field("scale", &ModelPart::scale);
  t.field("materialSlot", &ModelPart::materialSlot);
  t.field("color", &ModelPart::color);
}

HANTU_COMPONENT(SkinnedMeshRenderer) {
  t.base<Renderer>();
  t.field("parts", &SkinnedMeshRenderer::parts);
  t.field("mesh", &SkinnedMeshRenderer::mesh);
}

}  // namespace hantu
