#include "engine/time/routine.h"

#include <algorithm>

namespace engine {
namespace {

// The task being resumed right now; waits and nested routines report to it.
thread_local RoutineTask* runningTask = nullptr;

}  // namespace

void Routine::await_suspend(std::coroutine_handle<>) {
    runningTask->stack.push_back(Release());
    runningTask->childPushed = true;
}

void WaitFrame::await_suspend(std::coroutine_handle<>) const {
    RoutineTask* task = runningTask;
    task->suspendFrame = task->currentFrame;
    task->wakeFrame = task->currentFrame + 1;
    task->wakeTime = task->currentTime;
}

void WaitSeconds::await_suspend(std::coroutine_handle<>) const {
    RoutineTask* task = runningTask;
    task->suspendFrame = task->currentFrame;
    task->wakeFrame = task->currentFrame + 1;
    task->wakeTime = task->currentTime + static_cast<double>(seconds);
}

RoutineTask::RoutineTask(Routine::Handle root, std::string taskName, const void* taskOwner)
    : name(std::move(taskName)), owner(taskOwner) {
    if (root) stack.push_back(root);
}

RoutineTask::~RoutineTask() { Stop(); }

void RoutineTask::Stop() {
    if (resuming) {
        stopRequested = true;
        return;
    }
    while (!stack.empty()) {
        stack.back().destroy();
        stack.pop_back();
    }
}

bool RoutineTask::Due(long long frame, double time) const {
    // A small tolerance keeps float sums of frame times from missing a wait by a hair.
    return !Finished() && frame >= wakeFrame && time + 1e-9 >= wakeTime;
}

void RoutineTask::Resume(long long frame, double time) {
    currentFrame = frame;
    currentTime = time;
    if (Finished() || resuming) return;
    RoutineTask* outer = runningTask;
    runningTask = this;
    resuming = true;
    struct Restore {
        RoutineTask* self;
        RoutineTask* outer;
        ~Restore() {
            runningTask = outer;
            self->resuming = false;
            if (self->stopRequested) self->Stop();
        }
    } restore{this, outer};

    while (!stack.empty()) {
        Routine::Handle top = stack.back();
        childPushed = false;
        top.resume();
        if (stopRequested) return;  // stopped from inside; frames go when Restore runs
        if (childPushed) continue;  // run the awaited routine at once
        if (!top.done()) return;    // waiting
        std::exception_ptr failure = top.promise().exception;
        top.destroy();
        stack.pop_back();
        if (failure) {
            stopRequested = true;
            std::rethrow_exception(failure);
        }
        // the awaiting routine goes on at once
    }
}

RoutineRunner::~RoutineRunner() { StopAll(); }

RoutineHandle RoutineRunner::Start(Routine routine, std::string name, const void* owner, long long frame,
                                   double time) {
    if (!routine.Valid()) return {};
    auto task = std::make_shared<RoutineTask>(routine.Release(), std::move(name), owner);
    tasks.push_back(task);
    RoutineHandle handle{task};
    task->Resume(frame, time);
    return handle;
}

void RoutineRunner::Stop(const RoutineHandle& handle) {
    if (auto task = handle.Task()) task->Stop();
}

void RoutineRunner::StopNamed(const void* owner, std::string_view name) {
    for (auto& task : tasks)
        if (task->Owner() == owner && task->Name() == name) task->Stop();
}

void RoutineRunner::StopOwner(const void* owner) {
    for (auto& task : tasks)
        if (task->Owner() == owner) task->Stop();
}

void RoutineRunner::StopAll() {
    // Stopping destroys coroutine frames, whose locals may start or stop other routines.
    auto all = std::move(tasks);
    tasks.clear();
    for (auto& task : all) task->Stop();
}

void RoutineRunner::Update(long long frame, double time) {
    // Routines started during this pass wait for the next one.
    const size_t count = tasks.size();
    for (size_t i = 0; i < count && i < tasks.size(); ++i) {
        std::shared_ptr<RoutineTask> task = tasks[i];
        if (task->Due(frame, time)) task->Resume(frame, time);
    }
    std::erase_if(tasks, [](const std::shared_ptr<RoutineTask>& t) { return t->Finished(); });
}

size_t RoutineRunner::RunningCount() const {
    return static_cast<size_t>(std::count_if(tasks.begin(), tasks.end(), [](auto& t) { return !t->Finished(); }));
}

}  // namespace engine
