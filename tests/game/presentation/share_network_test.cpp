/*
 * Shares a link while game time is stopped, then checks what reached the platform and how long the
 * note stays visible.
 */
#include "game/presentation/share_network.h"

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/testing/world.h"
#include "tests/game/support/scene_objects.h"

using namespace engine;
using namespace ridgeline;
using ridgeline::support::switchable;

TEST(ShareNetwork, HandsTheLinkOverAndShowsTheNoteForTwoRealSeconds) {
    engine::testing::World world;
    ShareNetwork* share = nullptr;
    Object* note = nullptr;
    world.loadScene([&](Scene& s) {
        note = &switchable(s, "Note", false);
        share = &s.createObject("Share").addComponent<ShareNetwork>();
        share->link = "https://example.org/ridgeline";
        share->subject = "Ridgeline";
        share->copiedNote = note;
    });
    world.frame();
    // With the clock stopped, only a real-time timer can hide the note again.
    world.engine().clock().setTimeScale(0.0f);
    share->shareText();
    EXPECT_EQ(world.platform().sharedTexts(), std::vector<std::string>{"https://example.org/ridgeline"});
    EXPECT_TRUE(note->activeSelf());
    // The note is checked at 1.9 s and at 2.1 s, on either side of its two seconds.
    world.advance(1.9);
    EXPECT_TRUE(note->activeSelf());
    world.advance(0.2);
    EXPECT_FALSE(note->activeSelf());
}
