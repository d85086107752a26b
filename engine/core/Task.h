// Frame tasks: C++20 coroutines that suspend until the next frame, a number of seconds, a condition,
// the end of the frame, the next physics step or the end of a sub-task.
//
//   Task Window::Appear() {
//       co_await NextFrame();
//       co_await RunTask(FadeIn());
//       co_await Until([this] { return ready; });
//       co_await Seconds(0.4f);      // scaled time; RealSeconds for unscaled
//   }
//   TaskHandle h = StartTask(Appear());   // runs at once up to its first wait
//
// A task belongs to a TaskRunner (every component has one; the engine's shared scheduler is another).
// A stopped task never resumes, and its coroutine frame is destroyed at once, or as soon as it
// suspends when it is the one that asked to stop. An exception thrown inside a task is logged at
// the Exception level and stops that task (and a parent waiting on it).
#pragma once

#include "engine/core/Coroutine.h"

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

struct Time;
class TaskRunner;
class TaskScheduler;
struct TaskSlot;

// Coroutine frames come from free lists by size, so that starting a task in the middle of a level
// (a throw, a sign popping up) reuses the frame of an earlier one instead of allocating.
void* AllocateTaskFrame(std::size_t size);
void FreeTaskFrame(void* frame, std::size_t size) noexcept;

class [[nodiscard]] Task {
public:
    struct promise_type {
        TaskSlot* slot = nullptr;
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return AllocateTaskFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { FreeTaskFrame(frame, size); }

        Task get_return_object() { return Task(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool Valid() const { return static_cast<bool>(handle); }
    // Hands the coroutine over to a runner.
    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

// Names a started task. Stays valid to hold after the task ends; IsRunning then reads false.
struct TaskHandle {
    TaskSlot* slot = nullptr;
    uint32_t generation = 0;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
};

enum class TaskWait : uint8_t { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, FixedStep, Child };

// Engine-internal record of one running task. Slots are reused; the generation tells them apart.
struct TaskSlot {
    Task::Handle handle;
    uint32_t generation = 1;
    bool live = false;
    bool running = false;
    bool stopRequested = false;
    bool childFailed = false;
    TaskWait wait = TaskWait::None;
    int64_t frameStamp = 0;
    double wakeTime = 0.0;
    bool (*predicate)(void*) = nullptr;
    void* predicateContext = nullptr;
    TaskScheduler* scheduler = nullptr;
    TaskRunner* runner = nullptr;
    TaskSlot* prev = nullptr; // siblings in the runner's list
    TaskSlot* next = nullptr;
    TaskHandle parent;
    TaskHandle child;
};

// Thrown out of a parent's co_await RunTask when the sub-task failed; ends the parent without a second log.
struct TaskAborted {};

// Owns the engine's task slots and the queues of waiting tasks, and resumes them at their points
// of the frame. Resuming a waiting task allocates nothing.
class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    const Time& GetTime() const { return time; }
    int LiveCount() const { return liveCount; }
    // Tasks started and ended so far (for tools that tell the frames where something began or
    // ended from the rest).
    uint64_t StartedCount() const { return startedCount; }
    uint64_t EndedCount() const { return endedCount; }

    // The three points of the frame where waiting tasks resume.
    void RunFrameQueue();
    void RunEndOfFrameQueue();
    void RunFixedStepQueue();

    // Used by runners and awaiters.
    TaskSlot& Allocate();
    void Enqueue(TaskSlot& slot);
    void Resume(TaskSlot& slot);
    void Stop(TaskSlot& slot);

private:
    struct Entry {
        TaskSlot* slot;
        uint32_t generation;
    };
    bool IsReady(const TaskSlot& slot) const;
    void Finish(TaskSlot& slot);
    void Release(TaskSlot& slot);
    void WakeParent(TaskHandle parent, TaskHandle self, bool failed);
    void FreeSlot(TaskSlot& slot);
    void RunQueue(std::vector<Entry>& queue, std::vector<Entry>& spare);
    uint64_t startedCount = 0;
    uint64_t endedCount = 0;

    const Time& time;
    std::deque<TaskSlot> slots;
    std::vector<TaskSlot*> freeSlots;
    std::vector<Entry> frameQueue, frameSpare;
    std::vector<Entry> endQueue, endSpare;
    std::vector<Entry> fixedQueue, fixedSpare;
    int liveCount = 0;
};

// A set of tasks that stop together. Components own one; so does the engine's shared scheduler.
class TaskRunner {
public:
    TaskRunner() = default;
    explicit TaskRunner(TaskScheduler& scheduler) : scheduler(&scheduler) {}
    ~TaskRunner() { StopAll(); }
    TaskRunner(const TaskRunner&) = delete;
    TaskRunner& operator=(const TaskRunner&) = delete;

    void Bind(TaskScheduler& s) { scheduler = &s; }
    bool IsBound() const { return scheduler != nullptr; }

    // Runs the task at once up to its first wait. Returns a handle that is not running if it
    // finished (or failed) before waiting.
    TaskHandle Start(Task task);
    void Stop(TaskHandle handle);
    void StopAll();
    bool IsStoppingAll() const { return stoppingAll; }
    int Count() const { return count; }

    // Runs action after the given seconds of scaled (or unscaled) time, as a task of this runner.
    TaskHandle Delay(float seconds, std::function<void()> action, bool unscaled = false);

    // Internal: used by the scheduler and the sub-task awaiter.
    void Link(TaskSlot& slot);
    void Unlink(TaskSlot& slot);

    TaskScheduler* scheduler = nullptr;
    TaskSlot* head = nullptr;
    int count = 0;
    bool stoppingAll = false;
};

namespace detail {
struct WaitAwaiter {
    TaskWait kind;
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const noexcept {}
};

template <class F> struct UntilAwaiter {
    F predicate;
    bool invert;
    static bool Call(void* self) {
        auto* a = static_cast<UntilAwaiter*>(self);
        return a->invert ? !a->predicate() : a->predicate();
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) {
        TaskSlot& slot = *h.promise().slot;
        slot.predicate = &UntilAwaiter::Call;
        slot.predicateContext = this;
        WaitAwaiter{TaskWait::Until}.await_suspend(h);
    }
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    Task child;
    TaskHandle started;
    TaskSlot* parentSlot = nullptr;
    bool failed = false;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Task::Handle h);
    void await_resume() const;
};
} // namespace detail

// Resumes on the next frame (after the update hooks), never on the frame it was asked on.
inline detail::WaitAwaiter NextFrame() { return {TaskWait::NextFrame}; }
// Resumes at the end of this frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() { return {TaskWait::EndOfFrame}; }
// Resumes after the next physics step.
inline detail::WaitAwaiter NextFixedStep() { return {TaskWait::FixedStep}; }
// Resumes on the first frame at which this many seconds of scaled game time have passed.
inline detail::WaitAwaiter Seconds(float s) { return {TaskWait::Seconds, s}; }
// The same in unscaled time.
inline detail::WaitAwaiter RealSeconds(float s) { return {TaskWait::RealSeconds, s}; }
// Checks the condition once a frame from the next frame on, and resumes when it holds.
template <class F> detail::UntilAwaiter<F> Until(F predicate) { return {std::move(predicate), false}; }
template <class F> detail::UntilAwaiter<F> While(F predicate) { return {std::move(predicate), true}; }
// Starts a sub-task on the same runner and resumes when it ends (at once if it ends without waiting).
inline detail::ChildAwaiter RunTask(Task child) { return {std::move(child), {}, nullptr, false}; }

} // namespace Engine
