// The arsenal: two tabs of three weapons, the selected weapon large with its name and
// price, buy (after a confirmation) or equip, and a strip of the tab's three weapons.
#include "game/arsenal/weapon_data_screen.h"

#include "game/arsenal/update_gold.h"
#include "game/arsenal/weapon_data.h"
#include "game/presentation/house_style.h"
#include "game/presentation/menu_widgets.h"

namespace ridgeline {

namespace arsenal {

using namespace presentation;

namespace palette = style::palette;
using engine::Color;
using engine::ObjectRef;
using engine::Ref;
using engine::ui::Align;
using style::ButtonKind;

namespace {

// The two looks of one tab. They lie on the same spot, and TurnWeaponType keeps one of them active
// at a time.
struct Tab {
    ObjectRef normal, pressed;
};

// Builds both looks at one place, so that swapping them does not move the tab. Both are returned
// active, and the caller has to hide one of each pair.
Tab tab(Scene& scene, Object& parent, const std::string& label, float x, WeaponData& data,
        void (WeaponData::*handler)(), const std::string& handlerName) {
    const Place place = at({0.5f, 0.0f}, {x, 128}, {250, 56}, {0.0f, 0.0f});
    // Only this look is bound to the handler. Once the tab is chosen this button is hidden, so the
    // same tab cannot be pressed again.
    Button& normal = style::button(scene, parent, label, place, ButtonKind::Secondary);
    normal.bind(data, handler, handlerName);
    // The chosen tab: lit, and nothing to press.
    Image& pressed =
        shape(scene, parent, place, palette::accent, style::spacing::buttonCorner, "Tab " + label);
    Text& t = style::text(scene, pressed.object(), label, Place::filling(), style::font::body,
                          palette::textDark, Align::Center, true);
    t.wrap = false;
    return {&normal.object(), &pressed.object()};
}

// The tab's three weapons side by side; each card selects its weapon.
Object& strip(Scene& scene, Object& parent, WeaponData& data, bool primary) {
    // One node holds the three cards, so a tab change shows or hides them together. Each card's
    // parts are appended to the lists of `data` in loop order; InitBottom and RifleNumber or
    // ShotGunNumber rely on index i being card i.
    Object& s = style::node(scene, parent, primary ? "PrimaryBottom" : "SecondaryBottom", Place::filling());
    using Handler = void (WeaponData::*)();
    // The order must follow the card order: the handler at index i selects record i of its list.
    const Handler rifle[] = {&WeaponData::OnRifle1, &WeaponData::OnRifle2, &WeaponData::OnRifle3};
    const Handler shotGun[] = {&WeaponData::OnShotGun1, &WeaponData::OnShotGun2, &WeaponData::OnShotGun3};
    // Cards are 360 wide and 400 apart, starting at x -580, -180 and 220. The last one ends at
    // 580, so the row is centred with gaps of 40.
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        Object& card = style::node(
            scene, s, (primary ? "Rifle" : "ShotGun") + number,
            at({0.5f, 0.0f}, {-580.0f + static_cast<float>(i) * 400.0f, 492}, {360, 176}, {0.0f, 0.0f}));
        Image& face = card.addComponent<Image>();
        face.color = Color(1.0f);
        face.cornerRadius = style::spacing::corner;
        Button& button = card.addComponent<Button>();
        button.colors = style::buttonColors(ButtonKind::Secondary);
        // The handler is picked at run time, so its name is put together to match: the second card
        // of the primary strip binds OnRifle2 under the name "WeaponData.OnRifle2".
        button.bind(data, primary ? rifle[i] : shotGun[i],
                    std::string(primary ? "WeaponData.OnRifle" : "WeaponData.OnShotGun") + number);

        Object& highlight = frame(scene, card, "HighLight", palette::accent, 4.0f);
        // Hidden until chooseWeapon lights the card of the selected weapon.
        highlight.setActive(false);
        (primary ? data.rifleHightLight : data.shotGunHighLight).emplace_back(&highlight);

        Text& name = style::text(scene, card, "", topLeft({22, 16}, {316, 34}), style::font::body,
                                 palette::text, Align::Start, true);
        name.wrap = false;
        (primary ? data.rifleNames : data.shotGunNames).emplace_back(&name);
        weaponPicture(scene, card, topLeft({18, 58}, {168, 56}), primary ? rifleLook(i) : shotGunLook(i),
                      "Picture");
        caption(scene, card, "POWER", topLeft({222, 58}, {120, 22}));
        Text& power = style::text(scene, card, "0", topLeft({222, 80}, {120, 40}), style::font::large,
                                  palette::text, Align::Start, true);
        power.wrap = false;
        (primary ? data.riflePower : data.shotGunPower).emplace_back(&power);

        // The owned and locked badges take the same spot on the card and both start hidden.
        // InitBottom shows the one that fits once the catalogue is loaded.
        Object& owned = badge(scene, card, "OWNED", topLeft({22, 128}, {120, 32}), palette::oliveDark,
                              palette::text, "Owned");
        owned.setActive(false);
        (primary ? data.rifleOwned : data.shotGunOwned).emplace_back(&owned);
        Object& locked = badge(scene, card, "LOCKED", topLeft({22, 128}, {120, 32}), palette::slate,
                               palette::textMuted, "Locked");
        lockIcon(scene, locked, at({0.0f, 0.5f}, {12, 0}, {18, 18}, {0.0f, 0.5f}), palette::textMuted);
        // Moves the label's left edge in by 22 to make room for the lock icon. This relies on the
        // badge having a child named "Text" with a Rect.
        locked.findChild("Text")->getComponent<engine::ui::Rect>()->offsetMin.x = 22.0f;
        locked.setActive(false);
        (primary ? data.rifleLocked : data.shotGunLocked).emplace_back(&locked);
        // Sits to the right of the owned badge, from x 218 where that one ends at 142, because an
        // equipped weapon shows both.
        Object& equipedMark = badge(scene, card, "EQUIPPED", topLeft({218, 128}, {120, 32}), palette::accent,
                                    palette::textDark, "Equiped");
        equipedMark.setActive(false);
        (primary ? data.rifleEquiped : data.shotGunEquiped).emplace_back(&equipedMark);
    }
    return s;
}

}  // namespace

}  // namespace arsenal

