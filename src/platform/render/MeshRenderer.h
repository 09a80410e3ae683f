#pragma once
// Draws the mesh of the MeshFilter on the same object.
#include "platform/render/Renderer.h"

namespace hantu {

class MeshRenderer : public Renderer {};

}  // namespace hantu
