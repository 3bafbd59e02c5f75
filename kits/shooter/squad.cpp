/*
 * Keeps one scene's shared combat knowledge and answers the soldiers' questions from it. Members
 * are held through handles that can turn null, so they are checked before use. Proximity searches
 * go through a sorted grid, placed on demand at most once a frame unless the squad changes,
 * because it stores indices into the squad list. Shots and alerts are passed on by distance or
 * sight, while shooting places and the flank are granted on request and judged again at the next
 * request.
 */
#include "kits/shooter/squad.h"

#include <algorithm>
#include <cmath>

#include "engine/base/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/first_person_controller.h"

namespace shooter {

namespace {
// Cells of the grid `near` searches, in metres.
constexpr float cellSize = 4.0f;
// How far a soldier may have moved in a frame after the grid was placed (running, pushed,
// falling) and still be found: the search reaches this much past the asked radius, and
// every soldier found is measured where he stands now.
constexpr float moveSlack = 2.0f;

// Floor, not the cast alone: the cast would turn -0.5 / 4 into cell 0 and make that cell twice as
// wide, where floor gives -1.
std::int64_t cellOf(float v) {
    return static_cast<std::int64_t>(std::floor(v / cellSize));
}
// The mask keeps a negative z from spilling its sign bits into the half that holds x: x 1, z -1
// gives 0x1FFFFFFFF.
std::int64_t cellKey(std::int64_t x, std::int64_t z) {
    // Any ground a level can have fits in 2^31 cells a side.
    return (x << 32) ^ (z & 0xFFFFFFFF);
}
}  // namespace

FirstPersonController* Squad::player() const {
    return player_.get();
}
void Squad::setPlayer(FirstPersonController* p) {
    player_ = p;
}

// Erasing first keeps a soldier listed once, so joining again moves him to the end. Indices shift,
// hence the grid is marked stale.
void Squad::addEnemy(EnemyAI& e) {
    std::erase_if(enemies_, [&](auto& r) { return !r || r.get() == &e; });
    enemies_.emplace_back(&e);
    gridPlaced_ = false;
}

void Squad::removeEnemy(EnemyAI& e) {
    std::erase_if(enemies_, [&](auto& r) { return !r || r.get() == &e; });
    gridPlaced_ = false;
}

std::vector<EnemyAI*> Squad::enemies() const {
    std::vector<EnemyAI*> out;
    out.reserve(enemies_.size());
    for (auto& r : enemies_)
        if (EnemyAI* e = r.get()) out.push_back(e);
    return out;
}

void Squad::placeOnGrid() {
    grid_.clear();
    for (std::size_t i = 0; i < enemies_.size(); ++i) {
        const EnemyAI* e = enemies_[i].get();
        if (!e) continue;
        const engine::Vec3 p = e->object().worldPosition();
        // A NaN or infinite position has no cell, and casting it to an integer is undefined.
        if (!std::isfinite(p.x) || !std::isfinite(p.z)) continue;
        grid_.emplace_back(cellKey(cellOf(p.x), cellOf(p.z)), static_cast<std::uint32_t>(i));
    }
    std::sort(grid_.begin(), grid_.end());
    gridFrame_ = scene_.engine().clock().frameCount();
    gridPlaced_ = true;
}

std::vector<EnemyAI*> Squad::near(const engine::Vec3& at, float radius) {
    std::vector<EnemyAI*> out;
    if (!(radius >= 0.0f) || !std::isfinite(at.x) || !std::isfinite(at.z)) return out;
    const auto inReach = [&](const EnemyAI& e) {
        const engine::Vec3 p = e.object().worldPosition();
        return glm::length(engine::Vec3(p.x - at.x, 0.0f, p.z - at.z)) <= radius;
    };
    const float reach = radius + moveSlack;
    // Radius 3 at x 10 reaches from 5 to 15, cells 1 to 3. With three cells along z as well that
    // makes 9 lookups, so a squad of 8 is walked instead and one of 9 uses the grid.
    const std::int64_t x0 = cellOf(at.x - reach), x1 = cellOf(at.x + reach);
    const std::int64_t z0 = cellOf(at.z - reach), z1 = cellOf(at.z + reach);
    // A search wider than the squad is quicker as a walk through it.
    if (!std::isfinite(reach) || (x1 - x0 + 1) * (z1 - z0 + 1) > static_cast<std::int64_t>(enemies_.size())) {
        for (auto& r : enemies_)
            if (EnemyAI* e = r.get(); e && inReach(*e)) out.push_back(e);
        return out;
    }
    if (!gridPlaced_ || gridFrame_ != scene_.engine().clock().frameCount()) placeOnGrid();
    std::vector<std::uint32_t> found;
    for (std::int64_t x = x0; x <= x1; ++x)
        for (std::int64_t z = z0; z <= z1; ++z) {
            const std::int64_t key = cellKey(x, z);
            auto it =
                std::lower_bound(grid_.begin(), grid_.end(), std::pair<std::int64_t, std::uint32_t>(key, 0));
            for (; it != grid_.end() && it->first == key; ++it) found.push_back(it->second);
        }
    // Hits come out cell by cell; sorting the indices restores the order of joining that the plain
    // walk gives.
    std::sort(found.begin(), found.end());
    for (std::uint32_t i : found)
        if (EnemyAI* e = i < enemies_.size() ? enemies_[i].get() : nullptr; e && inReach(*e))
            out.push_back(e);
    return out;
}

void Squad::addListener(engine::Component& c) {
    std::erase_if(listeners_, [&](auto& r) { return !r || r.get() == &c; });
    listeners_.emplace_back(&c);
}

void Squad::removeListener(engine::Component& c) {
    std::erase_if(listeners_, [&](auto& r) { return !r || r.get() == &c; });
}

void Squad::reportShot(const engine::Vec3& origin, float radius, engine::Object* shooter) {
    auto listeners = listeners_;  // a listener may stop listening while it hears
    for (auto& r : listeners) {
        engine::Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (glm::distance(c->object().worldPosition(), origin) > radius) continue;
        if (auto* l = dynamic_cast<ShotListener*>(c)) l->hearShot(origin, shooter);
    }
}

// Works on the list returned by enemies(), so an alert that changes the squad does not disturb the
// loop.
void Squad::alertAround(const engine::Vec3& at, float radius, const engine::Vec3& threat,
                        const EnemyAI* from) {
    for (EnemyAI* e : enemies()) {
        if (e == from || !e->isAlive()) continue;
        if (glm::distance(e->object().worldPosition(), at) <= radius) e->alert(threat, false);
    }
}

void Squad::mateDown(const EnemyAI& fallen, const engine::Vec3& threat) {
    const engine::Vec3 body = fallen.object().worldPosition() + engine::Vec3(0.0f, 1.0f, 0.0f);
    for (EnemyAI* e : enemies()) {
        if (e == &fallen || !e->isAlive()) continue;
        if (e->canSee(body, &fallen.object(), e->viewDistance * 0.7f)) e->alert(threat, true);
    }
}

// Distance is taken from the anchor, not the last position, so pacing within 4 m keeps the time
// running. Anchored at 10 s and 3 m off at 25 s gives 15; a step to 5 m moves the anchor there and
// gives 0.
float Squad::playerStillFor(double now) {
    FirstPersonController* p = player();
    if (!p) return 0.0f;
    engine::Vec3 at = p->object().worldPosition();
    if (!anchored_ || glm::distance(at, playerAnchor_) > 4.0f) {
        anchored_ = true;
        playerAnchor_ = at;
        playerStillSince_ = now;
    }
    return static_cast<float>(now - playerStillSince_);
}

bool Squad::mayShoot(EnemyAI& e, double now) {
    if (maxShooters <= 0) return true;
    // A place is held while its soldier keeps asking; a frame or two of silence frees it.
    std::erase_if(shooters_, [now](const Shooter& s) {
        EnemyAI* a = s.soldier.get();
        return !a || !a->isAlive() || now - s.lastAsked > 0.25;
    });
    // A holder renews his place before the limit is checked, so lowering maxShooters refuses
    // newcomers but evicts nobody who keeps asking.
    for (auto& s : shooters_)
        if (s.soldier.get() == &e) {
            s.lastAsked = now;
            return true;
        }
    if (static_cast<int>(shooters_.size()) >= maxShooters) return false;
    shooters_.push_back({engine::Ref<EnemyAI>(&e), now});
    return true;
}

// The holder keeps the slot only while alive and in the Flank state; a claimer who has not yet
// entered that state can be replaced by the next.
bool Squad::claimFlank(EnemyAI& e) {
    EnemyAI* current = flanker_.get();
    if (current && current != &e && current->isAlive() && current->state() == EnemyState::Flank) return false;
    flanker_ = &e;
    return true;
}

// Ignored unless `e` holds the slot, so a late release cannot take it from his successor.
void Squad::releaseFlank(const EnemyAI& e) {
    if (flanker_.get() == &e) flanker_ = nullptr;
}

}  // namespace shooter
