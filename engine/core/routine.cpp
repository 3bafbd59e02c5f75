/*
 * Turns what a routine waits on into a Wait record and resumes the coroutine once that wait is
 * over. makeWait stamps the record from the clock routineClock() points at, and step later
 * compares it with the clock it is handed, so both must be the same clock. begin and step return
 * true while the routine still has something to wait for.
 */
#include "engine/core/routine.h"

#include "engine/base/clock.h"

namespace engine {

namespace detail {
const Clock*& routineClock() {
    static const Clock* clock = nullptr;
    return clock;
}

namespace {
Wait waitFor(Wait::Kind kind, double until, std::function<bool()> predicate = {}) {
    const Clock* c = routineClock();
    return Wait{kind, until, std::move(predicate), c ? c->frameCount() : 0};
}
}  // namespace

Wait makeWait(const WaitSeconds& w) {
    const Clock* c = routineClock();
    // The deadline is absolute: 1.5 seconds asked for at time 12.0 is stored as 13.5.
    return waitFor(Wait::Kind::GameTime, (c ? c->time() : 0.0) + w.seconds);
}
Wait makeWait(const WaitRealSeconds& w) {
    const Clock* c = routineClock();
    return waitFor(Wait::Kind::RealTime, (c ? c->realTime() : 0.0) + w.seconds);
}
Wait makeWait(const NextFrame&) {
    return waitFor(Wait::Kind::NextFrame, 0.0);
}
Wait makeWait(const EndOfFrame&) {
    return waitFor(Wait::Kind::EndOfFrame, 0.0);
}
Wait makeWait(WaitUntil w) {
    return waitFor(Wait::Kind::Predicate, 0.0, std::move(w.predicate));
}

bool ChildAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    // The child runs at once up to its first wait, as a routine started directly does.
    if (!child.begin()) return false;  // finished without waiting: carry on in the parent
    h.promise().wait = Wait{Wait::Kind::Child, 0.0, {}, 0};
    h.promise().child = std::make_unique<Routine>(std::move(child));
    return true;
}
}  // namespace detail

bool Routine::resumeAndCheck() {
    handle_.resume();
    // Copied out before reset() lets go of the coroutine whose promise holds the error.
    if (handle_.promise().error) {
        auto error = handle_.promise().error;
        reset();
        std::rethrow_exception(error);
    }
    return !handle_.done();
}

bool Routine::begin() {
    if (!handle_ || handle_.done()) return false;
    return resumeAndCheck();
}

bool Routine::step(const Clock& clock, Phase phase) {
    if (!handle_ || handle_.done()) return false;
    auto& p = handle_.promise();
    bool ready = false;
    // A wait made in frame 10 can end in frame 11 at the earliest, so even zero seconds or a
    // predicate that already holds costs one frame. EndOfFrame skips this test and can end in the
    // frame it was made.
    const bool laterFrame = clock.frameCount() > p.wait.frame;
    const bool framePhase = phase == Phase::Frame && laterFrame;
    switch (p.wait.kind) {
        case Wait::Kind::NextFrame:
            ready = framePhase;
            break;
        case Wait::Kind::EndOfFrame:
            ready = phase == Phase::EndOfFrame;
            break;
        case Wait::Kind::GameTime:
            ready = framePhase && clock.time() >= p.wait.until;
            break;
        case Wait::Kind::RealTime:
            ready = framePhase && clock.realTime() >= p.wait.until;
            break;
        case Wait::Kind::Predicate:
            ready = framePhase && (!p.wait.predicate || p.wait.predicate());
            break;
        case Wait::Kind::Child: {
            // Once the child has finished, the parent resumes in this same call, whatever the
            // phase.
            if (p.child && p.child->step(clock, phase)) return true;
            p.child.reset();
            ready = true;
            break;
        }
    }
    if (!ready) return true;
    return resumeAndCheck();
}

}  // namespace engine
