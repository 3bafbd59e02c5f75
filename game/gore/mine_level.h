#pragma once
// The demonstration level of the gore model: a character steered with the on-screen stick
// through a mine field to a goal, characters shot limb by limb with a tap, more of them
// spawned with a key. Every outcome ends in a reload of the scene.
#include <string>

#include "engine/base/handle.h"
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"
#include "game/gore/character_animator.h"
#include "game/gore/gore_events.h"
#include "game/gore/object_template.h"

namespace ridgeline {

namespace gore {
// What the goal reacts to: the layer of a walking character's own body.
inline constexpr int goalLayer = 13;
}  // namespace gore

class MineLevelManager : public engine::Component {
public:
    engine::ObjectRef deadObj;
    engine::ObjectRef winObj;

    void Lose();
    void Win();
    engine::Routine RestartLevel();
    void MainMenu();
    void describe(engine::Describer& d) override { d.field("deadObj", deadObj).field("winObj", winObj); }
};

// Blows up any character whose limb touches it; it stays armed.
class MineScript : public engine::Component {
public:
    void triggerEnter(engine::Object& other) override;
};

class MineWin : public engine::Component {
public:
    engine::Ref<MineLevelManager> manager;
    void start() override;
    void triggerEnter(engine::Object& other) override;
    void describe(engine::Describer& d) override { d.field("manager", manager); }
};

// On the character: an explosion loses the level.
class ExplodeCharacter : public engine::Component, public IGoreExplosionEventHandler {
public:
    engine::Ref<MineLevelManager> manager;
    void start() override;
    void OnExplosion(engine::Vec3 position, engine::Vec3 direction) override;
    void describe(engine::Describer& d) override { d.field("manager", manager); }
};

// Walks the character the way the on-screen stick points.
class CharacterMovement : public engine::Component {
public:
    engine::Ref<CharacterAnimator> anim;
    engine::Vec3 moveDirection{0.0f};
    float turnSpeed = 10.0f;

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override;
};

// Tap to shoot: the limb under the pointer takes a hit when "Fire1" goes down.
class Shoot : public engine::Component {
public:
    float damage = 50.0f;
    engine::physics::LayerMask hitMask = engine::physics::allLayers;
    engine::ObjectRef mainCamTransform;
    int weaponType = 0;

    void start() override;
    void update() override;
    void ResetLevel();
    void describe(engine::Describer& d) override;
};

// Key J copies another character in at the spawn point.
class Spawn : public engine::Component {
public:
    ObjectTemplate zombie;
    engine::ObjectRef spawnPoint;
    int spawned = 0;  // how many this spawner has made, for the read-out and scripts

    void update() override;
    void SpawnRightZombie();
    void describe(engine::Describer& d) override {
        d.field("spawnPoint", spawnPoint).field("spawned", spawned);
    }
};

class SimpleControl : public engine::Component {
public:
    void OnPause();
};

}  // namespace ridgeline
