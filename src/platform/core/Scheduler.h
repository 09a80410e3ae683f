#pragma once
#include <coroutine>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

namespace hantu {

class Component;

struct SequenceEntry {
  enum class State { Running, WaitingTime, WaitingOperation, Finished };

  uint64_t id = 0;
  Component* owner = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost sequence, where the wait is
  State state = State::Running;
  double resumeAt = 0;
  uint64_t suspendedFrame = 0;
  std::shared_ptr<AsyncOperation> operation;
  bool cancelled = false;
  bool running = false;
  bool failed = false;
  Scheduler* scheduler = nullptr;
};

// Holds every waiting sequence of a world and resumes those whose wait is over.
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
  // Resumes, in start order, every sequence that existed before this call and is due.
  void resumeDue(double now, uint64_t frame);
  // Destroys every sequence (world teardown).
  void clear();

  size_t count() const { return live_; }
  bool isRunning(SequenceHandle handle) const;

  // Current clock, read by waits as they suspend.
  double now() const { return now_; }
  uint64_t frame() const { return frame_; }
  void setClock(double now, uint64_t frame) {
    now_ = now;
    frame_ = frame;
  }

 private:
  void run(SequenceEntry& entry);
  void finish(SequenceEntry& entry);
  void compact();

  std::vector<std::unique_ptr<SequenceEntry>> entries_;
  uint64_t nextId_ = 1;
  size_t live_ = 0;
  size_t dead_ = 0;
  double now_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace hantu
