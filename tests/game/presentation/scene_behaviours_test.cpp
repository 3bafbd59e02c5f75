// The once-at-start behaviours of the menu and battle scenes, each on a tiny scene.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/testing/world.h"
#include "game/presentation/audio_active.h"
#include "game/presentation/camera_culling.h"
#include "game/presentation/camera_selection.h"
#include "game/presentation/camera_shake.h"
#include "game/presentation/camera_switch.h"
#include "game/presentation/cut_scene_control.h"
#include "game/presentation/first_person_cam.h"
#include "game/presentation/game_sound.h"
#include "game/presentation/general_script.h"
#include "game/presentation/share_network.h"
#include "game/presentation/un_scaled_time.h"
#include "kits/shooter/layers.h"

using namespace engine;
using namespace ridgeline;

namespace {

// Creates a named object with the given active flag; it is left switched on unless the caller
// passes false.
Object& inactive(Scene& s, const std::string& name, bool active = true) {
    Object& o = s.createObject(name);
    o.setActive(active);
    return o;
}

}  // namespace

// Both cameras start switched on, so a false in the table means that CameraSelection switched that
// camera off. Day level 2, night level 10 and day level 23 show that the levels are not split at a
// single boundary, and 24 and 0 belong to neither group.
TEST(CameraSelection, DayAndNightLevelsDropTheOtherCameraOthersKeepTheScene) {
    struct Case {
        int level;
        bool day, night;
    };
    for (const Case& c : {Case{23, true, false}, Case{2, true, false}, Case{10, false, true},
                          Case{27, false, true}, Case{24, true, true}, Case{0, true, true}}) {
        // A new world for each case keeps the stored level and the switched objects of one case
        // out of the next.
        engine::testing::World world;
        world.engine().settings().setInt("LevelCount", c.level);
        Object *day = nullptr, *night = nullptr;
        world.loadScene([&](Scene& s) {
            day = &inactive(s, "Day");
            night = &inactive(s, "Night");
            auto& sel = s.createObject("Selection").addComponent<CameraSelection>();
            sel.dayCamera = day;
            sel.nightCamera = night;
        });
        world.frame();
        EXPECT_EQ(day->activeSelf(), c.day) << "level " << c.level;
        EXPECT_EQ(night->activeSelf(), c.night) << "level " << c.level;
    }
}

// Checks both branches of the level choice: level 1 shows the cut scene and its scenery, level 2
// goes straight to play.
TEST(CutSceneControl, LevelOnePlaysTheCutSceneOtherLevelsLeaveTheScenery) {
    for (int level : {1, 2}) {
        engine::testing::World world;
        world.engine().settings().setInt("LevelCount", level);
        Object *cut = nullptr, *play = nullptr, *env = nullptr;
        world.loadScene([&](Scene& s) {
            // Cut and play start in the opposite state to the expected one. At level 1 cut goes
            // from off to on and play from on to off, at level 2 the reverse, so the component has
            // to switch both in either case.
            cut = &inactive(s, "Cut", level != 1);
            play = &inactive(s, "Play", level == 1);
            env = &inactive(s, "Env", false);
            auto& c = s.createObject("Control").addComponent<CutSceneControl>();
            c.cutscene = cut;
            c.gameplay = play;
            c.env = env;
        });
        world.frame();
        EXPECT_EQ(cut->activeSelf(), level == 1);
        EXPECT_EQ(play->activeSelf(), level != 1);
        EXPECT_EQ(env->activeSelf(), level == 1);  // level 2 does not touch it
    }
}

