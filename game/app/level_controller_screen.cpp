// The level map: six chapter pages of ten level buttons, a lock over every level that
// cannot be played yet, page arrows and the way back to the main menu.
#include "game/app/level_controller_screen.h"

#include <array>

#include "game/app/level_controller.h"
#include "game/app/menu_build.h"
#include "game/arsenal/update_gold.h"
#include "game/data/level_data.h"
#include "game/presentation/house_style.h"
#include "game/presentation/menu_widgets.h"

namespace ridgeline {

namespace app {

using namespace presentation;

namespace palette = style::palette;
using engine::Color;
using engine::Ref;
using engine::ui::Align;
using style::ButtonKind;

namespace {

const std::array<const char*, LevelController::pageCount> chapterNames = {
    "BORDER OUTPOSTS", "DESERT ROAD", "MOUNTAIN PASS", "FROZEN RIDGE", "INDUSTRIAL ZONE", "FINAL STAND"};

// Each page is a grid of two rows of five.
constexpr int levelsPerPage = 10;
constexpr int columns = 5;
const Vec2 tile{150.0f, 140.0f};
constexpr float gap = 28.0f;
const float gridWidth = columns * tile.x + (columns - 1) * gap;

// What the map's locks cover, for a campaign of `levelCount` levels (the pages always show
// pageCount × 10 buttons). Lock K - 1 lies over the button of level K + 1, and the last one
// over the campaign's end, so a button records its lock only while that slot is a level's:
// past the campaign its lock stays shown and out of the list.
struct LockSlots {
    std::vector<engine::ObjectRef>& locks;

