#pragma once
// Who is on the field in one scene: the player, the soldiers, and everything that listens
// for gunfire. Components register themselves while active, so nothing has to search
// the whole scene every frame.
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/scene.h"

namespace shooter {

class FirstPersonController;
class EnemyAI;

// Something that reacts to a shot heard nearby.
class ShotListener {
public:
    virtual ~ShotListener() = default;
    virtual void hearShot(const engine::Vec3& origin, engine::Object* shooter) = 0;
};

class Squad : public engine::SceneSystem {
public:
    explicit Squad(engine::Scene&) {}
    static Squad& of(engine::Scene& scene) { return scene.system<Squad>(); }

    FirstPersonController* player() const;
    void setPlayer(FirstPersonController* p);

    void addEnemy(EnemyAI& e);
    void removeEnemy(EnemyAI& e);
    // Active soldiers, in the order they joined.
    std::vector<EnemyAI*> enemies() const;

    void addListener(engine::Component& c);
    void removeListener(engine::Component& c);
    // Everyone within `radius` of `origin` hears the shot.
    void reportShot(const engine::Vec3& origin, float radius, engine::Object* shooter);

private:
    engine::Ref<FirstPersonController> player_;
    std::vector<engine::Ref<EnemyAI>> enemies_;
    std::vector<engine::Ref<engine::Component>> listeners_;
};

}  // namespace shooter