// Checks the choice of sound by itself first, then the delayed switching in a running scene.
TEST(AudioActive, LevelTableAndTwoSecondDelay) {
    struct Case {
        int level, sound;
    };
    // The lookup needs no scene. Levels 0 and -4 below the table and 31 and 60 above it must give
    // 0 instead of one of the three sounds.
    for (const Case& c : {Case{1, 1}, Case{26, 1}, Case{30, 2}, Case{2, 2}, Case{3, 3}, Case{29, 3},
                          Case{31, 0}, Case{0, 0}, Case{60, 0}, Case{-4, 0}})
        EXPECT_EQ(AudioActive::soundFor(c.level), c.sound) << "level " << c.level;

    engine::testing::World world;
    // Level 30 gives sound 2 in the table above, so S2 has to come on while S1, which is assigned
    // as well, stays off.
    world.engine().settings().setInt("LevelCount", 30);
    Object *s1 = nullptr, *s2 = nullptr;
    world.loadScene([&](Scene& s) {
        s1 = &inactive(s, "S1", false);
        s2 = &inactive(s, "S2", false);
        auto& a = s.createObject("Audio").addComponent<AudioActive>();
        a.sound1 = s1;
        a.sound2 = s2;
    });
    // The two checks lie at 1.9 s and 1.9 + 0.2 = 2.1 s, close around the two-second delay but far
    // enough from it that frame rounding does not matter.
    world.advance(1.9);
    EXPECT_FALSE(s2->activeSelf());
    world.advance(0.2);
    EXPECT_TRUE(s2->activeSelf());
    EXPECT_FALSE(s1->activeSelf());
}

// The music object starts switched on. The value 2 is tried besides 1 to show that the setting is
// compared with zero, so a nonzero value other than 1 leaves the music on too.
TEST(GameSound, OnlySoundZeroSwitchesTheMusicOff) {
    for (int sound : {0, 1, 2}) {
        engine::testing::World world;
        world.engine().settings().setInt("Sound", sound);
        Object* music = nullptr;
        world.loadScene([&](Scene& s) {
            music = &inactive(s, "Music");
            s.createObject("Sound").addComponent<GameSound>().music = music;
        });
        world.frame();
        EXPECT_EQ(music->activeSelf(), sound != 0) << "Sound " << sound;
    }
}

// CameraSwitch is given no references here, so it has to find both cameras by their tags.
TEST(CameraSwitch, InterfaceCameraBecomesTheMainCamera) {
    engine::testing::World world;
    Object *player = nullptr, *ui = nullptr;
    world.loadScene([&](Scene& s) {
        player = &s.createObject("PlayerCam");
        player->setTag("MainCamera");
        ui = &s.createObject("UiCam");
        ui->setTag("UICam");
        s.createObject("Switch").addComponent<CameraSwitch>();
    });
    world.frame();
    // The old camera must give up its tag as well. If both objects carried MainCamera, the lookup
    // below could return either of them.
    EXPECT_EQ(player->tag(), "Stone");
    EXPECT_EQ(world.scene().findObjectWithTag("MainCamera"), ui);
}

