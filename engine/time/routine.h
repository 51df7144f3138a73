// engine/time/routine.h — timed routines as C++ coroutines.
//
//   engine::Routine FadeIn(float seconds) {
//       while (volume < 1) { volume += Step(); co_await engine::WaitFrame{}; }
//       co_await engine::WaitSeconds{0.5f};
//       co_await OtherRoutine();          // runs it to its end before going on
//   }
//   StartRoutine(FadeIn(1.0f), "FadeIn");
//
// A routine belongs to the component that started it and dies with it. A wait always ends
// in a later frame than the one it began in.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class RoutineTask;

class Routine {
public:
    struct promise_type {
        std::exception_ptr exception;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }

    bool Valid() const { return static_cast<bool>(handle); }
    Handle Release() { return std::exchange(handle, {}); }

    // co_await on a routine runs it as part of the awaiting one.
    bool await_ready() const noexcept { return !handle; }
    void await_suspend(std::coroutine_handle<>);
    void await_resume() const noexcept {}

private:
    Handle handle;
};

// Resume in the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Resume in the first frame whose game time has passed the start of the wait plus `seconds`.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// A started routine: a stack of coroutines (the routine and the ones it awaits) with the
// condition that wakes it. Driven by the routine runner.
class RoutineTask {
public:
    RoutineTask(Routine::Handle root, std::string name, const void* owner);
    ~RoutineTask();
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;

    const std::string& Name() const { return name; }
    const void* Owner() const { return owner; }
    bool Finished() const { return stack.empty() || stopRequested; }
    // Destroys every coroutine frame; the task is finished afterwards. A routine that stops
    // itself (or an outer routine still on the stack) runs on to its next wait first.
    void Stop();
    // Runs until the routine waits or ends. Rethrows what a coroutine threw.
    void Resume(long long frame, double time);
    bool Due(long long frame, double time) const;

private:
    friend class Routine;
    friend struct WaitFrame;
    friend struct WaitSeconds;

    std::vector<Routine::Handle> stack;
    std::string name;
    const void* owner;
    bool childPushed = false;
    bool resuming = false;
    bool stopRequested = false;
    long long suspendFrame = 0;
    long long wakeFrame = 0;
    double wakeTime = 0;
    long long currentFrame = 0;
    double currentTime = 0;
};

// What a caller keeps of a started routine; reads as not running once it ended or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task(std::move(t)) {}
    bool IsRunning() const {
        auto t = task.lock();
        return t && !t->Finished();
    }
    std::shared_ptr<RoutineTask> Task() const { return task.lock(); }

private:
    std::weak_ptr<RoutineTask> task;
};

// Every started routine, in start order.
class RoutineRunner {
public:
    ~RoutineRunner();
    // Runs it at once to its first wait; returns a handle (not running if it already ended).
    RoutineHandle Start(Routine routine, std::string name, const void* owner, long long frame, double time);
    void Stop(const RoutineHandle& handle);
    void StopNamed(const void* owner, std::string_view name);
    void StopOwner(const void* owner);
    void StopAll();
    // Resumes every routine whose wait is over.
    void Update(long long frame, double time);
    size_t RunningCount() const;

private:
    std::vector<std::shared_ptr<RoutineTask>> tasks;
};

}  // namespace engine
