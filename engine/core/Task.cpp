/*
 * Runs coroutines as frame tasks. A runner puts the coroutine in a slot and resumes it at once; an
 * awaiter then records in the slot what it waits for and queues it, and a later run of that queue
 * resumes it when the wait is over. A parent awaiting a sub-task sits in no queue and is woken by
 * the end of that sub-task. Slots are recycled, so handles and queue entries carry a generation
 * that goes stale when the slot is freed. A task that is executing is only marked for stopping,
 * because its frame can be destroyed only while suspended.
 */
#include "engine/core/Task.h"

#include "engine/core/Guard.h"
#include "engine/core/Time.h"

#include <cassert>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define BAGDASH_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define BAGDASH_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define BAGDASH_POISON(p, n) ((void)(p), (void)(n))
#define BAGDASH_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine {

namespace {
// Frames up to 4 KiB in 64-byte classes; a freed frame waits (poisoned but for its link under the
// address sanitizer, which so still catches a use after the task ended) for the next of its class.
constexpr std::size_t FrameClassBytes = 64;
// A class number is the size in 64-byte units, rounded up, so index 0 stays empty and the largest
// pooled class is 63, or 4032 bytes.
constexpr std::size_t FrameClasses = 64;
struct FreeFrame {
    FreeFrame* next;
};
// Shared by all schedulers and guarded by no lock, so task frames must not be made or freed on two
// threads at once.
FreeFrame* freeFrames[FrameClasses] = {};
} // namespace

void* AllocateTaskFrame(std::size_t size) {
    // For example, 100 bytes gives (100 + 63) / 64 = 2, a block of 128 bytes.
    const std::size_t cls = (size + FrameClassBytes - 1) / FrameClassBytes;
    if (cls == 0 || cls >= FrameClasses) {
        return ::operator new(size);
    }
    if (FreeFrame* f = freeFrames[cls]) {
        BAGDASH_UNPOISON(f, cls * FrameClassBytes);
        freeFrames[cls] = f->next;
        return f;
    }
    // Allocates the whole class size, not just the size asked for, so that any later frame of this
    // class fits in the block.
    return ::operator new(cls * FrameClassBytes);
}

void FreeTaskFrame(void* frame, std::size_t size) noexcept {
    // Must round exactly as AllocateTaskFrame does, or a block would be parked in a list whose
    // frames are larger than it.
    const std::size_t cls = (size + FrameClassBytes - 1) / FrameClassBytes;
    if (cls == 0 || cls >= FrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[cls];
    freeFrames[cls] = f;
    // The link stays readable, so that the leak checker sees the parked frames as held.
    BAGDASH_POISON(reinterpret_cast<char*>(f) + sizeof(FreeFrame), cls * FrameClassBytes - sizeof(FreeFrame));
}

Task& Task::operator=(Task&& other) noexcept {
    // Without this test a self-move would destroy the coroutine and then keep the dead handle.
    if (this != &other) {
        if (handle) {
            handle.destroy();
        }
        handle = std::exchange(other.handle, {});
    }
    return *this;
}

// Reached with a handle only if the task was never handed to a runner, since Release empties it.
Task::~Task() {
    if (handle) {
        handle.destroy();
    }
}

// Reading a slot whose task has ended is fine while the scheduler lives: slots are recycled, not
// deallocated. The generation rejects a slot that now holds a later task.
bool TaskHandle::IsRunning() const { return slot && slot->live && slot->generation == generation; }

// --- TaskScheduler ---------------------------------------------------------------------------

TaskScheduler::TaskScheduler(const Time& t) : time(t) {}

TaskScheduler::~TaskScheduler() {
    for (TaskSlot& slot : slots) {
        // Each slot owns its own frame, a sub-task's included, so destroying them one by one frees
        // none twice. No parent is woken here.
        if (slot.live && slot.handle) {
            slot.handle.destroy();
        }
    }
}

TaskSlot& TaskScheduler::Allocate() {
    ++startedCount;
    TaskSlot* slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        // A deque keeps its elements in place when it grows at the end, which the slot pointers in
        // handles, queues and promises rely on.
        slot = &slots.emplace_back();
    }
    // Carried over the reset: going back to 1 would make a handle from the slot's first use match
    // again.
    uint32_t generation = slot->generation;
    *slot = TaskSlot{};
    slot->generation = generation;
    slot->live = true;
    slot->scheduler = this;
    ++liveCount;
    return *slot;
}