// Follows level 1 from the first frame, which sets the objective and shows the scenery, to the
// click that starts play.
TEST(GeneralScript, LevelOneShowsTheObjectiveAndTheStartButtonHandsOverToPlay) {
    engine::testing::World world;
    world.engine().settings().setInt("LevelCount", 1);
    GeneralScript* gs = nullptr;
    Object *env = nullptr, *player = nullptr, *start = nullptr, *hud = nullptr, *canvasStart = nullptr,
           *canvasCam = nullptr;
    world.loadScene([&](Scene& s) {
        env = &inactive(s, "Env", false);
        player = &inactive(s, "Player", false);
        start = &inactive(s, "Start", false);
        hud = &inactive(s, "Hud", false);
        canvasStart = &inactive(s, "CanvasStart");
        canvasCam = &inactive(s, "CanvasCam");
        Object& o = s.createObject("General");
        gs = &o.addComponent<GeneralScript>();
        // The text sits on the same object as the script but still has to be assigned, since the
        // script is given its label through this field.
        gs->objective = &o.addComponent<ui::Text>();
        gs->envs = {env};
        gs->playerMain = {player};
        gs->gamePlayStart = {start};
        gs->gameplayCanvas = hud;
        gs->canvasStart = canvasStart;
        gs->canvasCam = canvasCam;
    });
    world.frame();
    EXPECT_EQ(gs->objective->text, "Kill 1 Deer");
    EXPECT_TRUE(start->activeSelf());
    EXPECT_TRUE(env->activeSelf());
    EXPECT_FALSE(player->activeSelf());

    // A stopped clock before the click makes the last check meaningful: with the scale already at
    // 1 it would pass even if OnStartClick left the clock alone.
    world.engine().clock().setTimeScale(0.0f);
    gs->OnStartClick();
    EXPECT_TRUE(player->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(canvasStart->activeSelf());
    EXPECT_FALSE(canvasCam->activeSelf());
    EXPECT_EQ(world.engine().clock().timeScale(), 1.0f);
}

// Only envs is filled, so the click also has to cope with empty lists and with canvases that were
// not assigned.
TEST(GeneralScript, OtherLevelsAndEmptyListsChangeNothing) {
    engine::testing::World world;
    world.engine().settings().setInt("LevelCount", 2);
    GeneralScript* gs = nullptr;
    Object* env = nullptr;
    world.loadScene([&](Scene& s) {
        env = &inactive(s, "Env", false);
        gs = &s.createObject("General").addComponent<GeneralScript>();
        gs->envs = {env};
    });
    world.frame();
    EXPECT_FALSE(env->activeSelf());
    gs->OnStartClick();  // no player, canvases or start objects: nothing to index
    EXPECT_FALSE(env->activeSelf());
}

// Samples the shake over many frames, since a single offset could happen to be small, and then
// checks the pause.
TEST(CameraShake, StaysWithinReachOfItsRestAndFreezesWhilePaused) {
    engine::testing::World world;
    Object* cam = nullptr;
    world.loadScene([&](Scene& s) {
        cam = &s.createObject("Cam");
        // A rest position away from the origin shows that the shake is added to where the camera
        // stands and does not replace it.
        cam->local().position = {1.0f, 2.0f, 3.0f};
        cam->addComponent<CameraShake>();
    });
    float farthest = 0.0f;
    for (int i = 0; i < 600; ++i) {
        world.frame();
        const Vec3 offset = cam->worldPosition() - Vec3(1.0f, 2.0f, 3.0f);
        // The shake moves the camera sideways and up or down only; its depth stays at the rest
        // value of 3.
        EXPECT_FLOAT_EQ(offset.z, 0.0f);
        farthest = std::max(farthest, glm::length(Vec2(offset.x, offset.y)));
    }
    // The lower bound catches a camera that never moves, which would pass the upper bound of 3.5 x
    // 1.5 = 5.25 units.
    EXPECT_GT(farthest, 0.1f);
    EXPECT_LT(farthest, 3.5f * 1.5f);
    world.engine().clock().setTimeScale(0.0f);
    // The pause can fall at any point of the shake, so the camera is compared with where it was
    // caught, not with its rest position.
    const Vec3 held = cam->worldPosition();
    world.frames(10);
    EXPECT_EQ(cam->worldPosition(), held);
}

// Feeds the look axes by hand and checks the direction after a turn and the raw pitch after a
// tilt.
TEST(FirstPersonCam, LookAxesTurnRightAndTiltUpWithoutClamping) {
    engine::testing::World world;
    FirstPersonCam* fp = nullptr;
    world.loadScene([&](Scene& s) { fp = &s.createObject("Cam").addComponent<FirstPersonCam>(); });
    world.engine().input().setAxis("Mouse X", 45.0f);  // 2 x 45 = 90 degrees to the right
    world.frame();
    // An axis keeps its value until it is set again, so without this the two frames below would go
    // on turning the camera.
    world.engine().input().setAxis("Mouse X", 0.0f);
    // An unturned camera looks along -Z, so 90 degrees to the right is +X. The length of the
    // difference allows for rounding in the rotation.
    EXPECT_NEAR(glm::length(fp->object().forward() - Vec3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    world.engine().input().setAxis("Mouse Y", 60.0f);  // twice: 240 degrees up, over the top
    world.frames(2);
    // Looking up lowers the pitch by 2 x 60 = 120 degrees a frame, giving -240 after two. A limit
    // at straight up would stop it at -90.
    EXPECT_FLOAT_EQ(fp->pitch, -240.0f);
}

// Measures the effect's own time over 60 running frames and again over 60 paused ones; both should
// come to about one second.
TEST(UnScaledTime, EffectPlaysOnRealTimeAtNormalSpeed) {
    engine::testing::World world;
    render::ParticleSystem* ps = nullptr;
    world.loadScene([&](Scene& s) {
        Object& o = s.createObject("Effect");
        ps = &o.addComponent<render::ParticleSystem>();
        // The test plays about two seconds, so this length keeps the effect from reaching its end
        // while it is measured.
        ps->duration = 100.0f;
        o.addComponent<UnScaledTime>();
    });
    world.frames(60);
    const float running = ps->time();
    EXPECT_NEAR(running, 1.0f, 0.05f);  // not twice as fast while the game runs
    world.engine().clock().setTimeScale(0.0f);
    // Game time adds nothing here, so the second gained has to come from real time.
    world.frames(60);
    EXPECT_NEAR(ps->time() - running, 1.0f, 0.02f);
}

// Shares once while the game is paused and follows the note from its appearance until it hides
// again.
TEST(ShareNetwork, HandsTheLinkOverAndShowsTheNoteForTwoRealSeconds) {
    engine::testing::World world;
    ShareNetwork* share = nullptr;
    Object* note = nullptr;
    world.loadScene([&](Scene& s) {
        note = &inactive(s, "Note", false);
        share = &s.createObject("Share").addComponent<ShareNetwork>();
        share->link = "https://example.org/ridgeline";
        share->subject = "Ridgeline";
        share->copiedNote = note;
    });
    world.frame();
    // A note timed on the game clock would stay up for as long as the pause lasts, so its hiding
    // below shows that real time is used.
    world.engine().clock().setTimeScale(0.0f);
    share->shareText();
    // Comparing the whole list shows that the link was handed over exactly once and that the
    // subject is not among the shared texts.
    EXPECT_EQ(world.platform().sharedTexts(), std::vector<std::string>{"https://example.org/ridgeline"});
    EXPECT_TRUE(note->activeSelf());
    world.advance(1.9);
    EXPECT_TRUE(note->activeSelf());
    world.advance(0.2);
    EXPECT_FALSE(note->activeSelf());
}

// Two boxes stand at the same place and differ in their layer, so a different decision for them
// can only come from the distance set for that layer.
TEST(CameraCulling, SmallSceneryFadesBeyondItsDistanceButDistantShotsStayDrawn) {
    engine::testing::World world;
    render::Camera* cam = nullptr;
    render::MeshRenderer* farScenery = nullptr;
    render::MeshRenderer* farTracer = nullptr;
    world.loadScene([&](Scene& s) {
        Object& camera = s.createObject("Camera");
        cam = &camera.addComponent<render::Camera>();
        // The far plane lies well beyond the boxes at 150, so it cannot be what hides the scenery.
        cam->farClip = 400.0f;
        camera.addComponent<CameraCulling>();
        auto box = render::Mesh::box();
        auto mat = render::Material::lit(Color(1.0f));
        Object& scenery = s.createObject("Stone");
        scenery.local().position = {0.0f, 0.0f, -150.0f};
        scenery.setLayer(CameraCulling::smallSceneryLayer);
        farScenery = &scenery.addComponent<render::MeshRenderer>(box, mat);
        Object& tracer = s.createObject("Tracer");
        tracer.local().position = {0.0f, 0.0f, -150.0f};
        tracer.setLayer(shooter::layers::effects);
        farTracer = &tracer.addComponent<render::MeshRenderer>(box, mat);
    });
    // CameraCulling gets a frame to set up the camera before the decisions are read.
    world.frame();
    // The reason is checked, not just that the box is hidden: being outside the view or beyond the
    // far plane would give a false pass.
    EXPECT_EQ(cam->cullDecision(*farScenery), render::CullReason::BeyondLayerDistance);
    EXPECT_EQ(cam->cullDecision(*farTracer), render::CullReason::Drawn)
        << "a shot's tracer and impact 150 m away are what the player is looking at";
}
