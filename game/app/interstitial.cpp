/*
 * Builds an ad panel from ordinary UI objects and removes it when its button is pressed. present()
 * hangs a shade, a card, its texts and the button under one root object, and OnClose() destroys
 * that root.
 */
#include "game/app/interstitial.h"

#include "engine/core/scene.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace ridgeline {

void Interstitial::OnClose() {
    scene().destroy(object());
}

void Interstitial::present(Scene& scene, const std::string& adUnitId) {
    Object& root = scene.createObject("InterstitialAd");
    auto& canvas = root.addComponent<ui::Canvas>();
    canvas.sortOrder = 1000;  // above every screen of the game
    root.addComponent<ui::Rect>().fill();
    auto& ad = root.addComponent<Interstitial>();
    // Kept for describe() only: the card shows the same text whatever the id.
    ad.adUnitId = adUnitId;

    Object& shade = scene.createObject("Shade", &root);
    shade.addComponent<ui::Rect>().fill();
    shade.addComponent<ui::Image>().color = Color(0.05f, 0.06f, 0.08f, 0.96f);

    Object& card = scene.createObject("Card", &root);
    card.addComponent<ui::Rect>().place({0.5f, 0.5f}, {0, 0}, {760, 420});
    auto& cardImage = card.addComponent<ui::Image>();
    cardImage.color = Color(0.93f, 0.91f, 0.84f, 1.0f);
    cardImage.cornerRadius = 12.0f;

    auto text = [&](const char* name, const char* s, float size, Vec2 pos, Color color) {
        Object& o = scene.createObject(name, &card);
        o.addComponent<ui::Rect>().place({0.5f, 0.0f}, pos, {700, 60});
        auto& t = o.addComponent<ui::Text>();
        t.text = s;
        t.fontSize = size;
        t.color = color;
    };
    text("Label", "ADVERTISEMENT", 22, {0, 40}, Color(0.45f, 0.45f, 0.45f, 1.0f));
    text("Headline", "Your ad could be here", 44, {0, 170}, Color(0.15f, 0.17f, 0.12f, 1.0f));

    Object& close = scene.createObject("CloseButton", &card);
    // Anchored at the opposite edge from the texts: on the 420-unit card, 420 - 60 puts it at 360,
    // past the headline at 170.
    close.addComponent<ui::Rect>().place({0.5f, 1.0f}, {0, -60}, {240, 64});
    auto& closeImage = close.addComponent<ui::Image>();
    closeImage.color = Color(0.30f, 0.36f, 0.22f, 1.0f);
    closeImage.cornerRadius = 8.0f;
    // Bound to the component on the root, not to one on the button, so object() in OnClose() is
    // the whole panel's root.
    close.addComponent<ui::Button>().bind(ad, ENGINE_HANDLER(Interstitial, OnClose));
    Object& closeLabel = scene.createObject("CloseLabel", &close);
    closeLabel.addComponent<ui::Rect>().fill();
    auto& cl = closeLabel.addComponent<ui::Text>();
    cl.text = "Close";
    cl.fontSize = 28;
    // Comes last, when every object has its components and values.
    scene.flushCreated();
}

}  // namespace ridgeline
