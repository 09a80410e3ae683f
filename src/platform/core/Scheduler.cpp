#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/ComponentPool.h"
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
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = slotCount_++;
    if (slot / kChunk >= chunks_.size()) chunks_.push_back(std::make_unique<SequenceEntry[]>(kChunk));
  }
  SequenceEntry& e = at(slot);
  e = SequenceEntry{};
  e.id = nextId_++;
  e.slot = slot;
  e.owner = &owner;
  e.root = h;
  e.leaf = h;
  e.scheduler = this;
  e.suspendedFrame = frame_;
  h.promise().entry = &e;
  owner.sequencesForScheduler().push_back(&e);
  ++live_;
  SequenceHandle handle{e.id, slot};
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
  root.destroy();
  // The slot is free once the frame is gone; stale queue entries see a new id or no root.
  e.id = 0;
  freeSlots_.push_back(e.slot);
}

SequenceEntry* Scheduler::live(uint32_t slot, uint64_t serial) const {
  if (slot >= slotCount_) return nullptr;
  SequenceEntry* e = &at(slot);
  if (!e->root || e->cancelled || e->running || e->waitSerial != serial) return nullptr;
  return e;
}

void Scheduler::waitTime(SequenceEntry& e, float seconds) {
  e.waitSerial = nextSerial_++;
  e.suspendedFrame = frame_;
  if (seconds <= 0) {
    e.state = SequenceEntry::State::WaitingFrame;
    nextFrame_.push_back({e.slot, e.waitSerial});
    return;
  }
  e.state = SequenceEntry::State::WaitingTime;
  e.resumeAt = now_ + static_cast<double>(seconds);
  timed_.push({e.resumeAt, e.waitSerial, e.slot});
}

void Scheduler::waitOperation(SequenceEntry& e, std::shared_ptr<AsyncOperation> op) {
  e.waitSerial = nextSerial_++;
  e.suspendedFrame = frame_;
  e.state = SequenceEntry::State::WaitingOperation;
  e.operation = std::move(op);
  operations_.push_back({e.slot, e.waitSerial});
}

void Scheduler::stop(SequenceHandle handle) {
  if (!handle || handle.slot >= slotCount_) return;
  SequenceEntry& e = at(handle.slot);
  if (e.id != handle.id || !e.root) return;
  e.cancelled = true;
  if (!e.running) finish(e);
}

void Scheduler::stopAll(Component& owner) {
  std::vector<SequenceEntry*> list = owner.sequencesForScheduler();
  for (SequenceEntry* e : list) {
    e->cancelled = true;
    if (!e->running) finish(*e);
  }
}

bool Scheduler::isRunning(SequenceHandle handle) const {
  if (!handle || handle.slot >= slotCount_) return false;
  const SequenceEntry& e = at(handle.slot);
  return e.id == handle.id && e.root && !e.cancelled;
}

void Scheduler::resumeDue(double now, uint64_t frame) {
  setClock(now, frame);
  // Gather first: sequences resumed now may start or wait again, and those waits belong to
  // later frames.
  scratch_.clear();
  std::vector<Timed> notYet;  // began waiting this very frame: not before the next
  while (!timed_.empty() && timed_.top().due <= now + kDueSlack) {
    Timed t = timed_.top();
    timed_.pop();
    SequenceEntry* e = live(t.slot, t.serial);
    if (!e) continue;
    if (e->suspendedFrame >= frame)
      notYet.push_back(t);
    else
      scratch_.push_back({t.slot, t.serial});
  }
  for (const Timed& t : notYet) timed_.push(t);
  // Cancelled long waits leave stale entries behind; drop them once they outnumber the rest.
  if (timed_.size() > 2 * live_ + 64) {
    std::vector<Timed> keep;
    while (!timed_.empty()) {
      if (live(timed_.top().slot, timed_.top().serial)) keep.push_back(timed_.top());
      timed_.pop();
    }
    for (const Timed& t : keep) timed_.push(t);
  }
  std::vector<Queued> frameWaits;
  frameWaits.swap(nextFrame_);
  for (const Queued& q : frameWaits) {
    SequenceEntry* e = live(q.slot, q.serial);
    if (!e) continue;
    if (e->suspendedFrame >= frame) {
      nextFrame_.push_back(q);
      continue;
    }
    scratch_.push_back(q);
  }
  if (!operations_.empty()) {
    std::vector<Queued> waiting;
    waiting.swap(operations_);
    for (const Queued& q : waiting) {
      SequenceEntry* e = live(q.slot, q.serial);
      if (!e) continue;
      if (e->suspendedFrame < frame && (!e->operation || e->operation->isDone()))
        scratch_.push_back(q);
      else
        operations_.push_back(q);
    }
  }
  std::vector<Queued> due;
  due.swap(scratch_);
  for (const Queued& q : due) {
    // Re-check: an earlier resumption may have stopped this one.
    SequenceEntry* e = live(q.slot, q.serial);
    if (!e) continue;
    e->operation.reset();
    run(*e);
  }
  due.clear();
  scratch_.swap(due);
}

void Scheduler::clear() {
  for (uint32_t i = 0; i < slotCount_; ++i) {
    SequenceEntry& e = at(i);
    if (!e.root) continue;
    e.cancelled = true;
    finish(e);
  }
  chunks_.clear();
  slotCount_ = 0;
  freeSlots_.clear();
  timed_ = {};
  nextFrame_.clear();
  operations_.clear();
}

// Awaiters ---------------------------------------------------------------------------------

void Sequence::WaitAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
  entry->leaf = h;
  entry->scheduler->waitTime(*entry, seconds);
}

void Sequence::OperationAwaiter::await_suspend(std::coroutine_handle<> h) noexcept {
  entry->leaf = h;
  entry->scheduler->waitOperation(*entry, std::move(operation));
}

void* Sequence::promise_type::operator new(std::size_t size) { return allocateComponent(size); }

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept { releaseComponent(p, size); }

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
