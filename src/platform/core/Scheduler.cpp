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
  forget(e.owner, &e);
  e.owner = nullptr;
  if (std::exchange(e.state, SequenceEntry::State::Finished) == SequenceEntry::State::WaitingOperation)
    dropOperation(e);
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
  if (seconds <= 0) {
    e.state = SequenceEntry::State::WaitingFrame;
    nextFrame_.push_back({e.waitSerial, e.slot});
    return;
  }
  e.state = SequenceEntry::State::WaitingTime;
  timed_.push({now_ + static_cast<double>(seconds), e.waitSerial, frame_, e.slot});
}

void Scheduler::waitOperation(SequenceEntry& e, std::shared_ptr<AsyncOperation> op) {
  e.waitSerial = nextSerial_++;
  e.state = SequenceEntry::State::WaitingOperation;
  operations_.push_back({{e.waitSerial, e.slot}, frame_, std::move(op)});
}

// A cancelled wait lets go of its operation at once, as a finished one does.
void Scheduler::dropOperation(const SequenceEntry& e) {
  std::erase_if(operations_, [&](const Polled& p) { return p.wait.slot == e.slot && p.wait.serial == e.waitSerial; });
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
  // Sort out everything that is due before resuming anything: sequences resumed now may start
  // or wait again, and those waits belong to later frames.
  gatherTimed(now, frame);
  thisFrame_.clear();
  thisFrame_.swap(nextFrame_);
  // Waits begun earlier in this very frame resume on the next, ahead of the waits that the
  // resumptions below begin.
  const size_t dueFrameWaits = std::min(waitsBeforeFrame_, thisFrame_.size());
  nextFrame_.assign(thisFrame_.begin() + static_cast<std::ptrdiff_t>(dueFrameWaits), thisFrame_.end());
  pollOperations(frame);

  // Each is checked again as its turn comes: an earlier resumption may have stopped it.
  for (const Queued& q : dueTimed_)
    if (SequenceEntry* e = live(q.slot, q.serial)) run(*e);
  resumeFrameWaits(dueFrameWaits);
  for (Polled& p : doneOperations_) {
    SequenceEntry* e = live(p.wait.slot, p.wait.serial);
    if (!e) continue;
    p.operation.reset();
    run(*e);
  }
  doneOperations_.clear();
}

// Sequences that wait a frame resume every frame; with tens of thousands their entries and
// coroutine frames no longer fit in the caches, so both are fetched a few turns ahead (below
// a few thousand that costs more than it saves).
void Scheduler::resumeFrameWaits(size_t n) {
  constexpr size_t kEntryAhead = 16;
  constexpr size_t kFrameAhead = 8;
  const bool fetchAhead = n > 4096;
  for (size_t i = 0; i < n; ++i) {
    if (fetchAhead && i + kEntryAhead < n) {
      __builtin_prefetch(&at(thisFrame_[i + kEntryAhead].slot));
      if (void* leaf = at(thisFrame_[i + kFrameAhead].slot).leaf.address()) __builtin_prefetch(leaf);
    }
    const Queued& q = thisFrame_[i];
    if (SequenceEntry* e = live(q.slot, q.serial)) run(*e);
  }
}

void Scheduler::gatherTimed(double now, uint64_t frame) {
  dueTimed_.clear();
  notYet_.clear();
  while (!timed_.empty() && timed_.top().due <= now + kDueSlack) {
    const Timed t = timed_.top();
    timed_.pop();
    if (t.frame >= frame)
      notYet_.push_back(t);  // began waiting this very frame: not before the next
    else
      dueTimed_.push_back({t.serial, t.slot});
  }
  for (const Timed& t : notYet_) timed_.push(t);
  // Cancelled long waits leave stale entries behind; drop them once they outnumber the rest.
  if (timed_.size() > 2 * live_ + 64) {
    std::vector<Timed> keep;
    for (; !timed_.empty(); timed_.pop())
      if (live(timed_.top().slot, timed_.top().serial)) keep.push_back(timed_.top());
    for (const Timed& t : keep) timed_.push(t);
  }
}

void Scheduler::pollOperations(uint64_t frame) {
  doneOperations_.clear();
  if (operations_.empty()) return;
  stillPolled_.clear();
  for (Polled& p : operations_) {
    if (!live(p.wait.slot, p.wait.serial)) continue;
    if (p.frame < frame && (!p.operation || p.operation->isDone()))
      doneOperations_.push_back(std::move(p));
    else
      stillPolled_.push_back(std::move(p));
  }
  operations_.swap(stillPolled_);
  stillPolled_.clear();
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
  thisFrame_.clear();
  waitsBeforeFrame_ = 0;
  operations_.clear();
  doneOperations_.clear();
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
