#pragma once
// Routines: behaviour methods that wait between steps, written as C++20 coroutines.
//
//   vt::Routine LoadingScript::run() {
//       co_await vt::waitSeconds(1);            // game seconds: stands still at time scale 0
//       co_await vt::waitFrame();               // the next frame
//       co_await vt::waitUntil([&] { return load.isDone(); });
//   }
//   startRoutine(run());
//
// GCC 12 mishandles a temporary inside co_await when the routine is destroyed mid-wait: a
// waitUntil whose condition captures something with a destructor (a shared_ptr) must be a named
// local (`auto until = waitUntil(...); co_await until;`). Plain pointer captures are fine.
//
// A routine runs at once up to its first wait when started; afterwards it resumes in the frame's
// routine pass. It belongs to its behaviour: it ends when the behaviour is destroyed, when its
// object is deactivated, or when the behaviour calls stopRoutines().
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace vt {

class Engine;

struct WaitSeconds { float seconds; };
struct WaitFrame {};
struct WaitUntil { std::function<bool()> condition; };

inline WaitSeconds waitSeconds(float s) { return {s}; }
inline WaitFrame waitFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }

class Routine {
public:
    enum class WaitKind { None, Seconds, Frame, Until };

    struct promise_type {
        Engine* engine = nullptr;
        WaitKind wait = WaitKind::None;
        double dueGameTime = 0;
        unsigned long long afterFrame = 0;
        std::function<bool()> condition;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitFrame);
        std::suspend_always await_transform(WaitUntil w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

}  // namespace vt
