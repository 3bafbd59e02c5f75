/*
 * Steps a world to 1.9 s and then 2.1 s around a two-second timer, watching through an ObjectRef
 * that turns false once the piece is gone.
 */
#include "kits/gore/destroy_limb.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/testing/world.h"

using namespace engine;
using namespace gore;

TEST(DestroyLimb, RemovesItsObjectAfterItsTime) {
    engine::testing::World world;
    Object& piece = world.scene().createObject("Piece");
    piece.addComponent<DestroyLimb>().limbDestroyTimer = 2.0f;
    ObjectRef ref = &piece;
    world.advance(1.9);
    EXPECT_TRUE(ref);
    world.advance(0.2);
    EXPECT_FALSE(ref);
}
