#include "game/scenes/battle_presentation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/battle/gameplay_control.h"
#include "game/data/layers.h"
#include "game/data/level_data.h"
#include "game/presentation/audio_active.h"
#include "game/presentation/cam_wait.h"
#include "game/presentation/camera_culling.h"
#include "game/presentation/camera_selection.h"
#include "game/presentation/camera_switch.h"
#include "game/presentation/cut_scene_control.h"
#include "game/presentation/first_person_cam.h"
#include "game/presentation/fly_over_cam_script.h"
#include "game/presentation/fly_over_path.h"
#include "game/presentation/follow_active.h"
#include "game/presentation/game_sound.h"
#include "game/presentation/general_controller.h"
#include "game/presentation/general_script.h"
#include "game/presentation/hide_while.h"
#include "game/presentation/house_style.h"
#include "game/presentation/improvised_occlusion_culling.h"
#include "game/presentation/match_main_camera.h"
#include "game/presentation/turn_off_env.h"
#include "game/presentation/un_scaled_time.h"
#include "game/quality/auto_quality.h"
#include "game/quality/quality_settings_adjuster.h"
#include "game/quality/target_frame.h"
#include "game/scenes/battle_environment.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/player_reconfiguration.h"
#include "kits/shooter/shooter_hud.h"

using namespace engine;
namespace st = ridgeline::style;

