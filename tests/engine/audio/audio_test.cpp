/*
 * Exercises an audio source against a backend that records calls instead of sounding them. The
 * fixture installs the backend, registers two clips, and loads a scene whose one source loops a
 * clip from the moment it is enabled. The tests then compare two views of the same events: the
 * play counts kept by the engine's audio, and the plays and stops that reached the recorder.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/core/object.h"
#include "engine/testing/world.h"
#include "tests/engine/mixer/recording_backend.h"

namespace {

using engine::testing::Recorder;
using engine::testing::RecordingBackend;
using engine::testing::tone;

class AudioSourceTest : public ::testing::Test {
protected:
    Recorder rec;  // outlives the world, whose backend writes into it until the end
    engine::testing::World world;
    engine::AudioSource* source = nullptr;
    void SetUp() override {
        auto& audio = world.engine().audio();
        audio.setBackend(std::make_unique<RecordingBackend>(rec));
        audio.registerClip(tone("click"));
        audio.registerClip(tone("ambient"));
        world.loadScene([this](engine::Scene& s) {
            source = &s.createObject("Speaker").addComponent<engine::AudioSource>();
            source->clip = "ambient";
            source->loop = true;
            source->playOnEnable = true;
        });
        world.frame();
    }
};

TEST_F(AudioSourceTest, OneShotsAreCountedAndUnknownClipsPlayNothing) {
    auto& audio = world.engine().audio();
    source->playOneShot("click");
    source->playOneShot("click", 0.5f);
    EXPECT_EQ(audio.playCount("click"), 2);
    // The log already holds earlier lines, so the test compares its length before and after the
    // misspelt name.
    const int lines = static_cast<int>(engine::log().lines().size());
    source->playOneShot("clik");
    EXPECT_EQ(audio.playCount("clik"), 0);
    EXPECT_EQ(std::count(rec.played.begin(), rec.played.end(), "clik"), 0);
    EXPECT_GT(static_cast<int>(engine::log().lines().size()), lines);  // a warning names it
}

TEST_F(AudioSourceTest, ALoopPlaysWhileItsObjectIsActiveAndStopsWithIt) {
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(world.engine().audio().playCount("ambient"), 1);
    source->object().setActive(false);
    world.frame();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(rec.stopped.size(), 1u);
    source->object().setActive(true);
    world.frame();
    EXPECT_TRUE(source->isPlaying());
    world.loadScene({});  // the scene goes: its loop must not play on
    // Deactivating the object gave the first stop; replacing the scene while the loop plays again
    // gives the second.
    EXPECT_EQ(rec.stopped.size(), 2u);
}

}  // namespace
