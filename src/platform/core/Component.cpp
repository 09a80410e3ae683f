/*
 * Passes a component's clock, sequence and enabled-state requests on to the world of its object.
 * The clock and sequence calls reach that world through object_, so they need an attached
 * component; setEnabled() and describe() also work on a detached one.
 */
#include "platform/core/Component.h"

#include <set>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace hantu {

Component::~Component() = default;

const Time& Component::time() const { return world().time(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an object there is no world to tell, so only the flag changes.
  if (object_) world().refreshComponent(*this);
}

const TypeInfo* Component::type() const {
  if (!type_) type_ = Registry::instance().find(typeid(*this));
  return type_;
}

std::string Component::describe() const {
  const TypeInfo* t = type();
  std::string typeName = t ? t->name : std::string("component");
  return (object_ ? object_->path() : std::string("?")) + ":" + typeName;
}

SequenceHandle Component::startSequence(Sequence sequence) {
  return world().scheduler().start(*this, std::move(sequence));
}

void Component::stopAllSequences() { world().scheduler().stopAll(*this); }

void Component::stopSequence(SequenceHandle handle) { world().scheduler().stop(handle); }

}  // namespace hantu

namespace hantu {

void Component::reportDesignerError(std::string_view field, const std::string& problem) const {
  static std::set<std::pair<uint64_t, std::string>> reported;
  // Index in the high half, generation in the low: index 3, generation 2 gives 0x300000002, so
  // another generation at the same index reports afresh.
  uint64_t key = (static_cast<uint64_t>(id().index) << 32) | id().generation;
  if (!reported.emplace(key, std::string(field)).second) return;
  Log::designerError(describe() + ": field '" + std::string(field) + "' " + problem + "; the step was skipped");
}

}  // namespace hantu
