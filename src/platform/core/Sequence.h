#pragma once
// Timed sequences: coroutines owned by a component.
//
//   Sequence Component::blink() {
//     co_await wait(0.5f);      // seconds of scaled time
//     co_await nextFrame();     // the next frame
//     co_await untilDone(op);   // an asynchronous operation (a download)
//     co_await otherSequence(); // runs another sequence to its end, as part of this one
//   }
//   startSequence(blink());     // runs at once up to its first wait
//
// A sequence is cancelled at its current wait by stopAllSequences(), stopSequence(handle),
// deactivation of its object or destruction of its component; a cancelled sequence never
// resumes (its locals are destroyed).
#include <coroutine>
#include <cstdint>
#include <memory>
#include <utility>

namespace hantu {

class Scheduler;
struct SequenceEntry;

struct SequenceHandle {
  uint64_t id = 0;
  uint32_t slot = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

// Something a sequence can wait for; polled once a frame.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
};

struct WaitSeconds {
  float seconds;
};
inline WaitSeconds wait(float seconds) { return {seconds}; }
inline WaitSeconds nextFrame() { return {0.0f}; }

struct WaitUntilDone {
  std::shared_ptr<AsyncOperation> operation;
};
inline WaitUntilDone untilDone(std::shared_ptr<AsyncOperation> operation) {
  return {std::move(operation)};
}

class [[nodiscard]] Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct WaitAwaiter {
    SequenceEntry* entry;
    float seconds;
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() noexcept {}
  };

  struct OperationAwaiter {
    SequenceEntry* entry;
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    SequenceEntry* entry = nullptr;
    std::coroutine_handle<> continuation;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    // Coroutine frames share the components' pools: frames resumed together sit together.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(WaitSeconds w) noexcept { return {entry, w.seconds}; }
    OperationAwaiter await_transform(WaitUntilDone w) noexcept {
      return {entry, std::move(w.operation)};
    }
    Sequence&& await_transform(Sequence&& child) noexcept { return std::move(child); }
  };

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Sequence() { reset(); }

  // Awaiting a sequence inside another runs it as part of the awaiting one.
  bool await_ready() noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() noexcept {}

  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace hantu
