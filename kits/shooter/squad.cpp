#include "kits/shooter/squad.h"

#include <algorithm>

#include "engine/core/object.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/first_person_controller.h"

namespace shooter {

FirstPersonController* Squad::player() const {
    return player_.get();
}
void Squad::setPlayer(FirstPersonController* p) {
    player_ = p;
}

void Squad::addEnemy(EnemyAI& e) {
    std::erase_if(enemies_, [&](auto& r) { return !r || r.get() == &e; });
    enemies_.emplace_back(&e);
}

void Squad::removeEnemy(EnemyAI& e) {
    std::erase_if(enemies_, [&](auto& r) { return !r || r.get() == &e; });
}

std::vector<EnemyAI*> Squad::enemies() const {
    std::vector<EnemyAI*> out;
    out.reserve(enemies_.size());
    for (auto& r : enemies_)
        if (EnemyAI* e = r.get()) out.push_back(e);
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
    for (auto& s : shooters_)
        if (s.soldier.get() == &e) {
            s.lastAsked = now;
            return true;
        }
    if (static_cast<int>(shooters_.size()) >= maxShooters) return false;
    shooters_.push_back({engine::Ref<EnemyAI>(&e), now});
    return true;
}

bool Squad::claimFlank(EnemyAI& e) {
    EnemyAI* current = flanker_.get();
    if (current && current != &e && current->isAlive() && current->state() == EnemyState::Flank) return false;
    flanker_ = &e;
    return true;
}

void Squad::releaseFlank(const EnemyAI& e) {
    if (flanker_.get() == &e) flanker_ = nullptr;
}

}  // namespace shooter