void TaskScheduler::FreeSlot(TaskSlot& slot) {
    slot.live = false;
    slot.handle = {};
    // Makes every handle and queue entry for the ended task stale, so queues need no search. A
    // handle holding generation 1 no longer matches once the slot reads 2.
    ++slot.generation;
    slot.runner = nullptr;
    --liveCount;
    freeSlots.push_back(&slot);
}

void TaskScheduler::Enqueue(TaskSlot& slot) {
    slot.frameStamp = time.frameCount;
    Entry e{&slot, slot.generation};
    switch (slot.wait) {
    case TaskWait::NextFrame:
    case TaskWait::Seconds:
    case TaskWait::RealSeconds:
    case TaskWait::Until: frameQueue.push_back(e); break;
    case TaskWait::EndOfFrame: endQueue.push_back(e); break;
    case TaskWait::FixedStep: fixedQueue.push_back(e); break;
    // A parent waiting on a sub-task is resumed by WakeParent, not by a queue.
    case TaskWait::None:
    case TaskWait::Child: break;
    }
}

bool TaskScheduler::IsReady(const TaskSlot& slot) const {
    switch (slot.wait) {
    case TaskWait::NextFrame: return time.frameCount > slot.frameStamp;
    // The frame test makes even a wait of zero seconds last until a later frame. A wait of 0.5
    // seconds begun at time 2.0 on frame 10 ends on the first frame from 11 on whose time is at
    // least 2.5.
    case TaskWait::Seconds: return time.frameCount > slot.frameStamp && time.time >= slot.wakeTime;
    case TaskWait::RealSeconds: return time.frameCount > slot.frameStamp && time.unscaledTime >= slot.wakeTime;
    case TaskWait::Until: {
        if (time.frameCount <= slot.frameStamp) {
            return false;
        }
        bool ready = false;
        TaskSlot& mutableSlot = const_cast<TaskSlot&>(slot);
        if (!Guard("task condition", [&] { ready = slot.predicate(slot.predicateContext); })) {
            // A condition that throws ends its task like any other failure.
            mutableSlot.stopRequested = true;
            // Reporting ready takes the slot past the readiness test in RunQueue, where
            // stopRequested sends it to Stop instead of Resume.
            return true;
        }
        return ready;
    }
    // Reaching this queue's run is itself the condition, so there is nothing more to test.
    case TaskWait::EndOfFrame:
    case TaskWait::FixedStep: return true;
    case TaskWait::None:
    case TaskWait::Child: return false;
    }
    return false;
}

void TaskScheduler::RunQueue(std::vector<Entry>& queue, std::vector<Entry>& spare) {
    // Tasks that wait again while this queue runs go to the (now empty) live queue, for next time.
    spare.clear();
    // Swapping keeps the capacity of both vectors for reuse, and a task that waits again during
    // this run cannot be resumed twice by it.
    std::swap(queue, spare);
    for (size_t i = 0; i < spare.size(); ++i) {
        Entry e = spare[i];
        TaskSlot& slot = *e.slot;
        // The task may have been stopped since it was queued, even by a task resumed earlier in
        // this loop, and its slot may already hold another one.
        if (!slot.live || slot.generation != e.generation) {
            continue;
        }
        if (!IsReady(slot)) {
            queue.push_back(e);
            continue;
        }
        if (slot.stopRequested) {
            Stop(slot);
            continue;
        }
        slot.wait = TaskWait::None;
        Resume(slot);
    }
    spare.clear();
}

void TaskScheduler::RunFrameQueue() { RunQueue(frameQueue, frameSpare); }
void TaskScheduler::RunEndOfFrameQueue() { RunQueue(endQueue, endSpare); }
void TaskScheduler::RunFixedStepQueue() { RunQueue(fixedQueue, fixedSpare); }

