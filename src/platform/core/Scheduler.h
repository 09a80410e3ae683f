#pragma once
#include <coroutine>
#include <memory>
#include <queue>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

namespace hantu {

class Component;

// One running sequence. Resuming reads and writes only this one cache line (and the
// coroutine's own frame), so a frame of many resumptions walks memory in order.
struct alignas(64) SequenceEntry {
  enum class State : uint8_t { Running, WaitingTime, WaitingFrame, WaitingOperation, Finished };

  uint64_t waitSerial = 0;  // bumped by every wait, so stale queue entries are recognised
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost sequence, where the wait is
  Scheduler* scheduler = nullptr;
  Component* owner = nullptr;
  uint64_t id = 0;  // unique for the life of the scheduler; 0 marks a free slot
  uint32_t slot = 0;
  State state = State::Running;
  bool cancelled = false;
  bool running = false;
  bool failed = false;
};

// Holds every waiting sequence of a world and resumes those whose wait is over. Waiting costs
// nothing per frame: timed waits sit in a queue ordered by due time, next-frame waits in a
// list, and only operations are polled. What is due is sorted out from the queues alone (each
// wait knows the frame it began in; the next-frame list is in the order waits began, so its
// due part is the part that was there when the frame began); a sequence's entry is read once,
// when it resumes. The queues keep their memory from frame to frame.
//
// Sequences due in the same frame resume in due-time order, and in the order their waits
// began when due together.
class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Takes ownership and runs the sequence at once up to its first wait.
  SequenceHandle start(Component& owner, Sequence sequence);
  void stop(SequenceHandle handle);
  void stopAll(Component& owner);
  void resumeDue(double now, uint64_t frame);
  // Destroys every sequence (world teardown).
  void clear();

  size_t count() const { return live_; }
  bool isRunning(SequenceHandle handle) const;

  double now() const { return now_; }
  uint64_t frame() const { return frame_; }
  void setClock(double now, uint64_t frame) {
    now_ = now;
    if (frame != frame_) waitsBeforeFrame_ = nextFrame_.size();
    frame_ = frame;
  }

  // Called by the awaiters as a sequence suspends.
  void waitTime(SequenceEntry& e, float seconds);
  void waitOperation(SequenceEntry& e, std::shared_ptr<AsyncOperation> op);

 private:
  struct Timed {
    double due;
    uint64_t serial;  // order among equal due times; also identifies the wait
    uint64_t frame;   // the frame the wait began in
    uint32_t slot;
    bool operator>(const Timed& o) const { return due != o.due ? due > o.due : serial > o.serial; }
  };
  struct Queued {
    uint64_t serial;
    uint32_t slot;
  };
  struct Polled {
    Queued wait;
    uint64_t frame;
    std::shared_ptr<AsyncOperation> operation;
  };

  SequenceEntry* live(uint32_t slot, uint64_t serial) const;
  void run(SequenceEntry& entry);
  void finish(SequenceEntry& entry);
  void gatherTimed(double now, uint64_t frame);
  void pollOperations(uint64_t frame);
  void resumeFrameWaits(size_t count);
  void dropOperation(const SequenceEntry& entry);

  // Entries live in chunks: addresses never move (promises point at them) and entries resumed
  // together sit together.
  static constexpr uint32_t kChunk = 256;
  SequenceEntry& at(uint32_t slot) const { return chunks_[slot / kChunk][slot % kChunk]; }
  std::vector<std::unique_ptr<SequenceEntry[]>> chunks_;
  uint32_t slotCount_ = 0;
  std::vector<uint32_t> freeSlots_;
  std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>> timed_;
  std::vector<Queued> nextFrame_;
  std::vector<Queued> thisFrame_;  // next-frame waits being resumed; swapped with nextFrame_
  size_t waitsBeforeFrame_ = 0;    // how many of nextFrame_ began before this frame
  std::vector<Polled> operations_;
  std::vector<Polled> stillPolled_;
  std::vector<Polled> doneOperations_;
  std::vector<Queued> dueTimed_;
  std::vector<Timed> notYet_;
  uint64_t nextId_ = 1;
  uint64_t nextSerial_ = 1;
  size_t live_ = 0;
  double now_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace hantu