    bool button(int level) const { return level >= 2 && level - 2 < campaignEnd(); }
    int campaignEnd() const { return static_cast<int>(locks.size()) - 1; }
    void set(int slot, Object& lock) const {
        if (slot >= 0 && slot < static_cast<int>(locks.size())) locks[static_cast<std::size_t>(slot)] = &lock;
    }
};

// A veil with a padlock; the pointer goes through to the button under it, which only
// clicks while the level is locked.
Object& lockOverlay(Scene& scene, Object& parent, const std::string& label, float iconSize) {
    Image& veil = shape(scene, parent, Place::filling(), Color(0.125f, 0.150f, 0.135f, 1.0f),
                        style::spacing::buttonCorner, "Lock");
    if (iconSize > 0.0f)
        lockIcon(scene, veil.object(), at({0.5f, 0.5f}, {0, 14}, {iconSize, iconSize}), palette::khakiDark);
    if (!label.empty())
        caption(scene, veil.object(), label, at({0.5f, 0.0f}, {0, 28}, {140, 22}), Align::Center).color =
            palette::textMuted;
    return veil.object();
}

// The chapter's number and name at the left, what its victories pay at the right.
void chapterHeading(Scene& scene, Object& p, int page) {
    caption(scene, p, "CHAPTER " + std::to_string(page + 1) + " OF 6", topLeft({64, 28}, {400, 24}));
    style::text(scene, p, chapterNames[static_cast<std::size_t>(page)], topLeft({64, 52}, {560, 48}),
                style::font::large * 1.1f, palette::text, Align::Start, true)
        .wrap = false;
    caption(scene, p, "VICTORY PAYS", at({1.0f, 0.0f}, {-64, 28}, {300, 24}, {1.0f, 0.0f}), Align::End);
    Object& reward = style::node(scene, p, "Reward", at({1.0f, 0.0f}, {-64, 54}, {240, 44}, {1.0f, 0.0f}));
    coin(scene, reward, at({0.0f, 0.5f}, {96, 0}, {34, 34}, {0.0f, 0.5f}));
    style::text(scene, reward, std::to_string(200 + 100 * page),
                at({1.0f, 0.5f}, {0, 0}, {100, 44}, {1.0f, 0.5f}), style::font::large, palette::accentLight,
                Align::End, true)
        .wrap = false;
}

// The button of one level, `i`-th on its page, with its lock from level 2 on.
void levelButton(Scene& scene, Object& grid, LevelController& levels, const LockSlots& slots, int level,
                 int i) {
    const float tx = static_cast<float>(i % columns) * (tile.x + gap);
    const float ty = static_cast<float>(i / columns) * (tile.y + gap);
    Object& t = style::node(scene, grid, "Level" + std::to_string(level), topLeft({tx, ty}, tile));
    Image& face = t.addComponent<Image>();
    face.color = Color(1.0f);
    face.cornerRadius = style::spacing::buttonCorner;
    Button& button = t.addComponent<Button>();
    button.colors = style::buttonColors(ButtonKind::Primary);
    button.handler = LevelController::handlerName(level);
    Ref<LevelController> target(&levels);
    button.onClick = [target, level] {
        if (LevelController* c = target.get()) c->OnLevel(level);
    };
    style::text(scene, t, "MISSION", at({0.5f, 0.0f}, {0, 28}, {tile.x, 22}), style::font::small,
                palette::khaki, Align::Center, true)
        .wrap = false;
    style::text(scene, t, std::to_string(level), at({0.5f, 0.5f}, {0, 14}, {tile.x, 64}),
                style::font::heading * 1.2f, palette::text, Align::Center, true)
        .wrap = false;
    if (level < 2) return;  // level 1 is always open
    Object& lock = lockOverlay(scene, t, "MISSION " + std::to_string(level), 50.0f);
    if (slots.button(level)) slots.set(level - 2, lock);
}

// Under the grid: a hint on every page but the last, where the last lock guards the
// campaign's end.
void chapterFooter(Scene& scene, Object& p, int page, const LockSlots& slots, int levelCount) {
    Object& footer =
        style::node(scene, p, "Footer", at({0.5f, 1.0f}, {0, -28}, {gridWidth, 56}, {0.5f, 1.0f}));
    if (page + 1 < LevelController::pageCount) {
        style::text(scene, footer, "Win a mission to open the next one.", Place::filling(), style::font::body,
                    palette::textMuted, Align::Center)
            .wrap = false;
        return;
    }
    Image& banner = shape(scene, footer, Place::filling(), palette::oliveDark, style::spacing::buttonCorner,
                          "CampaignComplete");
    style::text(scene, banner.object(),
                "CAMPAIGN COMPLETE: ALL " + std::to_string(levelCount) + " MISSIONS WON", Place::filling(),
                style::font::body, palette::accentLight, Align::Center, true)
        .wrap = false;
    Object& lock = lockOverlay(scene, footer, "", 0.0f);
    lock.getComponent<Image>()->color = palette::slateLight;  // hides the banner whole
    style::text(scene, lock, "Win mission " + std::to_string(levelCount) + " to complete the campaign",
                Place::filling(), style::font::body, palette::textMuted, Align::Center)
        .wrap = false;
    slots.set(slots.campaignEnd(), lock);
}

Object& chapterPage(Scene& scene, Object& map, LevelController& levels, const LockSlots& slots, int page,
                    int levelCount) {
    Image& card = style::panel(scene, map, at({0.5f, 0.5f}, {0, 52}, {1000, 540}),
                               "Chapter" + std::to_string(page + 1));
    Object& p = card.object();
    p.setActive(page == 0);
    chapterHeading(scene, p, page);
    Object& grid = style::node(scene, p, "Levels",
                               at({0.5f, 0.0f}, {0, 124}, {gridWidth, 2 * tile.y + gap}, {0.5f, 0.0f}));
    for (int i = 0; i < levelsPerPage; ++i)
        levelButton(scene, grid, levels, slots, page * levelsPerPage + i + 1, i);
    chapterFooter(scene, p, page, slots, levelCount);
    return p;
}

struct Arrow {
    const char* label;
    float x;
    void (LevelController::*handler)();
    const char* name;
};
constexpr Arrow arrows[] = {
    {"<", -570.0f, ENGINE_HANDLER(LevelController, OnLeft)},
    {">", 570.0f, ENGINE_HANDLER(LevelController, OnRight)},
};

void pageArrows(Scene& scene, Object& map, LevelController& levels) {
    Object* made[2] = {};
    for (int i = 0; i < 2; ++i) {
        const Arrow& a = arrows[i];
        Button& arrow = style::button(scene, map, a.label, at({0.5f, 0.5f}, {a.x, 52}, {80, 140}),
                                      ButtonKind::Secondary, style::font::title);
        arrow.bind(levels, a.handler, a.name);
        made[i] = &arrow.object();
        if (i == 0) arrow.object().setActive(false);  // page 1 comes first
    }
    levels.leftButton = made[0];
    levels.rightButton = made[1];
}

}  // namespace

void buildLevelMap(MenuBuild& b) {
    buildLevelMap(b, level_data::levelCount());
}

void buildLevelMap(MenuBuild& b, int levelCount) {
    Scene& scene = b.scene;
    LevelController& levels = *b.levels;
    Object& map = screen(scene, b.canvas, "LevelPanel", false);
    b.levelPanel = &map;

    screenHeader(scene, map, "SELECT MISSION");
    style::button(scene, map, "BACK", topLeft({40, 28}, {170, 56}), ButtonKind::Secondary)
        .bind(levels, ENGINE_HANDLER(LevelController, OnBackLevel));
    b.gold->levelGold = &goldCounter(scene, map, at({1.0f, 0.0f}, {-40, 28}, {210, 56}, {1.0f, 0.0f}));

    levels.locks.assign(static_cast<std::size_t>(std::max(levelCount, 0)), {});
    const LockSlots slots{levels.locks};
    std::array<Object*, LevelController::pageCount> pages{};
    for (int page = 0; page < LevelController::pageCount; ++page)
        pages[static_cast<std::size_t>(page)] = &chapterPage(scene, map, levels, slots, page, levelCount);
    levels.chapter1 = pages[0];
    levels.chapter2 = pages[1];
    levels.chapter3 = pages[2];
    levels.chapter4 = pages[3];
    levels.chapter5 = pages[4];
    levels.chapter6 = pages[5];
    pageArrows(scene, map, levels);
}

}  // namespace app

}  // namespace ridgeline
