/*
 * Tracks the current place in the data as an object path, one component name and a field path,
 * which scopes extend and cut back as loading nests. A reference is resolved at once or queued
 * with a copy of that place, which resolveDeferred() puts back before running it.
 */
#include "platform/core/LoadContext.h"

namespace hantu {

std::string LoadContext::location() const {
  std::string out = file.empty() ? std::string("<data>") : file;
  if (!objectPath_.empty()) {
    std::string path;
    for (const std::string& p : objectPath_) path += (path.empty() ? "" : "/") + p;
    out += ": object '" + path + "'";
  }
  if (!component_.empty()) out += ": component '" + component_ + "'";
  if (!field_.empty()) out += ": field '" + field_ + "'";
  return out;
}

void LoadContext::fail(const std::string& message) const { throw LoadError(location() + ": " + message); }

LoadContext::Scope::Scope(LoadContext& ctx, Kind kind, std::string part) : ctx_(ctx), kind_(kind) {
  switch (kind) {
    case Kind::Object:
      savedSize_ = ctx.objectPath_.size();
      ctx.objectPath_.push_back(std::move(part));
      break;
    case Kind::Component:
      savedSize_ = 0;
      ctx.component_ = std::move(part);
      break;
    case Kind::Field:
      savedSize_ = ctx.field_.size();
      // For 'List[1].Nama' the three scopes save sizes 0, 4 and 7, and their destructors cut back
      // to 7, 4 and 0, so they must end in reverse order.
      ctx.field_ += (ctx.field_.empty() ? "" : ".") + part;
      break;
    case Kind::Index:
      savedSize_ = ctx.field_.size();
      ctx.field_ += "[" + part + "]";
      break;
  }
}

LoadContext::Scope::~Scope() {
  switch (kind_) {
    case Kind::Object: ctx_.objectPath_.resize(savedSize_); break;
    // The component is a single name and not a stack, so its scopes must not nest.
    case Kind::Component: ctx_.component_.clear(); break;
    case Kind::Field:
    case Kind::Index: ctx_.field_.resize(savedSize_); break;
  }
}

void LoadContext::resolveReference(std::function<void()> resolve) {
  if (!defer_) {
    resolve();
    return;
  }
  deferred_.push_back({file, objectPath_, component_, field_, std::move(resolve)});
}

void LoadContext::resolveDeferred() {
  // The queue is emptied and deferring switched off first, so a resolver that calls
  // resolveReference() runs it immediately.
  auto pending = std::move(deferred_);
  deferred_.clear();
  bool wasDeferring = defer_;
  defer_ = false;
  auto savedFile = file;
  auto savedPath = objectPath_;
  auto savedComponent = component_;
  auto savedField = field_;
  for (Deferred& d : pending) {
    file = d.file;
    objectPath_ = d.objectPath;
    component_ = d.component;
    field_ = d.field;
    d.resolve();
  }
  file = savedFile;
  objectPath_ = savedPath;
  component_ = savedComponent;
  field_ = savedField;
  defer_ = wasDeferring;
}

}  // namespace hantu
