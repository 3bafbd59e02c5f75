#include "game/scenes/menu_presentation.h"

#include "build_config.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/ui/style.h"
#include "game/app/loading_controller.h"
#include "game/app/menu_screens.h"
#include "game/presentation/game_sound.h"
#include "game/presentation/share_network.h"
#include "game/presentation/text_array.h"
#include "game/quality/auto_quality.h"
#include "game/quality/frame_cap.h"
#include "game/quality/quality_settings_adjuster.h"

using namespace engine;
namespace st = engine::ui::style;

namespace ridgeline {

namespace {

ui::Text* findText(Object& root, const std::string& value) {
    if (auto* t = root.getComponent<ui::Text>(); t && t->text == value) return t;
    for (Object* child : root.children())
        if (auto* t = findText(*child, value)) return t;
    return nullptr;
}

}  // namespace

void addMenuPresentation(menu_ui::MenuBuild& b) {
    Scene& scene = b.scene;
    Object& manager = scene.createObject("SettingsManager");
    manager.addComponent<AutoQuality>().targetFrameRate = 60.0f;
    manager.addComponent<QualitySettingsAdjuster>().thisSceneType = QualitySettingsAdjuster::Mainmenu;
    if (Object* music = scene.findObject("BackgroundMusic", true))
        manager.addComponent<GameSound>().music = music;
    // Built after the resolution adjuster, so the menu runs at 60 frames per second.
    manager.addComponent<FrameCap>().frameRate = 60;

    // The tips type themselves out on the loading screen, one every 3 seconds.
    if (b.loading) {
        if (ui::Text* tip = b.loading->tipText.get()) {
            b.loading->tipText = nullptr;
            tip->object().addComponent<TextArray>();
        }
    }
    if (b.mainPanel1) {
        if (ui::Text* subtitle = findText(*b.mainPanel1, "FRONTLINE OPERATIONS"))
            subtitle->object().addComponent<TextArray1>();

        auto& share = manager.addComponent<ShareNetwork>();
        share.link = build_config::urlRate;
        share.subject = "Ridgeline";
        st::button(scene, *b.mainPanel1, "SHARE",
                   {.anchor = {0.0f, 0.0f}, .position = {96, 612}, .size = {182, 56}, .pivot = {0.0f, 0.0f}},
                   st::ButtonKind::Secondary)
            .bind(share, &ShareNetwork::shareText, "ShareNetwork.shareText");
        Object& note = st::node(
            scene, *b.mainPanel1, "LinkCopied",
            {.anchor = {0.0f, 0.0f}, .position = {294, 618}, .size = {190, 44}, .pivot = {0.0f, 0.0f}});
        auto& pill = note.addComponent<ui::Image>();
        pill.color = st::palette::slateLight;
        pill.cornerRadius = 22.0f;
        pill.raycastTarget = false;
        st::text(scene, note, "Link copied", st::Place::filling(), st::font::body, st::palette::accentLight,
                 ui::Align::Center, true)
            .wrap = false;
        note.setActive(false);
        share.copiedNote = &note;
    }
}

}  // namespace ridgeline
