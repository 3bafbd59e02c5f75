#include "kits/gore/limb_blood_fx.h"

#include <gtest/gtest.h>

#include "tests/kits/gore/gore_fixture.h"

using namespace engine;
using namespace gore;
using gore_test::GoreWorld;

namespace {

bool shown(const ObjectRef& o) {
    return o && o->activeSelf();
}

}  // namespace

// The living character's stump blood: a fresh cut nearer the body takes over from the
// blood further out.
TEST(LimbBloodFX, AFreshCutShowsItsBloodAndHidesTheOuterOnes) {
    struct Case {
        const char* cut;  // the tag of the struck collider
        bool upper, fore, hand;
    };
    const Case cases[] = {
        {"RightUpper", true, false, false},
        {"RightForeArm", false, true, false},
        {"RightHand", false, true, true},  // nothing further in is hidden
        {"Gear", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        GoreWorld w;
        auto& fx = *w.character->getComponent<LimbBloodFX>();
        fx.rightForArmBlood->setActive(true);
        fx.rightHandBlood->setActive(true);
        Object& struck = w.scene().createObject("Struck");
        struck.setTag(c.cut);
        fx.OnLimbDeath(5, nullptr, &struck, Vec3(0), Vec3(0));
        EXPECT_EQ(shown(fx.rightUpperBlood), c.upper);
        EXPECT_EQ(shown(fx.rightForArmBlood), c.fore);
        EXPECT_EQ(shown(fx.rightHandBlood), c.hand);
    }
}

// Stump blood comes up on the character when a real cut happens.
TEST(LimbBloodFX, ShowsBloodAtACutMadeByHits) {
    GoreWorld w;
    auto& fx = *w.character->getComponent<LimbBloodFX>();
    EXPECT_FALSE(shown(fx.headBlood));
    w.setup().useHeadDismember = true;
    w.hit(10, "Head");
    w.hit(10, "Head");
    EXPECT_TRUE(w.setup().headOff);
    EXPECT_TRUE(shown(fx.headBlood));
}
