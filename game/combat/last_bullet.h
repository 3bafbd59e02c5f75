#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {
class AudioSource;
class Resources;
}  // namespace engine

namespace ridgeline {

// The last-bullet camera: once every enemy is dead (and the player asked for it with
// "oneshot" = 1) a bullet flies from the main camera to the last enemy killed in slow
// motion, seen through the bullet's own camera.
class LastBulletFire : public engine::Component {
public:
    bool once = false;
    engine::ObjectRef spawner;  // the main camera's object

    void start() override;
    void update() override;
    void describe(engine::Describer& d) override { d.field("once", once).field("spawner", spawner); }
};

class GunFire : public engine::Component {
public:
    static constexpr float slowMotion = 0.0001f;
    engine::ObjectRef cameraMain;
    engine::ObjectRef bulletModel;
    engine::Ref<engine::AudioSource> bulletshooter;
    std::string shotsound = "shot_sniper";
    std::string clipshoot = "impact_flesh";
    bool once = false;

    void start() override;
    void update() override;
    void triggerEnter(engine::Object& other) override;
    void describe(engine::Describer& d) override;

private:
    void impact(engine::Object* hit);
    engine::Routine waitDestroy();
};

// Lets the player switch the last-bullet camera on and off ("oneshot").
class OneShotSwitch : public engine::Component {
public:
    void OnToggle();
    void start() override;
};

namespace last_bullet {
// Registers the object template "Bullet/Bullet".
void registerTemplate(engine::Resources& resources);
}  // namespace last_bullet

}  // namespace ridgeline
