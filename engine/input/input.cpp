/*
 * Gathers what devices and scripts write between frames and settles it into the state components
 * read. Writers leave axis values, button holders, queued presses and touch events; beginFrame()
 * runs the frame hook, then works out button and pointer edges, swaps in the summed deltas and
 * plays the touch queue. Axis values and the pointer position skip that step and show at once.
 * replacePending() has to act before beginFrame() consumes the writes, which is why the hook runs
 * first.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {

// Values 0.5 and -0.8 with a delta of 0.1 give -0.7: the larger magnitude wins with its sign, then
// the delta is added. On equal magnitudes the earlier source stays, and the sum is not clamped.
float Input::axis(const std::string& name) const {
    float v = 0.0f;
    if (auto it = axes_.find(name); it != axes_.end())
        for (const auto& s : it->second)
            if (std::fabs(s.value) > std::fabs(v)) v = s.value;
    if (auto it = frameDeltas_.find(name); it != frameDeltas_.end()) v += it->second;
    return v;
}

void Input::setAxisFrom(std::string_view source, const std::string& name, float value) {
    // A NaN from a broken device or script would spread into every position it moves.
    if (!std::isfinite(value)) value = 0.0f;
    auto& sources = axes_[name];
    auto it =
        std::find_if(sources.begin(), sources.end(), [&](const AxisSource& s) { return s.source == source; });
    if (value == 0.0f) {
        if (it != sources.end()) sources.erase(it);
    } else if (it != sources.end()) {
        it->value = value;
    } else {
        sources.push_back({std::string(source), value});
    }
}

bool Input::button(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}
// The edge is the difference between two flags set by beginFrame(). As setButtonNow() changes held
// but not wasHeld, a press made with it shows here in the same frame.
bool Input::buttonDown(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held && !it->second.wasHeld;
}
bool Input::buttonUp(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && !it->second.held && it->second.wasHeld;
}
bool Input::buttonHeldLastFrame(const std::string& name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.wasHeld;
}

// True when the source was not yet holding. setButtonFrom() queues a press just then, so repeated
// reports of a held key queue one press.
bool Input::addHolder(ButtonState& b, std::string_view source) {
    if (std::find(b.holders.begin(), b.holders.end(), source) != b.holders.end()) return false;
    b.holders.emplace_back(source);
    return true;
}

void Input::removeHolder(ButtonState& b, std::string_view source) {
    auto it = std::find(b.holders.begin(), b.holders.end(), source);
    if (it != b.holders.end()) b.holders.erase(it);
}

void Input::setButtonFrom(std::string_view source, const std::string& name, bool held) {
    auto& b = buttons_[name];
    if (held) {
        if (addHolder(b, source)) b.pressQueued = true;
    } else {
        removeHolder(b, source);
    }
}

// Queues no press, since the change already counts in this frame; the holder stays listed, so
// beginFrame() keeps the button held next frame.
void Input::setButtonNow(std::string_view source, const std::string& name, bool held) {
    auto& b = buttons_[name];
    if (held) {
        addHolder(b, source);
        b.held = true;
    } else {
        removeHolder(b, source);
        // Other holders, or a queued press that took effect this frame, keep the button held, so a
        // release here cannot cut that one frame short.
        b.held = !b.holders.empty() || b.pressedThisFrame;
    }
}

void Input::tapButton(const std::string& name) {
    buttons_[name].pressQueued = true;
}

// Queued presses stay, so one made just before the release still shows for a frame.
void Input::releaseSource(std::string_view source) {
    for (auto& [name, b] : buttons_) removeHolder(b, source);
    for (auto& [name, sources] : axes_)
        std::erase_if(sources, [&](const AxisSource& s) { return s.source == source; });
}

void Input::setPointerHeld(bool held) {
    if (held && !pointerHeldNext_) pointerPressQueued_ = true;
    pointerHeldNext_ = held;
}

// Points into touches_, so it must not be kept past the next beginFrame(), which erases and adds
// touches. An ended touch is still found during its last frame.
const Touch* Input::findTouch(std::int64_t id) const {
    auto it = std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::touchDown(std::int64_t id, Vec2 position) {
    touchEvents_.push_back({TouchEventKind::Down, id, position});
}
void Input::touchMoved(std::int64_t id, Vec2 position) {
    touchEvents_.push_back({TouchEventKind::Move, id, position});
}
void Input::touchUp(std::int64_t id, Vec2 position) {
    touchEvents_.push_back({TouchEventKind::Up, id, position});
}
void Input::cancelTouches() {
    touchEvents_.push_back({TouchEventKind::CancelAll, 0, {}});
}

// Allows one begin or end per id and frame. With Down and Up for id 7 in one queue, Down lists it
// as Began and marks it changed, so Up is deferred; next frame the phase is reset to Stationary
// and Up makes it Ended.
void Input::applyTouchEvents() {
    // Done before the events, so an id whose touch ended last frame can begin again in this one.
    std::erase_if(touches_, [](const Touch& t) { return t.ended(); });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {0.0f, 0.0f};
    }

    // Ids that began or ended this frame; any further change to them waits a frame, and
    // so does everything queued after it for the same id, to keep the order.
    std::vector<std::int64_t> changed;
    std::vector<std::int64_t> waiting;
    std::vector<TouchEvent> deferred;
    auto contains = [](const std::vector<std::int64_t>& ids, std::int64_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    auto defer = [&](const TouchEvent& e) {
        deferred.push_back(e);
        if (!contains(waiting, e.id)) waiting.push_back(e.id);
    };
    auto end = [&](const TouchEvent& e, TouchPhase phase) {
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
        if (it == touches_.end() || it->ended()) return;  // nothing to end
        if (contains(changed, e.id)) return defer(e);
        // Cancels queued for waiting ids carry no real position, so the touch is moved just for an
        // Up.
        if (phase == TouchPhase::Ended) {
            it->delta += e.position - it->position;
            it->position = e.position;
        }
        it->phase = phase;
        changed.push_back(e.id);
    };

    auto events = std::move(touchEvents_);
    touchEvents_.clear();
    for (const auto& e : events) {
        if (e.kind == TouchEventKind::CancelAll) {
            // end() changes touches in place and adds or removes none, so this walk stays valid. A
            // touch that began this frame gets a cancel here and another below; the later one
            // finds it ended and does nothing.
            for (const auto& t : touches_)
                if (!t.ended()) end({TouchEventKind::Cancel, t.id, t.position}, TouchPhase::Canceled);
            // Fingers still waiting to begin are cancelled right after they do.
            for (auto id : waiting) deferred.push_back({TouchEventKind::Cancel, id, {}});
            continue;
        }
        if (contains(waiting, e.id)) {
            deferred.push_back(e);
            continue;
        }
        auto it =
            std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == e.id; });
        switch (e.kind) {
            case TouchEventKind::Down:
                if (it == touches_.end()) {
                    touches_.push_back({e.id, e.position, e.position, {0.0f, 0.0f}, TouchPhase::Began});
                    changed.push_back(e.id);
                } else if (it->ended()) {
                    defer(e);  // the same id reused before its old touch left the list
                } else {
                    it->delta += e.position - it->position;  // a repeated down: just a move
                    it->position = e.position;
                }
                break;
            case TouchEventKind::Move:
                if (it != touches_.end() && !it->ended()) {
                    it->delta += e.position - it->position;
                    it->position = e.position;
                    // A touch that began this frame stays Began even if it moves, or components
                    // would miss its start.
                    if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
                }
                break;
            case TouchEventKind::Up:
                end(e, TouchPhase::Ended);
                break;
            case TouchEventKind::Cancel:
                end(e, TouchPhase::Canceled);
                break;
            case TouchEventKind::CancelAll:
                break;
        }
    }
    // Put in front, so the next frame handles them before what devices report in the meantime.
    touchEvents_.insert(touchEvents_.begin(), deferred.begin(), deferred.end());
}

PendingInput Input::pending() const {
    PendingInput p;
    for (const auto& [name, sources] : axes_)
        for (const auto& s : sources) p.axes.push_back({name, s.source, s.value});
    for (const auto& [name, value] : axisDeltas_)
        if (value != 0.0f) p.deltas.push_back({name, value});
    for (const auto& [name, b] : buttons_)
        if (!b.holders.empty() || b.pressQueued) p.buttons.push_back({name, b.holders, b.pressQueued});
    std::sort(p.axes.begin(), p.axes.end(), [](const auto& a, const auto& b) {
        return std::tie(a.name, a.source) < std::tie(b.name, b.source);
    });
    std::sort(p.deltas.begin(), p.deltas.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::sort(p.buttons.begin(), p.buttons.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    p.touchEvents = touchEvents_;
    p.pointer = pointer_;
    p.pointerHeld = pointerHeldNext_;
    p.pointerPressQueued = pointerPressQueued_;
    p.keyboardMouse = keyboardMouseNext_;
    return p;
}

// Replaces the writes but not last frame's results: held flags, listed touches and pointerHeld_
// stay, so edges match the recording just when the replay started from the same state.
void Input::replacePending(const PendingInput& state) {
    for (auto& [name, sources] : axes_) sources.clear();
    for (const auto& a : state.axes) setAxisFrom(a.source, a.name, a.value);
    axisDeltas_.clear();
    for (const auto& d : state.deltas)
        if (std::isfinite(d.value)) axisDeltas_[d.name] += d.value;
    // Entries are emptied, not erased: a button absent from the state still needs its held flag
    // for buttonUp() to report the release.
    for (auto& [name, b] : buttons_) {
        b.holders.clear();
        b.pressQueued = false;
    }
    for (const auto& r : state.buttons) {
        auto& b = buttons_[r.name];
        for (const auto& h : r.holders) addHolder(b, h);
        b.pressQueued = r.pressQueued;
    }
    touchEvents_ = state.touchEvents;
    pointer_ = state.pointer;
    pointerHeldNext_ = state.pointerHeld;
    pointerPressQueued_ = state.pointerPressQueued;
    keyboardMouseNext_ = state.keyboardMouse;
}

void Input::beginFrame() {
    if (frameHook_) frameHook_(*this);
    for (auto& [name, b] : buttons_) {
        b.wasHeld = b.held;
        // A queued press keeps the button held for this frame even if released since.
        b.pressedThisFrame = b.pressQueued;
        b.held = !b.holders.empty() || b.pressQueued;
        b.pressQueued = false;
    }
    // The swap hands over the summed deltas; the clear then drops last frame's, including those
    // from addAxisDeltaNow().
    frameDeltas_.swap(axisDeltas_);
    axisDeltas_.clear();
    const bool heldNow = pointerHeldNext_ || pointerPressQueued_;
    pointerPressQueued_ = false;
    // Both edges need pointerHeld_ from the previous frame, so it is updated after them. Starting
    // from up, a press and release between frames gives pointerDown_ now and pointerUp_ in the
    // next frame.
    pointerDown_ = heldNow && !pointerHeld_;
    pointerUp_ = !heldNow && pointerHeld_;
    pointerHeld_ = heldNow;
    keyboardMouseUsed_ = keyboardMouseNext_;
    keyboardMouseNext_ = false;
    applyTouchEvents();
}

}  // namespace engine
