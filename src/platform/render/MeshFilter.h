#pragma once
// Which mesh an object's MeshRenderer draws: a primitive name ("cube", "sphere", "capsule",
// "cylinder", "cone", "plane", "quad") or a model file below assets/ ("models/tree.obj").
#include <memory>
#include <string>

#include "platform/core/Component.h"

namespace hantu {

class Mesh;

class MeshFilter : public Component {
 public:
  std::string mesh = "cube";

  // Resolved on first use and again whenever `mesh` changes.
  std::shared_ptr<const Mesh> resolved() const;

 private:
  mutable std::string resolvedName_;
  mutable std::shared_ptr<const Mesh> resolved_;
};

}  // namespace hantu
