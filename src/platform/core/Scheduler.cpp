#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace hantu {
namespace {
// Frame times accumulate in float; without a little slack a 0.5 s wait at 60 frames per
// second could resume a frame late.
constexpr double kDueSlack = 1e-6;

void forget(Component* owner, SequenceEntry* entry) {
  if (!owner) return;
  auto& list = owner->sequencesForScheduler();
  list.erase(std::remove(list.begin(), list.end(), entry), list.end());
}
}  // namespace

Scheduler::~Scheduler() { clear(); }

SequenceHandle Scheduler::start(Component& owner, Sequence sequence) {
  Sequence::Handle h = sequence.release();
  if (!h) return {};
  auto entry = std::make_unique<SequenceEntry>();
  entry->id = nextId_++;
  entry->owner = &owner;
  entry->root = h;
  entry->leaf = h;
  entry->scheduler = this;
  entry->suspendedFrame = frame_;
  h.promise().entry = entry.get();
  SequenceEntry& e = *entry;
  entries_.push_back(std::move(entry));
  owner.sequencesForScheduler().push_back(&e);
  ++live_;
  SequenceHandle handle{e.id};
  run(e);
  return handle;
}

void Scheduler::run(SequenceEntry& e) {
  e.running = true;
  e.state = SequenceEntry::State::Running;
  e.leaf.resume();
  e.running = false;
  if (e.state == SequenceEntry::State::Finished || e.cancelled) finish(e);
}

void Scheduler::finish(SequenceEntry& e) {
  if (!e.root) return;
  std::coroutine_handle<> root = std::exchange(e.root, {});
  e.leaf = {};
  e.state = SequenceEntry::State::Finished;
  forget(e.owner, &e);
  e.owner = nullptr;
  e.operation.reset();
  --live_;
  ++dead_;
  root.destroy();
}

void Scheduler::stop(SequenceHandle handle) {
  if (!handle) return;
  for (auto& e : entries_) {
    if (e->id != handle.id || !e->root) continue;
    e->cancelled = true;
    if (!e->running) finish(*e);
    return;
  }
}

void Scheduler::stopAll(Component& owner) {
  std::vector<SequenceEntry*> list = owner.sequencesForScheduler();
  for (SequenceEntry* e : list) {
    e->cancelled = true;
    if (!e->running) finish(*e);
  }
}

bool Scheduler::isRunning(SequenceHandle handle) const {
  for (auto& e : entries_)
    if (e->id == handle.id) return e->root && !e->cancelled;
  return false;
}

void Scheduler::resumeDue(double now, uint64_t frame) {
  setClock(now, frame);
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    SequenceEntry& e = *entries_[i];
    if (!e.root || e.cancelled || e.running || frame <= e.suspendedFrame) continue;
    bool due = false;
    if (e.state == SequenceEntry::State::WaitingTime)
      due = now + kDueSlack >= e.resumeAt;
    else if (e.state == SequenceEntry::State::WaitingOperation)
      due = !e.operation || e.operation->isDone();
    if (!due) continue;
    e.operation.reset();
    run(e);
  }
  if (dead_ > 64 && dead_ > live_) compact();
}

void Scheduler::compact() {
  std::erase_if(entries_, [](const std::unique_ptr<SequenceEntry>& e) { return !e->root; });
  dead_ = 0;
}

void Scheduler::clear() {
  for (auto& e : entries_) {
    if (!e->root) continue;
    e->cancelled = true;
    finish(*e);
  }
  entries_.clear();
  dead_ = 0;
}

// Awaiters ---------------------------------------------------------------------------------

void Sequence::WaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
  entry->leaf = h;
  entry->state = SequenceEntry::State::WaitingTime;
  entry->resumeAt = entry->scheduler->now() + static_cast<double>(seconds);
  entry->suspendedFrame = entry->scheduler->frame();
}

void Sequence::OperationAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
  entry->leaf = h;
  entry->state = SequenceEntry::State::WaitingOperation;
  entry->operation = std::move(operation);
  entry->suspendedFrame = entry->scheduler->frame();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.entry = parent.promise().entry;
  child.continuation = parent;
  child.entry->leaf = handle_;
  return handle_;
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation && !p.entry->failed) {
    p.entry->leaf = p.continuation;
    return p.continuation;
  }
  p.entry->state = SequenceEntry::State::Finished;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept {
  entry->failed = true;
  std::string where = entry->owner ? entry->owner->describe() : std::string("?");
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::designerError(where + ": a timed sequence stopped: " + ex.what());
  } catch (...) {
    Log::designerError(where + ": a timed sequence stopped on an unknown error");
  }
}

}  // namespace hantu
