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

}  // namespace shooter
