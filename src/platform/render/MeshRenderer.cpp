/*
 * Registers MeshRenderer on top of Renderer, adding no fields of its own.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Registry.h"

namespace hantu {

HANTU_COMPONENT(MeshRenderer) { t.base<Renderer>(); }

}  // namespace hantu
