#include "kits/shooter/autoplay.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_manager.h"

using namespace shooter;
using engine::Vec3;

TEST(Autoplay, KillsTheSoldiersInSightUsingTheNormalFireControl) {
    engine::testing::World world;
    engine::Scene& s = world.scene();
    fixture::ground(s);
    auto parts = fixture::player(s, {0, 0.9f, 0});
    std::vector<EnemyDamageReceiver*> soldiers;
    for (int i = 0; i < 3; ++i) {
        auto& r = buildSoldier(s, fixture::soldier(std::string("S").append(std::to_string(i)),
                                                   {-8.0f + 8.0f * static_cast<float>(i), 0, -18}, 180.0f));
        r.object().getComponent<EnemyAttack>()->damage = 0.0f;  // the test is about the player's side
        soldiers.push_back(&r);
    }
    world.frame();
    ASSERT_TRUE(setAutoplay(s, true));
    Weapon& rifle = *parts.weapons->current();
    double seconds = 0.0;
    auto allDead = [&] {
        for (auto* r : soldiers)
            if (!r->isDead()) return false;
        return true;
    };
    while (!allDead() && seconds < 30.0) {
        world.advance(0.5);
        seconds += 0.5;
    }
    EXPECT_TRUE(allDead()) << "after " << seconds << " s";
    // The fire rate held: never more shots than the rate allows in the time.
    EXPECT_LE(rifle.shotsFired(), static_cast<int>(seconds * rifle.fireRate) + 1);
    EXPECT_GT(rifle.shotsFired(), 0);
    ASSERT_TRUE(setAutoplay(s, false));
    world.frame();
    EXPECT_FALSE(world.engine().input().button("Fire1")) << "letting go when switched off";

    engine::testing::World empty;
    EXPECT_FALSE(setAutoplay(empty.scene(), true)) << "no player, nothing to drive";
}
