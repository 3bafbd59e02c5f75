#pragma once
// A small world for the gore tests: the gore templates registered, a flat floor, and one
// character built with the kit's own builder, stepped frame by frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/testing/world.h"
#include "kits/gore/character_setup.h"
#include "kits/gore/gore_character.h"
#include "kits/gore/gore_events.h"

namespace gore_test {

// Records what a character sends to its target.
class Recorder : public engine::Component,
                 public gore::IGoreHitEventHandler,
                 public gore::IGoreEventHandler,
                 public gore::IGoreExplosionEventHandler {
public:
    std::vector<int> hits;
    std::vector<int> limbDeaths;
    engine::ObjectRef lastSpawned;
    engine::ObjectRef lastRemoved;
    int deaths = 0;
    engine::ObjectRef lastRagdoll;
    int explosions = 0;
    engine::Vec3 explosionDirection{0.0f};

    void OnLimbHit(int limbID) override { hits.push_back(limbID); }
    void OnLimbDeath(int limbID, engine::Object* spawned, engine::Object* removed, engine::Vec3,
                     engine::Vec3) override {
        limbDeaths.push_back(limbID);
        lastSpawned = spawned;
        lastRemoved = removed;
    }
    void OnDeath(engine::Object* ragdoll) override {
        ++deaths;
        lastRagdoll = ragdoll;
    }
    void OnExplosion(engine::Vec3, engine::Vec3 direction) override {
        ++explosions;
        explosionDirection = direction;
    }
};

struct GoreWorld {
    engine::testing::World world;
    engine::Object* character = nullptr;

    explicit GoreWorld(gore::GoreCharacterOptions options = {}) : GoreWorld(boxFloor, options) {}
    // On other ground (the demos' own height fields), built by `ground`.
    GoreWorld(const std::function<void(engine::Scene&)>& ground, gore::GoreCharacterOptions options = {}) {
        gore::registerGoreTemplates(world.engine().resources());
        world.loadScene(ground);
        character = &gore::buildGoreCharacter(scene(), options);
        world.frame();
    }
    static void boxFloor(engine::Scene& s) {
        engine::Object& floor = s.createObject("Floor");
        floor.local().position = engine::Vec3(0.0f, -0.5f, 0.0f);
        floor.addComponent<engine::physics::BoxCollider>(engine::Vec3(60.0f, 1.0f, 60.0f));
    }

    engine::Scene& scene() { return world.scene(); }
    gore::CharacterSetup& setup() { return *character->getComponent<gore::CharacterSetup>(); }

    // A hittable bone of the character (under "Skeleton", not its mesh under "Renderers").
    engine::Object* bone(const std::string& name) const {
        return find(character->findChild("Skeleton"), name);
    }
    static engine::Object* find(engine::Object* from, const std::string& name) {
        if (!from) return nullptr;
        if (from->name() == name) return from;
        for (auto* c : from->children())
            if (auto* f = find(c, name)) return f;
        return nullptr;
    }
    void hit(float damage, const std::string& boneName, int weaponType = 0) {
        setup().ApplyDamage(damage, bone(boneName), weaponType, engine::Vec3(0, 0, -1),
                            engine::Vec3(0, 1.5f, 4));
    }
    // How many objects of that name are in the scene (and not being destroyed).
    int count(const std::string& name) {
        int n = 0;
        for (auto& o : world.engine().scenes().current()->objects())
            if (o->name() == name && !o->isDestroyed() && !o->destroyPending()) ++n;
        return n;
    }
};

}  // namespace gore_test
