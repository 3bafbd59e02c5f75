/*
 * Lays out the UI as a back-to-front list, finds what lies under a point, and works controls from
 * the pointer or from code. collectUi supplies the list that hitTest reads backwards and
 * controlsFor filters by handler. processInput turns pointer state into hover, press, click and
 * drag, while click, setSlider and setToggle do the same work for code and first tell the
 * observer. Handlers run through invoke on both routes.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/base/guarded.h"

namespace engine::ui {

namespace {

// Adds a parent before its children, and siblings in order, so later entries are drawn over
// earlier ones. An inactive object drops its whole subtree, and one without a Rect passes its
// parent's rectangle on.
void walk(Object& o, Canvas* canvas, const RectF& parentRect, float scale, std::vector<UiNode>& out) {
    if (!o.activeInHierarchy()) return;
    RectF rect = parentRect;
    if (auto* r = o.getComponent<Rect>()) rect = r->resolve(parentRect);
    out.push_back({&o, canvas, rect, scale});
    for (auto* child : o.children()) walk(*child, canvas, rect, scale, out);
}

bool isRaycastTarget(Object& o) {
    if (auto* img = o.getComponent<Image>(); img && img->isEnabled() && img->raycastTarget) return true;
    if (auto* txt = o.getComponent<Text>(); txt && txt->isEnabled() && txt->raycastTarget) return true;
    return false;
}

}  // namespace

std::vector<UiNode> collectUi(Scene& scene, int screenWidth, int screenHeight) {
    auto canvases = scene.findAll<Canvas>();
    // The stable sort keeps canvases with equal sortOrder in the order findAll gave, so the list
    // does not shuffle between calls.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<UiNode> out;
    for (Canvas* c : canvases) {
        // A canvas nested in another canvas's tree is drawn as part of that tree.
        if (c->object().parent() && c->object().parent()->getComponentInParent<Canvas>()) continue;
        Vec2 size = c->sizeFor(screenWidth, screenHeight);
        walk(c->object(), c, RectF{0.0f, 0.0f, size.x, size.y}, c->scaleFor(screenWidth, screenHeight), out);
    }
    return out;
}

std::optional<RectF> rectOf(const Object& object, int screenWidth, int screenHeight) {
    std::vector<const Object*> chain;
    const Canvas* canvas = nullptr;
    // Climbs to the nearest canvas, then resolves rectangles from the canvas down, since each one
    // depends on its parent's. Active state is not looked at, so a hidden object still gets a
    // rectangle.
    for (const Object* o = &object; o; o = o->parent()) {
        chain.push_back(o);
        if ((canvas = o->getComponent<Canvas>())) break;
    }
    if (!canvas) return std::nullopt;
    Vec2 size = canvas->sizeFor(screenWidth, screenHeight);
    RectF rect{0.0f, 0.0f, size.x, size.y};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto* r = (*it)->getComponent<Rect>()) rect = r->resolve(rect);
    return rect;
}

std::optional<Hit> EventSystem::hitTest(Scene& scene, Vec2 viewportPoint) const {
    const int w = engine_.display().nativeWidth(), h = engine_.display().nativeHeight();
    auto nodes = collectUi(scene, w, h);
    // Goes front to back and stops at the first target containing the point. A target with no
    // control still ends the search, which is how a plain panel blocks the buttons behind it.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        // The point is a fraction of the screen, and each canvas may have its own units: (0.5,
        // 0.25) on a canvas sized 1280 by 720 becomes (640, 180).
        Vec2 p = viewportPoint * it->canvas->sizeFor(w, h);
        if (!it->rect.contains(p) || !isRaycastTarget(*it->object)) continue;
        Hit hit{it->object, nullptr, it->rect, it->canvas};
        // Climbs from the target to its control, so a hit on a button's label counts as the
        // button. A disabled control is passed over, and the climb ends at the canvas.
        for (Object* o = it->object; o; o = o->parent()) {
            if (auto* c = o->getComponent<Control>(); c && c->isActiveAndEnabled()) {
                hit.control = c;
                // Control::click is given this rectangle, so it has to be the control's and not
                // that of the child that was hit.
                if (auto r = rectOf(*o, w, h)) hit.rect = *r;
                break;
            }
            if (o == &it->canvas->object()) break;
        }
        return hit;
    }
    return std::nullopt;
}

// Keeps draw order, which ControlAction::index counts in. Covered controls are included; only
// click checks for that.
std::vector<Control*> EventSystem::controlsFor(Scene& scene, const std::string& handler) const {
    std::vector<Control*> out;
    for (auto& node : collectUi(scene, engine_.display().nativeWidth(), engine_.display().nativeHeight()))
        if (auto* c = node.object->getComponent<Control>();
            c && c->isActiveAndEnabled() && c->handler == handler)
            out.push_back(c);
    return out;
}

// The reverse of hitTest's scaling: a centre at (640, 180) on a 1280 by 720 canvas gives (0.5,
// 0.25). Without a canvas it returns (-1, -1), a point off the screen.
Vec2 EventSystem::viewportCenterOf(Scene&, const Control& control) const {
    const int w = engine_.display().nativeWidth(), h = engine_.display().nativeHeight();
    auto rect = rectOf(control.object(), w, h);
    const Canvas* canvas = control.object().getComponentInParent<Canvas>();
    if (!rect || !canvas) return {-1.0f, -1.0f};
    return rect->center() / canvas->sizeFor(w, h);
}

void EventSystem::invoke(Control& control, const std::function<void()>& fn) {
    runGuarded(fn, [&] { return "handler " + control.handler; });
}

bool EventSystem::click(Scene& scene, Control& control, std::string* why) {
    Vec2 at = viewportCenterOf(scene, control);
    auto hit = hitTest(scene, at);
    // Tested before interactable, so a covered control that is also not interactable is reported
    // as covered.
    if (!hit || hit->control != &control) {
        if (why) *why = hit && hit->object ? "covered by '" + hit->object->name() + "'" : "not hit-testable";
        return false;
    }
    if (!control.interactable) {
        if (why) *why = "not interactable";
        return false;
    }
    const int w = engine_.display().nativeWidth(), h = engine_.display().nativeHeight();
    Vec2 p = at * hit->canvas->sizeFor(w, h);
    RectF rect = hit->rect;
    // Told before the handler runs, because the handler may hide or remove controls and so change
    // the index. The point and rectangle are worked out beforehand for the same reason.
    tell(scene, ControlAction::Kind::Click, control, 0.0f);
    invoke(control, [&] { control.click(p, rect); });
    return true;
}

// Makes no hit test, so unlike click it also works a slider that is covered. The observer gets the
// value as requested, before setValue has seen it.
bool EventSystem::setSlider(Scene& scene, Slider& slider, float value, std::string* why) {
    if (!slider.interactable) {
        if (why) *why = "not interactable";
        return false;
    }
    tell(scene, ControlAction::Kind::Slider, slider, value);
    invoke(slider, [&] { slider.setValue(value); });
    return true;
}

bool EventSystem::setToggle(Scene& scene, Toggle& toggle, bool on, std::string* why) {
    if (!toggle.interactable) {
        if (why) *why = "not interactable";
        return false;
    }
    // A toggle's state travels as 1 or 0, and perform reads anything but 0 as on.
    tell(scene, ControlAction::Kind::Toggle, toggle, on ? 1.0f : 0.0f);
    invoke(toggle, [&] { toggle.setIsOn(on); });
    return true;
}

bool EventSystem::perform(Scene& scene, const ControlAction& action, std::string* why) {
    const auto list = controlsFor(scene, action.handler);
    // The index counts from 0 but the message from 1: index 2 with two controls found reads
    // "control 3" and "(2 visible)".
    if (action.index >= list.size()) {
        if (why)
            *why = "control " + std::to_string(action.index + 1) + " bound to " + action.handler +
                   " is not there (" + std::to_string(list.size()) + " visible)";
        return false;
    }
    Control& control = *list[action.index];
    // Goes through the same calls as the first time, so their checks apply again and an observer
    // is told of the replayed action too. A cast that fails falls out of the switch to the
    // "another kind" reason.
    switch (action.kind) {
        case ControlAction::Kind::Click:
            return click(scene, control, why);
        case ControlAction::Kind::Slider:
            if (auto* s = dynamic_cast<Slider*>(&control)) return setSlider(scene, *s, action.value, why);
            break;
        case ControlAction::Kind::Toggle:
            if (auto* t = dynamic_cast<Toggle*>(&control))
                return setToggle(scene, *t, action.value != 0.0f, why);
            break;
    }
    if (why) *why = "the control bound to " + action.handler + " is of another kind";
    return false;
}

void EventSystem::tell(Scene& scene, ControlAction::Kind kind, Control& control, float value) {
    if (!observer_) return;
    const auto list = controlsFor(scene, control.handler);
    const auto at = std::find(list.begin(), list.end(), &control);
    // A control that is not visible cannot be found again by its handler: it is told with
    // an index past the end, so that a replay reports it rather than working another one.
    observer_({kind, control.handler, static_cast<std::uint32_t>(at - list.begin()), value});
}

void EventSystem::processInput(Scene& scene) {
    const Input& in = engine_.input();
    // Walking the UI is the costly part: do it when the pointer did something, and now
    // and then to keep the hover look current under a pointer that stands still.
    const bool active = in.pointerDown() || in.pointerReleased() || in.pointerHeld();
    const bool moved = in.pointer() != lastPointer_;
    // The counter rises only on idle frames: the first nine return here, and the tenth goes on to
    // a fresh hit test and resets it.
    if (!active && !moved && ++idleFrames_ < hoverRefreshFrames) return;
    idleFrames_ = 0;
    lastPointer_ = in.pointer();
    auto hit = hitTest(scene, in.pointer());
    Control* over = hit ? hit->control : nullptr;
    // The old control loses its hover before the new one gains it, so at most one is marked
    // through here.
    if (Control* was = hovered_.get(); was && was != over) was->hovered = false;
    if (over) over->hovered = true;
    hovered_ = over;
    if (in.pointerDown()) {
        // Remembers where the press began, even if that is no control; a release then clicks only
        // if it is over the same one. Press and release within one frame still click, as this runs
        // first.
        pressed_ = over;
        if (over) over->pressed = true;
    }
    if (in.pointerReleased()) {
        Control* was = pressed_.get();
        // Cleared before the handler runs, so the press is already over if the handler changes the
        // UI, and the drag step below finds nothing to move.
        pressed_ = nullptr;
        if (was) was->pressed = false;
        if (was && was == over && was->interactable) {
            const int w = engine_.display().nativeWidth(), h = engine_.display().nativeHeight();
            // hit is set here: was is not null and equals over, which came from the hit.
            Vec2 p = in.pointer() * hit->canvas->sizeFor(w, h);
            RectF rect = hit->rect;
            // The observer is not told, since a recorder already keeps pointer input and a replay
            // would otherwise click twice.
            invoke(*was, [&] { was->click(p, rect); });
        }
    }
    // Dragging a slider follows the pointer.
    if (in.pointerHeld() && !in.pointerDown())
        if (auto* s = dynamic_cast<Slider*>(pressed_.get()); s && s->interactable)
            if (auto r =
                    rectOf(s->object(), engine_.display().nativeWidth(), engine_.display().nativeHeight()))
                if (auto* canvas = s->object().getComponentInParent<Canvas>()) {
                    // Uses the slider's own canvas and rectangle, not the hit, so the drag goes on
                    // when the pointer leaves the slider.
                    Vec2 p = in.pointer() * canvas->sizeFor(engine_.display().nativeWidth(),
                                                            engine_.display().nativeHeight());
                    // Runs on each held frame after the one with the press, whether or not the
                    // pointer has moved.
                    invoke(*s, [&] { s->click(p, *r); });
                }
}

}  // namespace engine::ui