namespace ridgeline {

namespace {

Vec3 ground(const std::string& env, float x, float z, float lift = 0.0f) {
    return {x, scenes::groundHeight(env, x, z) + lift, z};
}

// Backdrop cameras that only paint a sky; the player's camera draws the battle over it.
Object& skyCamera(Scene& scene, const char* name, const std::string& env, bool night, float depth) {
    Object& o = scene.createObject(name);
    auto& cam = o.addComponent<render::Camera>();
    scenes::applyBattleSky(cam, env, night);
    applyBattleSkyLook(cam, env, night);
    cam.cullingMask = 0;
    cam.depth = depth;
    o.addComponent<MatchMainCamera>();
    return o;
}

Object& ambientSetUp(Scene& scene, const char* name, const char* clip) {
    Object& o = scene.createObject(name);
    auto& source = o.addComponent<AudioSource>();
    source.clip = clip;
    source.loop = true;
    source.playOnEnable = true;
    source.volume = 0.55f;
    o.setActive(false);
    return o;
}

// Sparks that rise in front of the camera while the victory panel is up; the game is
// paused then, so they run on real time. They sit on their own layer, drawn by the
// interface camera, which takes over the main-camera role when the panel first shows.
void buildVictorySparks(Scene& scene, Object& manager, GameplayControl& gc, render::Camera& camera) {
    Object& uiCam = scene.createObject("VictoryCamera", &camera.object());
    uiCam.setTag("UICam");
    auto& view = uiCam.addComponent<render::Camera>();
    view.fieldOfView = camera.fieldOfView;
    view.nearClip = 0.1f;
    view.farClip = 50.0f;
    view.depth = 30.0f;
    view.clearMode = render::ClearMode::DepthOnly;
    view.cullingMask = static_cast<std::int32_t>(1u << layers::interfaceEffects);
    camera.cullingMask &= ~static_cast<std::int32_t>(1u << layers::interfaceEffects);

    Object& sparks = scene.createObject("VictorySparks", &camera.object());
    sparks.setLayer(layers::interfaceEffects);
    sparks.local().position = {0.0f, -1.6f, -4.0f};
    auto& ps = sparks.addComponent<render::ParticleSystem>();
    ps.rateOverTime = 60.0f;
    ps.startLifetime = 2.2f;
    ps.lifetimeVariation = 0.3f;
    ps.startSpeed = 1.6f;
    ps.speedVariation = 0.4f;
    ps.startSize = 0.07f;
    ps.endSizeFactor = 0.3f;
    ps.coneAngle = 70.0f;
    ps.emitRadius = 2.2f;
    ps.gravityModifier = -0.05f;
    ps.startColor = Color(1.0f, 0.78f, 0.35f, 1.0f);
    ps.colorOverLife = {{0.0f, Color(1.0f, 0.9f, 0.6f, 1.0f)}, {1.0f, Color(1.0f, 0.5f, 0.1f, 0.0f)}};
    sparks.addComponent<UnScaledTime>();
    sparks.addComponent<CameraSwitch>();
    sparks.setActive(false);
    auto& follow = manager.addComponent<FollowActive>();
    follow.source = gc.winPanel;
    follow.target = &sparks;
}

// Level 1 opens on a fly-over of the forest: the camera sweeps over the trees to the deer's
// meadow and lands behind the player, then the objective and the start button appear.
void buildCutScene(Scene& scene, GameplayControl& gc, Object& manager, const level_data::Level& level) {
    Object* hudControls = gc.playerControls.get();
    if (!hudControls) return;
    Object& gameplayCanvas = *hudControls;
    const std::string& env = level.environment;
    Object& cutscene = scene.createObject("CutScene");

    Object& flyCam = scene.createObject("FlyOverCam", &cutscene);
    auto& cam = flyCam.addComponent<render::Camera>();
    scenes::applyBattleSky(cam, env, level.night);
    applyBattleSkyLook(cam, env, level.night);
    cam.depth = 20.0f;  // over the player's camera while it flies
    auto& path = flyCam.addComponent<FlyOverPath>();
    const Vec2 p = level.playerPosition;
    const Vec2 deer = level.enemies.empty() ? Vec2(0.0f) : level.enemies.front().position;
    path.points = {ground(env, -70.0f, 130.0f, 46.0f), ground(env, -20.0f, 60.0f, 30.0f),
                   ground(env, deer.x + 25.0f, deer.y + 15.0f, 16.0f),
                   ground(env, deer.x - 10.0f, deer.y + 30.0f, 9.0f), ground(env, p.x, p.y + 9.0f, 3.2f)};
    path.lookAt = ground(env, deer.x, deer.y, 1.0f);
    path.seconds = 7.0f;
    auto& flyScript = flyCam.addComponent<FlyOverCamScript>();
    flyScript.settingsManager = &manager;
    flyCam.addComponent<FirstPersonCam>().setEnabled(false);

    // Letterbox bars and the level's name while it flies; the objective when it lands.
    auto& canvas = st::canvas(scene, "CutSceneCanvas", 20);
    Object& start = canvas.object();
    start.setParent(&cutscene);
    start.addComponent<ui::Rect>().fill();
    st::image(scene, start, {.anchor = {0.5f, 0.0f}, .size = {4000, 90}, .pivot = {0.5f, 0.0f}},
              Color(0, 0, 0, 1));
    st::image(scene, start, {.anchor = {0.5f, 1.0f}, .size = {4000, 90}, .pivot = {0.5f, 1.0f}},
              Color(0, 0, 0, 1));
    st::text(scene, start, "MISSION 1  -  THE FOREST",
             {.anchor = {0.5f, 0.0f}, .position = {0, 24}, .size = {900, 44}, .pivot = {0.5f, 0.0f}},
             st::font::large, st::palette::khaki, ui::Align::Center, true)
        .wrap = false;

    Object& reveal = st::node(scene, start, "ObjectivePanel", {.anchor = {0.5f, 0.5f}, .size = {560, 250}});
    st::panel(scene, reveal, st::Place::filling());
    st::text(scene, reveal, "OBJECTIVE",
             {.anchor = {0.5f, 0.0f}, .position = {0, 24}, .size = {500, 30}, .pivot = {0.5f, 0.0f}},
             st::font::body, st::palette::textMuted, ui::Align::Center, true);
    ui::Text& objective =
        st::text(scene, reveal, "",
                 {.anchor = {0.5f, 0.0f}, .position = {0, 62}, .size = {500, 60}, .pivot = {0.5f, 0.0f}},
                 st::font::heading, st::palette::khaki, ui::Align::Center, true);
    path.reveal = &reveal;

    Object& general = scene.createObject("GeneralScript");
    auto& gs = general.addComponent<GeneralScript>();
    st::button(scene, reveal, "START",
               {.anchor = {0.5f, 1.0f}, .position = {0, -28}, .size = {260, 70}, .pivot = {0.5f, 1.0f}},
               st::ButtonKind::Accent, st::font::large)
        .bind(gs, ENGINE_HANDLER(GeneralScript, OnStartClick));

    // The forest's far edge on the crest of the hills behind the player, only dressed for the
    // fly-over, which passes over it on its way in.
    Object& extras = scene.createObject("ForestEdge");
    auto trunk = render::Material::lit(Color(0.33f, 0.24f, 0.16f, 1.0f));
    auto leaves = render::Material::lit(Color(0.16f, 0.32f, 0.15f, 1.0f));
    auto cone = render::Mesh::cone(2.2f, 7.0f, 10);
    auto stem = render::Mesh::cylinder(0.3f, 2.0f, 8);
    for (int i = 0; i < 60; ++i) {
        const float x =
            -78.0f + 2.64f * static_cast<float>(i) + 3.0f * std::sin(static_cast<float>(i) * 1.7f);
        const float z = 76.0f + 4.0f * std::sin(static_cast<float>(i) * 0.9f);
        Object& t = scene.createObject("EdgeTree", &extras);
        t.local().position = ground(env, x, z);
        Object& s = scene.createObject("Trunk", &t);
        s.local().position = {0.0f, 1.0f, 0.0f};
        s.addComponent<render::MeshRenderer>(stem, trunk);
        Object& c = scene.createObject("Crown", &t);
        c.local().position = {0.0f, 2.0f, 0.0f};
        c.addComponent<render::MeshRenderer>(cone, leaves);
    }
    extras.setActive(false);

    Object* player = gc.playerMain.size() >= 1 ? gc.playerMain[0].get() : nullptr;
    gs.envs = {&extras};
    gs.gamePlayStart = {&start};
    gs.playerMain = {player};
    gs.gameplayCanvas = &gameplayCanvas;
    gs.canvasStart = &start;
    gs.canvasCam = &flyCam;
    gs.objective = &objective;

    auto& control = scene.createObject("CutSceneControl").addComponent<CutSceneControl>();
    control.cutscene = &cutscene;
    control.gameplay = &gameplayCanvas;
    control.env = &extras;

    // The player's HUD stays hidden through the fly-over and comes back with START, like
    // the rest of the battle screen; two seconds into play the kit's re-configuration
    // levels the view.
    if (player) {
        player->addComponent<shooter::PlayerReconfiguration>().setEnabled(false);
        player->addComponent<CamWait>();
        auto& hide = cutscene.addComponent<TurnOffEnv>();
        if (auto* hud = player->getComponentInChildren<shooter::ShooterHud>(true)) {
            hide.env = {&hud->object()};
            auto& hideHud = manager.addComponent<HideWhile>();
            hideHud.source = &start;
            hideHud.target = &hud->object();
        }
    }
    auto& hideMap = manager.addComponent<HideWhile>();
    hideMap.source = &start;
    hideMap.target = gc.minimap;
    start.setActive(false);
    cutscene.setActive(false);
}

}  // namespace

BattleAir battleAir(const std::string& env, bool night) {
    BattleAir a;
    using engine::Color;
    auto rgb = [](float r, float g, float b) { return Color(r, g, b, 1.0f); };
    // Day: a gentle S-curve, highlights rolled off below white.
    a.tone = {.exposure = 1.0f, .contrast = 0.22f, .knee = 0.8f, .white = 0.97f};
    a.clouds = Color(0.97f, 0.97f, 0.95f, 0.45f);
    if (env == "snow") {
        a.skyTop = rgb(0.52f, 0.64f, 0.80f), a.skyHorizon = rgb(0.86f, 0.89f, 0.93f);
        a.fog = rgb(0.84f, 0.87f, 0.91f), a.fogStart = 40.0f;
        a.sun = rgb(0.95f, 0.97f, 1.0f), a.sunIntensity = 0.95f, a.ambient = rgb(0.50f, 0.54f, 0.62f);
        // A white ground is held under glare, so a dark soldier is not lost in it.
        a.tone = {.exposure = 0.95f, .contrast = 0.18f, .knee = 0.7f, .white = 0.92f};
        a.clouds = Color(0.92f, 0.93f, 0.96f, 0.6f);
    } else if (env == "desert") {
        a.skyTop = rgb(0.33f, 0.55f, 0.85f), a.skyHorizon = rgb(0.88f, 0.82f, 0.70f);
        a.fog = rgb(0.86f, 0.80f, 0.68f), a.fogStart = 80.0f;
        a.sun = rgb(1.0f, 0.95f, 0.82f), a.sunIntensity = 1.15f, a.ambient = rgb(0.48f, 0.45f, 0.40f);
        a.tone = {.exposure = 0.95f, .contrast = 0.2f, .knee = 0.7f, .white = 0.92f};
        a.clouds = Color(1.0f, 0.97f, 0.92f, 0.25f);
    } else if (env == "forest") {
        a.skyTop = rgb(0.36f, 0.58f, 0.84f), a.skyHorizon = rgb(0.74f, 0.82f, 0.84f);
        a.fog = rgb(0.66f, 0.74f, 0.74f), a.fogStart = 50.0f;
        a.sun = rgb(1.0f, 0.96f, 0.86f), a.sunIntensity = 1.0f, a.ambient = rgb(0.42f, 0.46f, 0.42f);
    } else {  // village, and the night town by day
        a.skyTop = rgb(0.40f, 0.60f, 0.86f), a.skyHorizon = rgb(0.80f, 0.85f, 0.88f);
        a.fog = rgb(0.76f, 0.80f, 0.82f), a.fogStart = 60.0f;
        a.sun = rgb(1.0f, 0.95f, 0.84f), a.sunIntensity = 1.05f, a.ambient = rgb(0.44f, 0.46f, 0.46f);
    }
    if (night) {
        // Blue, not black: far shapes fade to a visible plane, the moon is a cool rim and
        // the blacks are lifted by exposure and ambient, not by a curve that leaves 0.
        a.skyTop = rgb(0.04f, 0.06f, 0.13f), a.skyHorizon = rgb(0.20f, 0.24f, 0.34f);
        a.fog = rgb(0.16f, 0.19f, 0.28f), a.fogStart = 25.0f;
        // The moon is a rim, not the key: the ground it lights from above would outshine
        // the people standing on it.
        a.sun = rgb(0.62f, 0.70f, 0.95f), a.sunIntensity = 0.4f, a.ambient = rgb(0.24f, 0.27f, 0.38f);
        a.tone = {.exposure = 1.15f, .contrast = 0.1f, .knee = 0.75f, .white = 0.95f};
        a.clouds = Color(0.16f, 0.19f, 0.27f, 0.35f);
        a.stars = 0.9f;
        a.disc = 1.6f, a.discSize = 1.1f;
    }
    return a;
}

void applyBattleLight(Scene& scene, const std::string& env, bool night) {
    const BattleAir a = battleAir(env, night);
    for (auto* light : scene.findAll<render::Light>(true)) {
        // At 45 degrees rather than 53, so upright things (walls, soldiers) catch as much of
        // the key light on their fronts as the ground does.
        light->object().local().rotation =
            glm::quatLookAt(glm::normalize(Vec3(-0.55f, -0.7f, -0.45f)), Vec3(0.0f, 1.0f, 0.0f));
        light->color = a.sun;
        light->intensity = a.sunIntensity;
        light->ambient = a.ambient;
        light->fog = true;
        light->fogColor = a.fog;
        light->fogStart = std::min(a.fogStart, light->fogEnd * 0.5f);
        light->tone = a.tone;
    }
}

void applyBattleSkyLook(render::Camera& camera, const std::string& env, bool night) {
    const BattleAir a = battleAir(env, night);
    auto sky = render::Material::sky(a.skyTop, a.skyHorizon, a.fog);
    sky->setFloat("_HorizonSharpness", 3.0f);
    sky->setColor("_CloudColor", a.clouds);
    sky->setFloat("_Stars", a.stars);
    sky->setFloat("_SunDisc", a.disc);
    sky->setFloat("_SunSize", a.discSize);
    camera.sky = sky;
}

void lightSoldiers(Scene& scene, bool night) {
    // The rule's warm white by day; at night the moon's cool blue, a little stronger.
    const Color rim = night ? Color(0.70f, 0.78f, 1.0f, 0.55f) : Color(1.0f, 0.93f, 0.78f, 0.4f);
    std::vector<render::MeshRenderer*> parts;
    for (auto* soldier : scene.findAll<shooter::EnemyDamageReceiver>(true)) {
        std::vector<render::MeshRenderer*> mine;
        soldier->object().getComponentsInChildren(mine, true);
        // A contact shadow under the lowest part (his boots or legs): soft, a little wider
        // than his stance.
        render::MeshRenderer* lowest = nullptr;
        float lowestY = 0.0f;
        for (auto* r : mine) {
            if (!r->mesh || !r->sharedMaterial) continue;
            const float y = r->object().worldPosition().y;
            if (!lowest || y < lowestY) lowest = r, lowestY = y;
            parts.push_back(r);
        }
        if (lowest) {
            lowest->castShadows = true;
            lowest->shadowSize = 1.1f;
        }
    }
    // The materials are shared; those that something other than a soldier wears too (the
    // player's gun) keep no rim.
    std::vector<render::MeshRenderer*> sortedParts = parts;
    std::sort(sortedParts.begin(), sortedParts.end());
    std::vector<const render::Material*> shared;
    for (auto* r : scene.findAll<render::MeshRenderer>(true))
        if (r->sharedMaterial && !std::binary_search(sortedParts.begin(), sortedParts.end(), r))
            shared.push_back(r->sharedMaterial.get());
    std::sort(shared.begin(), shared.end());
    for (auto* r : parts) {
        render::Material& m = *r->sharedMaterial;
        if (m.shader() == "unlit" || std::binary_search(shared.begin(), shared.end(), &m)) continue;
        if (m.getColor("_RimColor") != rim) m.setColor("_RimColor", rim);
    }
}

void addBattlePresentation(Scene& scene, GameplayControl& gc, int levelNumber) {
    const auto& campaign = level_data::campaign();
    const level_data::Level* level = campaign.level(levelNumber);

    Object& manager = scene.createObject("SettingsManager");
    auto& quality = manager.addComponent<AutoQuality>();
    quality.targetFrameRate = 30.0f;
    quality.adjustOnStart = true;
    auto& resolution = manager.addComponent<QualitySettingsAdjuster>();
    resolution.thisSceneType = QualitySettingsAdjuster::Gameplay;
    resolution.timerForFPS_Low = 5.0f;
    manager.addComponent<GeneralController>();
    manager.addComponent<GameSound>().music = gc.bgMusic;

    if (level) {
        Object* setup = levelNumber >= 1 && static_cast<std::size_t>(levelNumber) <= gc.playerMain.size()
                            ? gc.playerMain[static_cast<std::size_t>(levelNumber - 1)].get()
                            : nullptr;
        auto* camera = setup ? setup->getComponentInChildren<render::Camera>(true) : nullptr;
        if (camera) {
            camera->object().addComponent<CameraCulling>();
            camera->object().addComponent<ImprovisedOcclusionCulling>();
            camera->clearMode = render::ClearMode::DepthOnly;  // over the sky cameras
            buildVictorySparks(scene, manager, gc, *camera);
        }
        Object& day = skyCamera(scene, "DayCamera", level->environment, false, -50.0f);
        Object& night = skyCamera(scene, "NightCamera", level->environment, true, -49.0f);
        // The scene's own choice follows the level data; the selection below settles the
        // levels that are always fought by day or by night.
        (level->night ? day : night).setActive(false);
        auto& selection = manager.addComponent<CameraSelection>();
        selection.dayCamera = &day;
        selection.nightCamera = &night;

        scenes::buildSmallScenery(scene, level->environment, level->night, level->playerPosition);
        applyBattleLight(scene, level->environment, level->night);
        lightSoldiers(scene, level->night);
        if (levelNumber == 1) buildCutScene(scene, gc, manager, *level);
    }

    auto& ambient = manager.addComponent<AudioActive>();
    ambient.sound1 = &ambientSetUp(scene, "AmbientBirds", "ambient_birds");
    ambient.sound2 = &ambientSetUp(scene, "AmbientStream", "ambient_stream");
    ambient.sound3 = &ambientSetUp(scene, "AmbientStorm", "ambient_storm");

    // Built last, so its start runs after the controller's and the resolution adjuster's:
    // the battle holds 30 frames per second.
    scene.createObject("FrameRate").addComponent<TargetFrame>().rate = 30;
}

}  // namespace ridgeline
