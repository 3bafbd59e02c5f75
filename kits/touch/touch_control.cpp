#include "kits/touch/touch_control.h"

#include <vector>

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/event_system.h"

namespace touch {

namespace {

bool isRaycastTarget(const engine::Object& o) {
    using namespace engine::ui;
    if (auto* img = o.getComponent<Image>(); img && img->isEnabled() && img->raycastTarget) return true;
    if (auto* txt = o.getComponent<Text>(); txt && txt->isEnabled() && txt->raycastTarget) return true;
    return false;
}

// The touch control that owns the UI element a finger landed on, if any.
TouchControl* ownerOf(engine::Object* o, const engine::Object& canvasRoot) {
    for (; o; o = o->parent()) {
        if (auto* c = o->getComponent<TouchControl>(); c && c->isActiveAndEnabled()) return c;
        if (o == &canvasRoot) break;
    }
    return nullptr;
}

}  // namespace

void TouchControl::created() {
    source_ = installTouchControls(engine()).newSource();
}

void TouchControl::begin(const engine::Touch& touch, engine::Vec2 point, const engine::ui::RectF& rect) {
    touch_ = touch.id;
    touchBegan(point, rect);
}

void TouchControl::follow(const engine::Touch&, engine::Vec2 point, const engine::ui::RectF& rect) {
    touchMoved(point, rect);
}

void TouchControl::release() {
    if (!touch_) return;
    touch_.reset();
    touchEnded();
}

void TouchControl::shutDown() {
    release();
    rest();
    // Whatever is still held (a toggled button) must not outlive the control.
    if (!source_.empty()) engine().input().releaseSource(source_);
}

void TouchControlsHandler::processInput(engine::Scene& scene) {
    using engine::ui::UiNode;
    const engine::Input& in = engine_.input();
    const int w = engine_.display().nativeWidth(), h = engine_.display().nativeHeight();
    const std::vector<UiNode> nodes = engine::ui::collectUi(scene, w, h);

    struct Entry {
        engine::Ref<TouchControl> control;
        engine::ui::RectF rect;
        engine::Vec2 canvasSize;
    };
    std::vector<Entry> controls;
    for (const auto& n : nodes)
        if (auto* c = n.object->getComponent<TouchControl>(); c && c->isActiveAndEnabled())
            controls.push_back({c, n.rect, n.canvas->sizeFor(w, h)});

    // Fingers already held first, so that one lifting and another landing in the same
    // frame never confuse the two.
    for (auto& e : controls) {
        TouchControl* c = e.control.get();
        if (!c || !c->trackedTouch()) continue;
        const engine::Touch* t = in.findTouch(*c->trackedTouch());
        engine::Scene::guard(*c, "touch", [&] {
            if (t) c->follow(*t, t->position * e.canvasSize, e.rect);
            if (!t || t->ended()) c->release();
        });
    }

    for (const auto& t : in.touches()) {
        if (t.phase != engine::TouchPhase::Began) continue;
        // Topmost raycast target under the finger, exactly as a click would find it.
        TouchControl* owner = nullptr;
        bool covered = false;
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
            const engine::Vec2 p = t.position * it->canvas->sizeFor(w, h);
            if (!it->rect.contains(p) || !isRaycastTarget(*it->object)) continue;
            owner = ownerOf(it->object, it->canvas->object());
            covered = true;
            break;
        }
        // Nothing hit-testable there: an area control (the look pad, which must not
        // block clicks on the HUD drawn under it) takes the finger.
        if (!covered)
            for (auto it = controls.rbegin(); it != controls.rend(); ++it)
                if (TouchControl* c = it->control.get();
                    c && it->rect.contains(t.position * it->canvasSize) && c->takesUncoveredTouches()) {
                    owner = c;
                    break;
                }
        if (!owner || owner->trackedTouch()) continue;
        for (auto& e : controls)
            if (e.control.get() == owner) {
                engine::Scene::guard(*owner, "touch",
                                     [&] { owner->begin(t, t.position * e.canvasSize, e.rect); });
                break;
            }
    }

    for (auto& e : controls)
        if (TouchControl* c = e.control.get(); c && c->isActiveAndEnabled())
            engine::Scene::guard(*c, "frame", [&] { c->frame(e.rect); });
}

TouchControlsHandler& installTouchControls(engine::Engine& engine) {
    if (auto* existing = engine.services().get<TouchControlsHandler>()) return *existing;
    // The service registry keeps it alive as long as the engine that calls it.
    auto handler = std::make_shared<TouchControlsHandler>(engine);
    engine.services().set<TouchControlsHandler>(handler);
    engine.addInputHandler(handler.get());
    return *handler;
}

}  // namespace touch
