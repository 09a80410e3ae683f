#pragma once
// The one optional argument of an entry point called from scene data: event hooks, animation
// events, buttons and the runner.
#include <memory>
#include <string>
#include <variant>

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace hantu {

class Asset;
class Component;

// A reference to an object's placement, as designers set it ("the projectile origin").
class TransformRef {
 public:
  TransformRef() = default;
  TransformRef(std::nullptr_t) {}
  TransformRef(SceneObject* object) : object_(object) {}
  TransformRef(Transform& t) : object_(&t.object()) {}
  TransformRef(Transform* t) : object_(t ? &t->object() : nullptr) {}

  Transform* get() const {
    SceneObject* o = object_.get();
    return o ? &o->transform() : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }
  Transform* operator->() const { return &object_->transform(); }
  Transform& operator*() const { return object_->transform(); }
  SceneObject* object() const { return object_.get(); }
  const Ref<SceneObject>& objectRef() const { return object_; }
  bool operator==(const TransformRef& o) const { return object_ == o.object_; }

 private:
  Ref<SceneObject> object_;
};

enum class ArgKind { None, Int, Float, Bool, String, Object, Transform, Component, Asset };

const char* argKindName(ArgKind kind);

using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>,
                         TransformRef, Ref<Component>, std::shared_ptr<Asset>>;

}  // namespace hantu
