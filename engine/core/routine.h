#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Clock;

// What a suspended routine waits for.
struct Wait {
    enum class Kind { NextFrame, EndOfFrame, GameTime, RealTime, Predicate, Child };
    Kind kind = Kind::NextFrame;
    double until = 0.0;               // for GameTime / RealTime: absolute clock value
    std::function<bool()> predicate;  // for Predicate
    std::uint64_t frame = 0;          // frame in which the wait began: a frame-phase wait
                                      // never resumes in that same frame
};

struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

class Routine;

namespace detail {
// The clock routines read when they start a timed wait; set by the engine while it runs a scene.
const Clock*& routineClock();
}  // namespace detail

// A waiting routine: a C++20 coroutine that the owning component starts with
// startRoutine(). It ends without resuming when its owner goes away. Never write it as a
// capturing lambda: captures die with the lambda object, not with the coroutine frame.
class Routine {
public:
    struct promise_type {
        Wait wait;
        std::unique_ptr<Routine> child;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        template <class A>
        auto await_transform(A&& a);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    enum class Phase { Frame, EndOfFrame };
    // Resumes the routine if what it waits for has come in this phase. Returns false once
    // it has finished. An exception thrown inside is rethrown here, after which it is done.
    bool step(const Clock& clock, Phase phase);
    // Runs the routine up to its first wait.
    bool begin();

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    bool resumeAndCheck();
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct WaitAwaiter {
    Routine::promise_type* promise;
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
struct ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};
Wait makeWait(const WaitSeconds& w);
Wait makeWait(const WaitRealSeconds& w);
Wait makeWait(const NextFrame&);
Wait makeWait(const EndOfFrame&);
Wait makeWait(WaitUntil w);
}  // namespace detail

template <class A>
auto Routine::promise_type::await_transform(A&& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, Routine>) {
        return detail::ChildAwaiter{std::move(a)};
    } else {
        return detail::WaitAwaiter{this, detail::makeWait(std::forward<A>(a))};
    }
}

}  // namespace engine
