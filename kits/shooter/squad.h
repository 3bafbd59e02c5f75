#pragma once
// Who is on the field in one scene: the player, the soldiers, and everything that listens
// for gunfire. Components register themselves while active, so nothing has to search
// the whole scene every frame.
#include <cstdint>
#include <utility>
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
    explicit Squad(engine::Scene& scene) : scene_(scene) {}
    static Squad& of(engine::Scene& scene) { return scene.system<Squad>(); }

    FirstPersonController* player() const;
    void setPlayer(FirstPersonController* p);

    void addEnemy(EnemyAI& e);
    void removeEnemy(EnemyAI& e);
    // Active soldiers, in the order they joined.
    std::vector<EnemyAI*> enemies() const;
    // Active soldiers whose feet are within `radius` of `at` over the ground (x and z), in
    // the order they joined: what a soldier keeping his distance looks at, without comparing
    // every soldier with every other.
    std::vector<EnemyAI*> near(const engine::Vec3& at, float radius);

    void addListener(engine::Component& c);
    void removeListener(engine::Component& c);
    // Everyone within `radius` of `origin` hears the shot.
    void reportShot(const engine::Vec3& origin, float radius, engine::Object* shooter);

    // A soldier who is hit or sees the enemy passes the word: every living soldier within
    // `radius` of him turns towards `threat`.
    void alertAround(const engine::Vec3& at, float radius, const engine::Vec3& threat, const EnemyAI* from);
    // A soldier went down at `at`: those who see it happen (or are close) are alerted.
    void mateDown(const EnemyAI& fallen, const engine::Vec3& threat);

    // How long the player has kept within a few metres of one spot (game time).
    float playerStillFor(double now);
    // How many soldiers may shoot at the player at once; the others hold their fire until
    // a place frees (a shooter stops, loses sight or dies). 0: no limit.
    int maxShooters = 0;
    // Asked every frame by a soldier who wants to shoot: keeps or takes a place.
    bool mayShoot(EnemyAI& e, double now);

    // One soldier at a time goes round the player's side; the slot frees when he is done.
    bool claimFlank(EnemyAI& e);
    void releaseFlank(const EnemyAI& e);

private:
    void placeOnGrid();

    engine::Scene& scene_;
    engine::Ref<FirstPersonController> player_;
    std::vector<engine::Ref<EnemyAI>> enemies_;
    std::vector<engine::Ref<engine::Component>> listeners_;
    engine::Ref<EnemyAI> flanker_;
    struct Shooter {
        engine::Ref<EnemyAI> soldier;
        double lastAsked = 0.0;
    };
    std::vector<Shooter> shooters_;
    engine::Vec3 playerAnchor_{0.0f};
    double playerStillSince_ = 0.0;
    bool anchored_ = false;

    // Where the soldiers stood when the frame's first question was asked: (cell, index in
    // enemies_) sorted by cell. Placed again every frame and whenever the squad changes.
    std::vector<std::pair<std::int64_t, std::uint32_t>> grid_;
    std::uint64_t gridFrame_ = 0;
    bool gridPlaced_ = false;
};

}  // namespace shooter