void TaskScheduler::Resume(TaskSlot& slot) {
    // While this is set, Stop only marks the slot, so the slot and its frame still exist when
    // resume returns. It is cleared before Finish, whose call to Stop would otherwise just mark
    // the slot again.
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    if (slot.handle.done() || slot.stopRequested) {
        Finish(slot);
    }
}

void TaskScheduler::Finish(TaskSlot& slot) {
    ++endedCount;
    bool failed = false;
    bool completed = slot.handle.done();
    if (completed) {
        if (std::exception_ptr error = slot.handle.promise().error) {
            // Set for TaskAborted too, so a failure climbs through every waiting ancestor that
            // doesn't catch it, but is logged once.
            failed = true;
            try {
                std::rethrow_exception(error);
            } catch (const TaskAborted&) {
                // The sub-task that failed has been logged already.
            } catch (const std::exception& e) {
                LogCallbackException("frame task", e.what());
            } catch (...) {
                LogCallbackException("frame task", "unknown exception");
            }
        }
    }
    if (!completed) {
        Stop(slot);
        return;
    }
    // Both handles are copied before Release, which frees the slot and changes its generation.
    TaskHandle self{&slot, slot.generation};
    TaskHandle parent = slot.parent;
    Release(slot);
    WakeParent(parent, self, failed);
}

void TaskScheduler::Stop(TaskSlot& slot) {
    if (!slot.live) {
        return;
    }
    if (slot.running) {
        // Destroying a frame that is executing is not allowed: finish it when it next suspends.
        slot.stopRequested = true;
        // Leaving the runner now lets StopAll move on to the next task, and lets the runner go
        // away before this task suspends.
        if (slot.runner) {
            slot.runner->Unlink(slot);
        }
        return;
    }
    TaskHandle self{&slot, slot.generation};
    TaskHandle parent = slot.parent;
    Release(slot);
    // A parent waiting on a sub-task that was stopped on its own carries on.
    WakeParent(parent, self, false);
}

void TaskScheduler::Release(TaskSlot& slot) {
    // The link is cleared before the child is stopped, so WakeParent finds no match and doesn't
    // resume the parent that is being torn down.
    TaskHandle child = std::exchange(slot.child, {});
    if (child.IsRunning()) {
        Stop(*child.slot);
    }
    if (slot.runner) {
        slot.runner->Unlink(slot);
    }
    slot.handle.destroy();
    FreeSlot(slot);
}

void TaskScheduler::WakeParent(TaskHandle parent, TaskHandle self, bool failed) {
    if (!parent.IsRunning()) {
        return;
    }
    TaskSlot& p = *parent.slot;
    // Wakes the parent only if it still waits for this very sub-task and isn't being stopped
    // itself.
    if (p.wait != TaskWait::Child || p.child.slot != self.slot || p.child.generation != self.generation ||
        p.stopRequested || (p.runner && p.runner->IsStoppingAll())) {
        return;
    }
    p.wait = TaskWait::None;
    p.child = {};
    p.childFailed = failed;
    // A running parent is still inside ChildAwaiter::await_suspend, which sees the cleared wait
    // and carries on without suspending. Resuming it here would re-enter an executing coroutine.
    if (!p.running) {
        Resume(p);
    }
}

// --- TaskRunner ------------------------------------------------------------------------------

void TaskRunner::Link(TaskSlot& slot) {
    // New tasks go to the front, so StopAll takes a sub-task before the parent that started it.
    slot.runner = this;
    slot.prev = nullptr;
    slot.next = head;
    if (head) {
        head->prev = &slot;
    }
    head = &slot;
    ++count;
}

void TaskRunner::Unlink(TaskSlot& slot) {
    if (slot.runner != this) {
        return;
    }
    if (slot.prev) {
        slot.prev->next = slot.next;
    } else {
        head = slot.next;
    }
    if (slot.next) {
        slot.next->prev = slot.prev;
    }
    slot.prev = slot.next = nullptr;
    slot.runner = nullptr;
    --count;
}

