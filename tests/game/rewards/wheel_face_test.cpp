/*
 * Checks the face drawn for a prize wheel against angles worked out independently in the test. The
 * fixture builds a wheel, its face, wedges and labels, then runs a frame. Each test turns the
 * wheel object, runs another frame and reads back the wedge fills or label rects, so the turn has
 * to come before any reading.
 */
#include "game/rewards/wheel_face.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "game/rewards/spin_wheel.h"
#include "tests/game/rewards/rewards_world.h"

using namespace engine;
using ridgeline::SpinWheel;
using ridgeline::WheelFace;

namespace {

// The wheel face drawn for a wheel turned to a given angle.
struct FaceScene : rewards_test::RewardsWorld {
    SpinWheel* wheel = nullptr;
    WheelFace* face = nullptr;
    FaceScene() {
        world.loadScene([this](Scene& s) {
            Object& o = s.createObject("Wheel");
            wheel = &o.addComponent<SpinWheel>();
            face = &o.addComponent<WheelFace>();
            face->wheel = wheel;
            // One wedge more than there are sectors: a sector lying across the top shows at both
            // ends of the clockwise sweep and needs two fills.
            for (std::size_t i = 0; i <= wheel->prize.size(); ++i)
                face->wedges.emplace_back(&s.createObject("Wedge", &o).addComponent<ui::Image>());
            for (std::size_t k = 0; k < wheel->prize.size(); ++k) {
                // Red carries the sector's index, so sector 3 gets 0.3 and sectorSeenAt() rounds
                // 0.3 * 10 back to 3.
                face->sectorColors.push_back(Color(static_cast<float>(k) / 10.0f, 0.0f, 0.0f, 1.0f));
                Object& label = s.createObject("Label", &o);
                auto& r = label.addComponent<ui::Rect>();
                r.offsetMax = {20, 20};
                face->sectorLabels.emplace_back(&label);
            }
        });
        world.frame();
    }
    void turnTo(float degrees) {
        wheel->object().local().rotation = eulerDegrees(0.0f, 0.0f, degrees);
        world.frame();
    }
    // The colour a player sees at `alpha` degrees clockwise from the top: the last drawn
    // fill that reaches that far.
    int sectorSeenAt(float alpha) const {
        // Stays -1 if no fill reaches alpha, which matches no sector and so fails the comparison.
        int seen = -1;
        for (const auto& w : face->wedges) {
            const ui::Image* img = w.get();
            if (img->fillAmount * 360.0f > alpha) seen = static_cast<int>(std::lround(img->color.x * 10.0f));
        }
        return seen;
    }
};

TEST(WheelFace, EachSectorIsDrawnWhereTheTurnedWheelHasIt) {
    FaceScene f;
    for (float angle : {0.0f, 45.0f, 180.0f, 10.0f, 337.5f, 22.4f, 200.3f}) {
        f.turnTo(angle);
        for (float alpha = 1.0f; alpha < 360.0f; alpha += 7.0f) {
            // Sector k is centred at angle - 45 k: which sector covers alpha?
            const float fromFirst = std::fmod(angle - alpha + 22.5f + 720.0f, 360.0f);
            // With the wheel at 10 and alpha 50, fromFirst is 342.5, which gives sector 7. The
            // added 720 keeps fmod's argument positive.
            const int expected = static_cast<int>(fromFirst / 45.0f) % 8;
            // For example, 337.5 seen at 225 gives 135, exactly between sectors 2 and 3.
            if (std::fabs(std::fmod(fromFirst, 45.0f)) < 0.5f) continue;  // on a boundary
            EXPECT_EQ(f.sectorSeenAt(alpha), expected) << "wheel at " << angle << ", looking at " << alpha;
        }
    }
}

TEST(WheelFace, TheChosenSectorRestsUnderThePointer) {
    FaceScene f;
    for (int k = 0; k < 8; ++k) {
        // Puts sector k's centre at 360, the top: k = 3 turns to 495, and 495 - 135 = 360.
        f.turnTo(360.0f + 45.0f * static_cast<float>(k));
        const auto* r = f.face->sectorLabels[static_cast<std::size_t>(k)]->getComponent<ui::Rect>();
        const Vec2 centre = (r->offsetMin + r->offsetMax) * 0.5f;
        EXPECT_NEAR(centre.x, 0.0f, 0.01f) << k;
        EXPECT_NEAR(centre.y, -f.face->labelRadius, 0.01f) << k;  // straight up, under the pointer
        EXPECT_EQ(f.sectorSeenAt(0.5f), k);
        // Half a degree either side of the top must show the same sector, which covers the seam
        // where the fills start and end.
        EXPECT_EQ(f.sectorSeenAt(359.5f), k);
    }
}

}  // namespace
