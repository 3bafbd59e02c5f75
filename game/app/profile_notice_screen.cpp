/*
 * Builds the notice's dialog under the canvas but puts its controller on a separate object, so
 * hiding the dialog does not deactivate the object that has to open it.
 */
#include "game/app/profile_notice_screen.h"

#include "game/presentation/menu_widgets.h"

namespace ridgeline::app {

using namespace presentation;

ProfileNotice& buildProfileNotice(Scene& scene, Object& canvas, Object& controllers) {
    auto& notice = controllers.addComponent<ProfileNotice>();
    Object& root = style::node(scene, canvas, "ProfileNoticePanel", Place::filling());
    style::backdrop(scene, root, 0.55f);
    Object& box = dialog(scene, root, "ProfileNotice", {680, 340});
    style::title(scene, box, "PROFILE RESET", at({0.5f, 0.0f}, {0, 56}, {620, 56}));
    notice.message = &style::text(scene, box, "", at({0.5f, 0.0f}, {0, 160}, {600, 120}), style::font::body,
                                  style::palette::text, engine::ui::Align::Center);
    style::button(scene, box, "OK", at({0.5f, 1.0f}, {0, -36}, {220, 64}, {0.5f, 1.0f}))
        .bind(notice, ENGINE_HANDLER(ProfileNotice, OnCloseNotice));
    // ProfileNotice takes an active panel for a message still being read, so a dialog left visible
    // here would hold back both notices until it was closed.
    root.setActive(false);
    notice.panel = &root;
    return notice;
}

}  // namespace ridgeline::app