// Builds the panel, binds its buttons to one WeaponData and gives that component the parts it will
// fill and switch. No catalogue is read here, so names stay empty and numbers 0 until storeSetup
// runs. The function does not set updater, cam, weaponBuy, backMain, frontMain or
// missionSelection; they must be connected before OnBack can change panels.
WeaponData& buildArsenalScreen(engine::Scene& scene, engine::Object& canvas, UpdateGold& goldCounters) {
    using namespace arsenal;
    Object& panel = screen(scene, canvas, "WeaponBuy", false);
    WeaponData& data = panel.addComponent<WeaponData>();

    screenHeader(scene, panel, "ARSENAL");
    style::button(scene, panel, "BACK", topLeft({40, 28}, {170, 56}), ButtonKind::Secondary)
        .bind(data, ENGINE_HANDLER(WeaponData, OnBack));
    Text& gold = goldCounter(scene, panel, at({1.0f, 0.0f}, {-40, 28}, {210, 56}, {1.0f, 0.0f}));
    // One text with two holders: WeaponData rewrites it from the settings in update(), and
    // `goldCounters` is given the same text.
    data.goldCount = &gold;
    goldCounters.weaponGold = &gold;

    // The tabs are 250 wide, so the first runs from -260 to -10 and the second from 10 to 260,
    // which centres the pair with a gap of 20.
    Tab primary = tab(scene, panel, "PRIMARY", -260, data, ENGINE_HANDLER(WeaponData, OnPrimaryWeapons));
    Tab secondary = tab(scene, panel, "SECONDARY", 10, data, ENGINE_HANDLER(WeaponData, OnSecondaryWeapons));
    data.primaryButton = primary.normal;
    data.primaryButtonP = primary.pressed;
    data.secondaryButton = secondary.normal;
    data.secondaryButtonP = secondary.pressed;
    // These starting states have to agree with weaponType 1, because storeSetup selects the first
    // rifle without calling TurnWeaponType. The same holds for the model groups and strips below.
    primary.normal->setActive(false);  // the primary tab is chosen first
    secondary.pressed->setActive(false);

    Object& main = style::node(scene, panel, "WeaponsMain", Place::filling());
    data.weaponsMain = &main;

    // The selected weapon, large.
    Image& showcase =
        style::panel(scene, main, at({0.5f, 0.0f}, {-580, 204}, {720, 270}, {0.0f, 0.0f}), "Showcase");
    shape(scene, showcase.object(), Place::filling(14.0f), stageColor, 8.0f, "Stage");
    // The two groups fill the same stage and take turns with the tab. Inside a group the three
    // pictures also share one place, so a weapon is visible only when both its group and its own
    // picture are active.
    Object& modelsP = style::node(scene, showcase.object(), "WeaponModelsP", Place::filling());
    Object& modelsSe = style::node(scene, showcase.object(), "WeaponModelsSe", Place::filling());
    for (int i = 0; i < 3; ++i) {
        const Place big = at({0.5f, 0.5f}, {0, 6}, {600, 200});
        Object& rifle = weaponPicture(scene, modelsP, big, rifleLook(i), "Rifle" + std::to_string(i + 1));
        // Matches the starting weaponNumber of 1. The secondary models are set the same way,
        // although their group is hidden further down.
        rifle.setActive(i == 0);
        data.riflesModel.emplace_back(&rifle);
        Object& shotGun =
            weaponPicture(scene, modelsSe, big, shotGunLook(i), "ShotGun" + std::to_string(i + 1));
        shotGun.setActive(i == 0);
        data.ShotGunModels.emplace_back(&shotGun);
    }
    modelsSe.setActive(false);
    data.weaponModelsP = &modelsP;
    data.weaponModelsSe = &modelsSe;
    // What it does in battle, on two lines under the picture.
    Text& stats =
        style::text(scene, showcase.object(), "", at({0.5f, 1.0f}, {0, -10}, {690, 50}, {0.5f, 1.0f}),
                    style::font::small, palette::text, Align::Center, true);
    stats.wrap = false;
    data.gunStats = &stats;

    // Its name, price and what can be done with it.
    Image& detail =
        style::panel(scene, main, at({0.5f, 0.0f}, {160, 204}, {420, 270}, {0.0f, 0.0f}), "Detail");
    Object& d = detail.object();
    caption(scene, d, "SELECTED", topLeft({32, 26}, {300, 24}));
    Text& name = style::text(scene, d, "", topLeft({32, 52}, {356, 52}), style::font::large * 1.1f,
                             palette::text, Align::Start, true);
    name.wrap = false;
    data.gunName = &name;
    caption(scene, d, "PRICE", topLeft({32, 114}, {300, 24}));
    coin(scene, d, topLeft({32, 144}, {34, 34}));
    Text& price = style::text(scene, d, "0", topLeft({78, 138}, {300, 46}), style::font::large,
                              palette::accentLight, Align::Start, true);
    price.wrap = false;
    data.gunPrice = &price;
    // Buy, equip and the equipped badge share this place. None is hidden here, so all three are
    // active until the first chooseWeapon leaves one of them showing.
    const Place action = at({0.5f, 1.0f}, {0, -26}, {356, 60}, {0.5f, 1.0f});
    Button& buy = style::button(scene, d, "BUY", action, ButtonKind::Accent, style::font::large);
    buy.bind(data, ENGINE_HANDLER(WeaponData, OnBuyWeapon));
    Button& equip = style::button(scene, d, "EQUIP", action, ButtonKind::Primary, style::font::large);
    equip.bind(data, ENGINE_HANDLER(WeaponData, OnEquip));
    Object& equipedMark =
        badge(scene, d, "EQUIPPED", action, palette::oliveDark, palette::accentLight, "Equiped");
    data.buy = &buy.object();
    data.equip = &equip.object();
    data.equiped = &equipedMark;

    // The strips hang on the panel and not on WeaponsMain, so switching weaponsMain does not
    // affect them. TurnWeaponType shows and hides them through primaryBottom and secondaryBottom.
    Object& primaryBottom = strip(scene, panel, data, true);
    Object& secondaryBottom = strip(scene, panel, data, false);
    secondaryBottom.setActive(false);
    data.primaryBottom = &primaryBottom;
    data.secondaryBottom = &secondaryBottom;

    // The confirmation before gold is spent.
    Object& permission = style::node(scene, panel, "PermissionPanel", Place::filling());
    Object& box = dialog(scene, permission, "Permission", {620, 320});
    style::title(scene, box, "UNLOCK WEAPON", at({0.5f, 0.0f}, {0, 56}, {560, 56}));
    Text& question = style::text(scene, box, "", at({0.5f, 0.0f}, {0, 138}, {560, 70}), style::font::body,
                                 palette::text, Align::Center);
    // Left empty here; OnBuyWeapon writes the question with the current price just before it shows
    // the panel.
    data.permissionText = &question;
    // The x offset is that of the button's middle: YES runs from -210 to -10 and NO from 10 to
    // 210, a gap of 20 around the centre.
    style::button(scene, box, "YES", at({0.5f, 1.0f}, {-110, -40}, {200, 64}, {0.5f, 1.0f}),
                  ButtonKind::Accent)
        .bind(data, ENGINE_HANDLER(WeaponData, OnYesPermission));
    style::button(scene, box, "NO", at({0.5f, 1.0f}, {110, -40}, {200, 64}, {0.5f, 1.0f}),
                  ButtonKind::Secondary)
        .bind(data, ENGINE_HANDLER(WeaponData, OnNoPermission));
    // Hides the dialog with everything in it. OnBuyWeapon opens it, and both answers close it
    // again, YES before it checks the gold.
    permission.setActive(false);
    data.permissionPanel = &permission;
    return data;
}

}  // namespace ridgeline