TaskHandle TaskRunner::Start(Task task) {
    assert(scheduler && "TaskRunner used before it was bound to the engine");
    // A task turned away here is destroyed with the parameter, without having run.
    if (!task.Valid() || !scheduler) {
        return {};
    }
    TaskSlot& slot = scheduler->Allocate();
    slot.handle = task.Release();
    // Awaiters find their slot through the promise, so this must be set before the first resume.
    slot.handle.promise().slot = &slot;
    Link(slot);
    // Taken before Resume: if the task ends at once, its slot is freed and this handle correctly
    // reads as not running.
    TaskHandle handle{&slot, slot.generation};
    scheduler->Resume(slot);
    return handle;
}

void TaskRunner::Stop(TaskHandle handle) {
    // Ignores stale handles and tasks that belong to another runner.
    if (handle.IsRunning() && handle.slot->runner == this) {
        handle.slot->scheduler->Stop(*handle.slot);
    }
}

void TaskRunner::StopAll() {
    // A parent must not carry on because its sub-task stopped: it is being stopped too.
    stoppingAll = true;
    while (head) {
        TaskSlot* slot = head;
        slot->scheduler->Stop(*slot);
        if (head == slot) {
            // Stop always unlinks; this only guards against a broken list.
            Unlink(*slot);
        }
    }
    stoppingAll = false;
}

namespace {
// The parameters are taken by value because they live in the coroutine frame across the wait.
// Stopping the task destroys the action uncalled.
Task DelayTask(float seconds, std::function<void()> action, bool unscaled) {
    // One await point: clang 14 (the web toolchain) fails to split this coroutine at -O2 with two.
    co_await detail::WaitAwaiter{unscaled ? TaskWait::RealSeconds : TaskWait::Seconds, seconds};
    action();
}
} // namespace

TaskHandle TaskRunner::Delay(float seconds, std::function<void()> action, bool unscaled) {
    return Start(DelayTask(seconds, std::move(action), unscaled));
}

// --- Awaiters --------------------------------------------------------------------------------

namespace detail {

void WaitAwaiter::await_suspend(Task::Handle h) {
    TaskSlot& slot = *h.promise().slot;
    // The wait kind and wake time must be in place before Enqueue, which picks the queue from the
    // kind.
    slot.wait = kind;
    const Time& time = slot.scheduler->GetTime();
    if (kind == TaskWait::Seconds) {
        slot.wakeTime = time.time + seconds;
    } else if (kind == TaskWait::RealSeconds) {
        slot.wakeTime = time.unscaledTime + seconds;
    }
    slot.scheduler->Enqueue(slot);
}

bool ChildAwaiter::await_suspend(Task::Handle h) {
    TaskSlot& parent = *h.promise().slot;
    parentSlot = &parent;
    TaskRunner* runner = parent.runner;
    // A parent that was stopped while running has no runner any more; it goes on without starting
    // the sub-task.
    if (!runner || !child.Valid()) {
        return false;
    }
    // Mark the parent as waiting before the child runs, so a child that ends at once can tell.
    parent.wait = TaskWait::Child;
    parent.childFailed = false;
    TaskHandle parentHandle{&parent, parent.generation};
    TaskSlot& slot = parent.scheduler->Allocate();
    slot.handle = child.Release();
    slot.handle.promise().slot = &slot;
    slot.parent = parentHandle;
    runner->Link(slot);
    started = TaskHandle{&slot, slot.generation};
    parent.child = started;
    parent.scheduler->Resume(slot);
    if (parent.wait != TaskWait::Child) {
        // The child ended without waiting; Finish saw the parent running and left it to us.
        failed = parent.childFailed;
        return false;
    }
    return true;
}

// The local flag covers a sub-task that failed before its first wait, the slot's flag one that
// failed later. The throw surfaces at the parent's co_await.
void ChildAwaiter::await_resume() const {
    if (failed || (parentSlot && parentSlot->childFailed)) {
        throw TaskAborted{};
    }
}

} // namespace detail

} // namespace Engine
