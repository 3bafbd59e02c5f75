/*
 * Adds atmosphere and background services to a menu whose screens are already built. It puts a
 * three-dimensional backdrop behind the canvas, then gathers quality, sound, frame rate and
 * sharing on one manager object. Existing labels are found through the build record or by their
 * text and given typing effects. Parts of the record that are null are skipped along with whatever
 * depends on them, so this has to run after the screens have filled it in.
 */
#include "game/scenes/menu_presentation.h"

#include <cmath>

#include "build_config.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/app/loading_controller.h"
#include "game/app/menu_build.h"
#include "game/presentation/camera_shake.h"
#include "game/presentation/game_sound.h"
#include "game/presentation/house_style.h"
#include "game/presentation/rotation.h"
#include "game/presentation/rotator.h"
#include "game/presentation/share_network.h"
#include "game/presentation/text_array.h"
#include "game/presentation/text_array1.h"
#include "game/quality/auto_quality.h"
#include "game/quality/frame_cap.h"
#include "game/quality/quality_settings_adjuster.h"

using namespace engine;
namespace st = ridgeline::style;

namespace ridgeline {

namespace {

// Searches depth first, the root before its children, and returns the first label whose text
// matches exactly, or null. Because the wording is the key, changing a caption on the menu also
// means changing it in the call that looks for it.
ui::Text* findText(Object& root, const std::string& value) {
    if (auto* t = root.getComponent<ui::Text>(); t && t->text == value) return t;
    for (Object* child : root.children())
        if (auto* t = findText(*child, value)) return t;
    return nullptr;
}

// Behind the menu's hills: a dusk sky over a far ridge, with two searchlights sweeping it.
// The camera sways with a slow shake, so the backdrop lives without drawing the eye.
void buildBackdrop(Scene& scene, Object& camera) {
    auto* view = camera.getComponent<render::Camera>();
    // Without a camera component there is no view to dress, so none of the backdrop is made.
    if (!view) return;
    view->clearMode = render::ClearMode::Sky;
    view->sky = render::Material::sky(Color(0.07f, 0.09f, 0.08f, 1.0f), Color(0.36f, 0.33f, 0.24f, 1.0f),
                                      Color(0.11f, 0.13f, 0.12f, 1.0f));
    view->fieldOfView = 50.0f;
    camera.local().position = {0.0f, 2.0f, 0.0f};
    auto& shake = camera.addComponent<CameraShake>();
    shake.bigRadius = 0.6f;  // a sway, not an earthquake: the menu is read over it
    shake.smallRadius = 0.08f;

    auto beamMaterial = render::Material::unlit(Color(1.0f, 0.92f, 0.7f, 0.16f));
    // The beam colour's alpha of 0.16 needs blending to show as a faint shaft of light.
    beamMaterial->blend = render::BlendMode::AlphaBlend;
    auto beam = render::Mesh::cone(1.6f, 60.0f, 16);
    auto base = render::Mesh::cylinder(0.8f, 1.2f, 12);
    auto dark = render::Material::unlit(Color(0.06f, 0.07f, 0.06f, 1.0f));
    struct Light {
        Vec3 at;
        float tilt;
        bool fast;
    };
    for (const Light& l :
         {Light{{-38.0f, -6.0f, -80.0f}, 24.0f, false}, Light{{30.0f, -6.0f, -95.0f}, -20.0f, true}}) {
        Object& pivot = scene.createObject("Searchlight");
        pivot.local().position = l.at;
        pivot.addComponent<render::MeshRenderer>(base, dark);
        // The beam leans out from the lamp and turns with it about the upright.
        Object& lean = scene.createObject("Lean", &pivot);
        lean.local().rotation = glm::angleAxis(glm::radians(l.tilt), Vec3(0.0f, 0.0f, 1.0f));
        Object& ray = scene.createObject("Beam", &lean);
        // Raised by 30, half the cone's length of 60, so that one end meets the lamp. The half
        // turn about x below flips the cone end for end.
        ray.local().position = {0.0f, 30.0f, 0.0f};
        ray.local().rotation = glm::angleAxis(glm::radians(180.0f), Vec3(1.0f, 0.0f, 0.0f));
        ray.addComponent<render::MeshRenderer>(beam, beamMaterial);
        if (l.fast)
            pivot.addComponent<Rotator>().RotationSpeed = 18.0f;
        else
            pivot.addComponent<rotation>();
    }
    // A dark ridge on the horizon.
    auto ridge = render::Mesh::terrain(
        [](float x, float z) {
            // The sines keep the height between -1 and 7. With the object at -8 the crest stays
            // between -9 and -1, below the camera's height of 2. The z term adds nothing, so the
            // outline is the same through the whole depth.
            return 3.0f + 2.5f * std::sin(x * 0.05f) + 1.5f * std::sin(x * 0.13f + 1.0f) + 0.0f * z;
        },
        {400.0f, 40.0f}, 48);
    Object& far = scene.createObject("Ridge");
    far.local().position = {0.0f, -8.0f, -140.0f};
    far.addComponent<render::MeshRenderer>(ridge, dark);
}

}  // namespace

void addMenuPresentation(app::MenuBuild& b) {
    Scene& scene = b.scene;
    if (b.camera) buildBackdrop(scene, *b.camera);
    // The backdrop shows through above the hills.
    if (Object* bg = scene.findObject("Background", true))
        if (auto* image = bg->getComponent<ui::Image>()) image->color.w = 0.0f;
    Object& manager = scene.createObject("SettingsManager");
    // The same figure as the frame cap below: a target above the cap could never be reached.
    manager.addComponent<AutoQuality>().targetFrameRate = 60.0f;
    manager.addComponent<QualitySettingsAdjuster>().thisSceneType = QualitySettingsAdjuster::Mainmenu;
    if (Object* music = scene.findObject("BackgroundMusic", true))
        manager.addComponent<GameSound>().music = music;
    // Built after the resolution adjuster, so the menu runs at 60 frames per second.
    manager.addComponent<FrameCap>().frameRate = 60;

    // The tips type themselves out on the loading screen, one every 3 seconds.
    if (b.loading) {
        if (ui::Text* tip = b.loading->tipText.get()) {
            // The loading controller lets go of the label first, so that TextArray alone decides
            // what it says. The pointer was taken before the reference is cleared.
            b.loading->tipText = nullptr;
            tip->object().addComponent<TextArray>();
        }
    }
    if (b.mainPanel1) {
        if (ui::Text* subtitle = findText(*b.mainPanel1, "FRONTLINE OPERATIONS"))
            subtitle->object().addComponent<TextArray1>();

        // Lives on the manager, with the button merely bound to it, so the component does not
        // depend on the panel being shown.
        auto& share = manager.addComponent<ShareNetwork>();
        share.link = build_config::urlRate;
        share.subject = "Ridgeline";
        st::button(scene, *b.mainPanel1, "SHARE",
                   {.anchor = {0.0f, 0.0f}, .position = {96, 612}, .size = {182, 56}, .pivot = {0.0f, 0.0f}},
                   st::ButtonKind::Secondary)
            .bind(share, ENGINE_HANDLER(ShareNetwork, shareText));
        // Stands 16 to the right of the button, which ends at 96 + 182 = 278, and shares its
        // vertical middle: 612 + 28 and 618 + 22 both give 640.
        Object& note = st::node(
            scene, *b.mainPanel1, "LinkCopied",
            {.anchor = {0.0f, 0.0f}, .position = {294, 618}, .size = {190, 44}, .pivot = {0.0f, 0.0f}});
        auto& pill = note.addComponent<ui::Image>();
        pill.color = st::palette::slateLight;
        // Half the note's height of 44, which rounds the ends completely.
        pill.cornerRadius = 22.0f;
        pill.raycastTarget = false;
        st::text(scene, note, "Link copied", st::Place::filling(), st::font::body, st::palette::accentLight,
                 ui::Align::Center, true)
            .wrap = false;
        // Hidden until ShareNetwork needs it, through the pointer handed over on the next line.
        note.setActive(false);
        share.copiedNote = &note;
    }
}

}  // namespace ridgeline
