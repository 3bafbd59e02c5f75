/*
 * Extends the gore fixture with a level manager wired to two hidden result objects and a character
 * that can explode, then runs a frame. Tests add trigger spheres afterwards and watch which result
 * object becomes active.
 */
#pragma once
#include <string>

#include "engine/physics/sphere_collider.h"
#include "game/gore/explode_character.h"
#include "game/gore/mine_level_manager.h"
#include "tests/kits/gore/gore_fixture.h"

namespace gore_test {

// A mine-field fixture: the manager, the character with ExplodeCharacter, a mine or goal
// placed by the test.
struct MineWorld : GoreWorld {
    ridgeline::MineLevelManager* manager = nullptr;
    engine::Object* dead = nullptr;
    engine::Object* win = nullptr;

    MineWorld() {
        engine::Object& m = scene().createObject("LevelManager");
        m.setTag("LevelManager");
        manager = &m.addComponent<ridgeline::MineLevelManager>();
        dead = &scene().createObject("Dead");
        win = &scene().createObject("Win");
        // Both start hidden, so one found active later was switched on by the level.
        dead->setActive(false);
        win->setActive(false);
        manager->deadObj = dead;
        manager->winObj = win;
        character->addComponent<ridgeline::ExplodeCharacter>();
        // Runs after the manager's objects are assigned, so its first frame already sees them.
        world.frame();
    }
    // The sphere carries no script yet; the test adds the mine or goal behaviour.
    engine::Object& trigger(const std::string& name, engine::Vec3 at, float radius) {
        engine::Object& o = scene().createObject(name);
        o.local().position = at;
        o.addComponent<engine::physics::SphereCollider>(radius).isTrigger = true;
        return o;
    }
};

}  // namespace gore_test
