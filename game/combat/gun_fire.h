#pragma once
#include <string>

#include "engine/core/component.h"

namespace engine {
class AudioSource;
class Resources;
}  // namespace engine

namespace ridgeline {

// The last-bullet camera's bullet: flies to the last enemy killed in slow motion, with the
// main camera blanked so only the bullet's own camera shows.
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

namespace combat {
inline constexpr const char* bulletTemplate = "Bullet/Bullet";
// Registers the bullet's object template under `bulletTemplate`.
void registerBulletTemplate(engine::Resources& resources);
}  // namespace combat

}  // namespace ridgeline
