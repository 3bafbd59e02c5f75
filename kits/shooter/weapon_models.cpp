/*
 * Builds guns, hands and the muzzle flash from boxes and cylinders. Each kind has a list of pieces
 * in model space, barrel toward -Z, and a layout of points that must agree with that list.
 * weaponPartSurfaces filters the pieces by part and detail and merges them into one mesh per
 * material; cachedSurfaces keeps the result per engine, and buildWeaponModel hangs it on scene
 * objects. In first person the slide, magazine and support hand become objects of their own,
 * placed at pivots that were subtracted from their meshes; at the world details the gun is one
 * body.
 */
#include "kits/shooter/weapon_models.h"

#include <map>
#include <tuple>
#include <utility>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "kits/shooter/kit_assets.h"

namespace shooter {

using engine::Vec3;
namespace render = engine::render;

namespace {

enum class Shape { Box, Cylinder };
// Bits tested with a mask, so a piece may carry both: `fine` pieces are dropped at WorldLow,
// `hands` pieces at every detail but first person.
enum Flags : unsigned { none = 0u, fine = 1u, hands = 2u };

// One box or cylinder of a model, in model space. Cylinders run along Z before the turn;
// `size` is (diameter, diameter, length) for them.
struct Piece {
    Shape shape;
    WeaponPart part;
    const char* material;
    Vec3 at;
    Vec3 size;
    float pitch = 0.0f;  // degrees about X: positive tips the back (+Z) end down
    float yaw = 0.0f;    // degrees about Y: positive swings the back end to +X
    unsigned flags = none;
};

constexpr float worldLowDistance = 25.0f;  // metres: where a soldier's gun is a few pixels long

constexpr auto B = Shape::Box;
constexpr auto C = Shape::Cylinder;
constexpr auto body = WeaponPart::Body;
constexpr auto slide = WeaponPart::Slide;
constexpr auto magazine = WeaponPart::Magazine;
constexpr auto support = WeaponPart::SupportHand;

// The firing hand round the grip and its sleeve back to the camera; every long gun holds
// it the same way.
void firingHand(std::vector<Piece>& p, float gripTilt) {
    // The hand takes the tilt of the grip it closes round, so callers pass the pitch of their grip
    // piece: -14 for the pistol, -15 for the rifle. A negative pitch carries the lower end back
    // toward +Z.
    p.push_back(
        {B, body, "skin", Vec3(0.0f, -0.035f, 0.028f), Vec3(0.05f, 0.085f, 0.07f), gripTilt, 0.0f, hands});
    p.push_back(
        {B, body, "skin", Vec3(-0.022f, 0.008f, -0.012f), Vec3(0.016f, 0.016f, 0.05f), 0.0f, 0.0f, hands});
    p.push_back(
        {B, body, "uniform", Vec3(0.012f, -0.1f, 0.2f), Vec3(0.075f, 0.08f, 0.3f), 28.0f, 6.0f, hands});
}

// The support hand under a fore-end (or a pump), its sleeve running back to the left
// shoulder. Given in model space; the hand's object sits at the layout's supportGrip.
void supportHand(std::vector<Piece>& p, Vec3 grip) {
    // The offsets are from the grip point, and weaponPartSurfaces subtracts that same point again,
    // so the finished meshes hold just these offsets and the SupportHand object supplies the
    // position.
    p.push_back({B, support, "skin", grip + Vec3(0.0f, -0.03f, 0.0f), Vec3(0.062f, 0.035f, 0.085f)});
    p.push_back({B, support, "skin", grip + Vec3(-0.03f, -0.005f, 0.0f), Vec3(0.014f, 0.05f, 0.08f)});
    p.push_back({B, support, "skin", grip + Vec3(0.03f, -0.01f, 0.005f), Vec3(0.012f, 0.035f, 0.06f), 0.0f,
                 0.0f, fine});
    p.push_back({B, support, "uniform", grip + Vec3(-0.1f, -0.11f, 0.16f), Vec3(0.075f, 0.08f, 0.36f), 22.0f,
                 -32.0f});
}

// A short gun held in both hands: the slide recoils over a fixed barrel, the magazine
// sits in the grip.
std::vector<Piece> pistolPieces() {
    // The barrel is a body piece so that it stays put while the slide moves. The slide's box
    // reaches forward to z -0.157 and the barrel to -0.164, 7 mm ahead of it. The magazine shares
    // the grip's -14 degrees: its lower piece lies 0.053 further down and so 0.014 further back,
    // close to 0.053 times tan 14.
    std::vector<Piece> p{
        {B, body, "gunGrip", Vec3(0.0f, 0.022f, -0.06f), Vec3(0.028f, 0.026f, 0.16f)},
        {B, body, "gunGrip", Vec3(0.0f, -0.042f, 0.0f), Vec3(0.03f, 0.1f, 0.046f), -14.0f},
        {B, body, "gunGrip", Vec3(0.0f, -0.004f, -0.05f), Vec3(0.008f, 0.007f, 0.06f), 0.0f, 0.0f, fine},
        {B, body, "gunGrip", Vec3(0.0f, 0.002f, -0.079f), Vec3(0.008f, 0.03f, 0.007f), 0.0f, 0.0f, fine},
        {C, body, "gunmetal", Vec3(0.0f, 0.05f, -0.152f), Vec3(0.014f, 0.014f, 0.024f)},
        {B, slide, "gunmetal", Vec3(0.0f, 0.05f, -0.062f), Vec3(0.032f, 0.034f, 0.19f)},
        {B, slide, "gunGrip", Vec3(0.0f, 0.05f, 0.01f), Vec3(0.033f, 0.02f, 0.03f), 0.0f, 0.0f, fine},
        {B, slide, "gunmetal", Vec3(0.0f, 0.072f, -0.148f), Vec3(0.005f, 0.01f, 0.008f)},
        {B, slide, "gunmetal", Vec3(-0.009f, 0.072f, 0.02f), Vec3(0.008f, 0.01f, 0.01f)},
        {B, slide, "gunmetal", Vec3(0.009f, 0.072f, 0.02f), Vec3(0.008f, 0.01f, 0.01f)},
        {B, magazine, "gunmetal", Vec3(0.0f, -0.045f, 0.002f), Vec3(0.024f, 0.1f, 0.038f), -14.0f},
        {B, magazine, "gunGrip", Vec3(0.0f, -0.098f, 0.016f), Vec3(0.034f, 0.012f, 0.05f), -14.0f},
    };
    firingHand(p, -14.0f);
    // Both hands on the grip: the support hand wraps the firing hand.
    p.push_back({B, support, "skin", Vec3(-0.03f, -0.05f, 0.03f), Vec3(0.03f, 0.085f, 0.07f), -14.0f});
    p.push_back({B, support, "skin", Vec3(-0.005f, -0.085f, 0.0f), Vec3(0.05f, 0.03f, 0.06f), -14.0f});
    // The pistol's support pieces are written in plain model space, not as offsets, so changing
    // its supportGrip shifts the pivot but not the hand at rest.
    p.push_back(
        {B, support, "uniform", Vec3(-0.12f, -0.14f, 0.16f), Vec3(0.075f, 0.08f, 0.32f), 22.0f, -38.0f});
    return p;
}

// A compact gun with a round receiver, an eared rear sight and a hooded front post, a
// sliding stock and a curved magazine; cocked by a handle on the left of the tube.
std::vector<Piece> smgPieces() {
    // The front post, 5 mm wide, stands between two ears, and the rear pair leaves a 15 mm gap
    // round the same centre line. The layout's sight point lies behind them at y 0.111, so these
    // pieces and that point must move together.
    std::vector<Piece> p{
        {B, body, "gunmetal", Vec3(0.0f, 0.045f, -0.1f), Vec3(0.044f, 0.06f, 0.3f)},
        {C, body, "gunmetal", Vec3(0.0f, 0.07f, -0.12f), Vec3(0.048f, 0.048f, 0.27f)},
        {B, body, "gunGrip", Vec3(0.0f, 0.04f, -0.3f), Vec3(0.052f, 0.062f, 0.13f)},
        {C, body, "gunmetal", Vec3(0.0f, 0.06f, -0.4f), Vec3(0.02f, 0.02f, 0.08f)},
        {C, body, "gunmetal", Vec3(0.0f, 0.06f, -0.43f), Vec3(0.026f, 0.026f, 0.02f), 0.0f, 0.0f, fine},
        {B, body, "gunmetal", Vec3(0.0f, 0.097f, -0.33f), Vec3(0.026f, 0.012f, 0.014f)},
        {B, body, "gunmetal", Vec3(-0.011f, 0.115f, -0.33f), Vec3(0.005f, 0.024f, 0.014f)},
        {B, body, "gunmetal", Vec3(0.011f, 0.115f, -0.33f), Vec3(0.005f, 0.024f, 0.014f)},
        {B, body, "gunmetal", Vec3(0.0f, 0.112f, -0.33f), Vec3(0.005f, 0.02f, 0.006f)},
        {B, body, "gunmetal", Vec3(0.0f, 0.097f, 0.0f), Vec3(0.03f, 0.012f, 0.022f)},
        {B, body, "gunmetal", Vec3(-0.011f, 0.112f, 0.0f), Vec3(0.007f, 0.02f, 0.02f)},
        {B, body, "gunmetal", Vec3(0.011f, 0.112f, 0.0f), Vec3(0.007f, 0.02f, 0.02f)},
        {B, body, "gunGrip", Vec3(0.0f, -0.04f, 0.02f), Vec3(0.034f, 0.1f, 0.045f), -12.0f},
        {B, body, "gunGrip", Vec3(0.0f, 0.0f, -0.045f), Vec3(0.008f, 0.008f, 0.07f), 0.0f, 0.0f, fine},
        {C, body, "gunmetal", Vec3(-0.016f, 0.05f, 0.13f), Vec3(0.01f, 0.01f, 0.17f), 0.0f, 0.0f, fine},
        {C, body, "gunmetal", Vec3(0.016f, 0.05f, 0.13f), Vec3(0.01f, 0.01f, 0.17f), 0.0f, 0.0f, fine},
        {B, body, "gunGrip", Vec3(0.0f, 0.035f, 0.22f), Vec3(0.05f, 0.09f, 0.022f)},
        {B, slide, "gunmetal", Vec3(-0.034f, 0.078f, -0.22f), Vec3(0.02f, 0.012f, 0.014f)},
        {B, slide, "gunGrip", Vec3(-0.046f, 0.078f, -0.22f), Vec3(0.008f, 0.018f, 0.018f), 0.0f, 0.0f, fine},
        {B, magazine, "gunmetal", Vec3(0.0f, -0.055f, -0.13f), Vec3(0.024f, 0.12f, 0.04f), 14.0f},
        {B, magazine, "gunmetal", Vec3(0.0f, -0.13f, -0.107f), Vec3(0.024f, 0.05f, 0.04f), 26.0f},
    };
    firingHand(p, -12.0f);
    // Taking the grip from the layout keeps hand and pivot on one value: change supportGrip and
    // the resting hand goes with it.
    supportHand(p, weaponLayout(WeaponKind::SubmachineGun).supportGrip);
    return p;
}

// A full-length rifle: receiver and upper rail, handguard, front sight post on its block,
// an aperture rear sight, a curved magazine, a stock with a butt pad; the bolt handle
// shows on the left, where the player sees it cycle.
std::vector<Piece> riflePieces() {
    // Pieces meet end to end along -Z: receiver from 0.09 to -0.25, handguard on to -0.51, barrel
    // to -0.73, and the muzzle piece ends at -0.775. Lengthening one means shifting what is ahead
    // of it, and the layout's muzzle. The strip on the handguard is 2 mm wider than the handguard,
    // so their side faces do not coincide and flicker.
    std::vector<Piece> p{
        {B, body, "gunmetal", Vec3(0.0f, 0.05f, -0.08f), Vec3(0.05f, 0.075f, 0.34f)},
        {B, body, "gunmetal", Vec3(0.0f, 0.093f, -0.1f), Vec3(0.03f, 0.012f, 0.3f), 0.0f, 0.0f, fine},
        {B, body, "gunGrip", Vec3(0.0f, 0.052f, -0.38f), Vec3(0.058f, 0.066f, 0.26f)},
        {B, body, "gunGrip", Vec3(0.0f, 0.052f, -0.38f), Vec3(0.06f, 0.01f, 0.22f), 0.0f, 0.0f, fine},
        {C, body, "gunmetal", Vec3(0.0f, 0.058f, -0.62f), Vec3(0.018f, 0.018f, 0.22f)},
        {C, body, "gunmetal", Vec3(0.0f, 0.058f, -0.75f), Vec3(0.028f, 0.028f, 0.05f)},
        {B, body, "gunmetal", Vec3(0.0f, 0.085f, -0.52f), Vec3(0.026f, 0.03f, 0.03f)},
        {B, body, "gunmetal", Vec3(0.0f, 0.118f, -0.52f), Vec3(0.007f, 0.04f, 0.01f)},
        {B, body, "gunmetal", Vec3(0.0f, 0.104f, 0.05f), Vec3(0.036f, 0.012f, 0.03f)},
        {B, body, "gunmetal", Vec3(-0.011f, 0.118f, 0.05f), Vec3(0.008f, 0.022f, 0.012f)},
        {B, body, "gunmetal", Vec3(0.011f, 0.118f, 0.05f), Vec3(0.008f, 0.022f, 0.012f)},
        {B, body, "gunGrip", Vec3(0.0f, -0.04f, 0.02f), Vec3(0.036f, 0.1f, 0.046f), -15.0f},
        {B, body, "gunmetal", Vec3(0.0f, 0.0f, -0.05f), Vec3(0.01f, 0.008f, 0.08f), 0.0f, 0.0f, fine},
        {B, body, "gunGrip", Vec3(0.0f, 0.035f, 0.21f), Vec3(0.046f, 0.085f, 0.22f)},
        {B, body, "gunGrip", Vec3(0.0f, 0.0f, 0.28f), Vec3(0.04f, 0.05f, 0.1f), -18.0f},
        {B, body, "gunmetal", Vec3(0.0f, 0.025f, 0.33f), Vec3(0.05f, 0.125f, 0.02f)},
        {B, slide, "gunmetal", Vec3(-0.028f, 0.062f, -0.06f), Vec3(0.006f, 0.018f, 0.07f)},
        {B, slide, "gunmetal", Vec3(-0.04f, 0.062f, -0.03f), Vec3(0.02f, 0.014f, 0.014f)},
        {B, magazine, "gunGrip", Vec3(0.0f, -0.05f, -0.145f), Vec3(0.03f, 0.12f, 0.07f), 12.0f},
        {B, magazine, "gunGrip", Vec3(0.0f, -0.125f, -0.125f), Vec3(0.03f, 0.06f, 0.066f), 26.0f},
    };
    firingHand(p, -15.0f);
    supportHand(p, weaponLayout(WeaponKind::AssaultRifle).supportGrip);
    return p;
}

// A pump gun: long barrel over a tube magazine, a wooden fore-end the support hand works
// after each shot, a bead front sight on a rib; shells go in through the port below.
std::vector<Piece> shotgunPieces() {
    // Barrel and tube both start at the receiver's front face, z -0.17. The magazine part is one
    // shell instead of a box magazine: at rest it lies wholly inside the receiver's box, so it
    // shows only when its object is moved. The bead shares the `flash` material with the muzzle
    // flash, so a change to that material reaches both.
    std::vector<Piece> p{
        {B, body, "gunmetal", Vec3(0.0f, 0.045f, -0.06f), Vec3(0.05f, 0.075f, 0.22f)},
        {C, body, "gunmetal", Vec3(0.0f, 0.065f, -0.47f), Vec3(0.026f, 0.026f, 0.6f)},
        {C, body, "gunmetal", Vec3(0.0f, 0.032f, -0.42f), Vec3(0.022f, 0.022f, 0.5f)},
        {B, body, "gunmetal", Vec3(0.0f, 0.081f, -0.45f), Vec3(0.01f, 0.006f, 0.62f), 0.0f, 0.0f, fine},
        {B, body, "flash", Vec3(0.0f, 0.088f, -0.755f), Vec3(0.008f, 0.008f, 0.008f)},
        {B, body, "gunmetal", Vec3(-0.007f, 0.09f, 0.03f), Vec3(0.006f, 0.012f, 0.014f)},
        {B, body, "gunmetal", Vec3(0.007f, 0.09f, 0.03f), Vec3(0.006f, 0.012f, 0.014f)},
        {B, body, "wood", Vec3(0.0f, -0.03f, 0.06f), Vec3(0.036f, 0.09f, 0.05f), -20.0f},
        {B, body, "gunmetal", Vec3(0.0f, 0.0f, -0.03f), Vec3(0.01f, 0.008f, 0.08f), 0.0f, 0.0f, fine},
        {B, body, "wood", Vec3(0.0f, 0.012f, 0.24f), Vec3(0.046f, 0.1f, 0.3f), 7.0f},
        {B, body, "gunGrip", Vec3(0.0f, -0.005f, 0.395f), Vec3(0.05f, 0.125f, 0.022f), 7.0f},
        {B, slide, "wood", Vec3(0.0f, 0.03f, -0.38f), Vec3(0.052f, 0.048f, 0.2f)},
        {B, slide, "gunGrip", Vec3(0.0f, 0.03f, -0.38f), Vec3(0.054f, 0.006f, 0.16f), 0.0f, 0.0f, fine},
        {C, magazine, "blood", Vec3(0.0f, 0.02f, -0.075f), Vec3(0.02f, 0.02f, 0.055f)},
        {C, magazine, "gunmetal", Vec3(0.0f, 0.02f, -0.042f), Vec3(0.021f, 0.021f, 0.012f)},
    };
    firingHand(p, -20.0f);
    supportHand(p, weaponLayout(WeaponKind::Shotgun).supportGrip);
    return p;
}

// A bolt-action rifle: heavy barrel with a muzzle brake, wooden stock with a cheek riser,
// a scope on two rings with its turret and lenses, a box magazine, the bolt on the right.
std::vector<Piece> sniperPieces() {
    // The scope's axis is at y 0.12, and the layout's sight point lies on it behind the rear lens.
    // Each lens reaches past its solid housing, which would otherwise hide it: the rear housing
    // ends at z 0.145, its lens at 0.148. For the turrets, pitch 90 stands a cylinder upright and
    // yaw 90 lays it along X.
    std::vector<Piece> p{
        {C, body, "gunmetal", Vec3(0.0f, 0.05f, -0.05f), Vec3(0.04f, 0.04f, 0.24f)},
        {C, body, "gunmetal", Vec3(0.0f, 0.05f, -0.5f), Vec3(0.022f, 0.022f, 0.66f)},
        {B, body, "gunmetal", Vec3(0.0f, 0.05f, -0.86f), Vec3(0.04f, 0.03f, 0.06f)},
        {B, body, "gunGrip", Vec3(0.0f, 0.05f, -0.86f), Vec3(0.042f, 0.01f, 0.012f), 0.0f, 0.0f, fine},
        {B, body, "wood", Vec3(0.0f, 0.022f, -0.3f), Vec3(0.054f, 0.05f, 0.36f)},
        {B, body, "wood", Vec3(0.0f, 0.015f, -0.04f), Vec3(0.05f, 0.06f, 0.2f)},
        {B, body, "wood", Vec3(0.0f, -0.04f, 0.04f), Vec3(0.036f, 0.1f, 0.05f), -20.0f},
        {B, body, "wood", Vec3(0.0f, 0.005f, 0.25f), Vec3(0.046f, 0.12f, 0.28f), 4.0f},
        {B, body, "wood", Vec3(0.0f, 0.072f, 0.24f), Vec3(0.04f, 0.03f, 0.16f)},
        {B, body, "gunGrip", Vec3(0.0f, 0.0f, 0.395f), Vec3(0.05f, 0.13f, 0.022f), 4.0f},
        {B, body, "gunmetal", Vec3(0.0f, -0.008f, -0.02f), Vec3(0.01f, 0.008f, 0.07f), 0.0f, 0.0f, fine},
        {C, body, "gunGrip", Vec3(0.0f, 0.12f, -0.05f), Vec3(0.032f, 0.032f, 0.3f)},
        {C, body, "gunGrip", Vec3(0.0f, 0.12f, -0.23f), Vec3(0.052f, 0.052f, 0.07f)},
        {C, body, "gunGrip", Vec3(0.0f, 0.12f, 0.12f), Vec3(0.042f, 0.042f, 0.05f)},
        {C, body, "gunGrip", Vec3(0.0f, 0.145f, -0.05f), Vec3(0.022f, 0.022f, 0.03f), 90.0f},
        {C, body, "gunGrip", Vec3(0.024f, 0.12f, -0.05f), Vec3(0.018f, 0.018f, 0.02f), 0.0f, 90.0f, fine},
        {C, body, "scopeGlass", Vec3(0.0f, 0.12f, -0.267f), Vec3(0.046f, 0.046f, 0.004f)},
        {C, body, "scopeGlass", Vec3(0.0f, 0.12f, 0.146f), Vec3(0.036f, 0.036f, 0.004f)},
        {B, body, "gunmetal", Vec3(0.0f, 0.088f, -0.13f), Vec3(0.022f, 0.04f, 0.02f)},
        {B, body, "gunmetal", Vec3(0.0f, 0.088f, 0.03f), Vec3(0.022f, 0.04f, 0.02f)},
        {C, slide, "gunmetal", Vec3(0.0f, 0.05f, 0.09f), Vec3(0.03f, 0.03f, 0.06f)},
        {B, slide, "gunmetal", Vec3(0.035f, 0.05f, 0.09f), Vec3(0.045f, 0.01f, 0.012f)},
        {B, slide, "gunGrip", Vec3(0.062f, 0.046f, 0.09f), Vec3(0.02f, 0.02f, 0.02f)},
        {B, magazine, "gunmetal", Vec3(0.0f, -0.02f, -0.1f), Vec3(0.034f, 0.05f, 0.08f)},
    };
    firingHand(p, -20.0f);
    supportHand(p, weaponLayout(WeaponKind::SniperRifle).supportGrip);
    return p;
}

// One function per kind: the pieces, drawn by every user of the model.
std::vector<Piece> piecesOf(WeaponKind kind) {
    switch (kind) {
        case WeaponKind::Pistol:
            return pistolPieces();
        case WeaponKind::SubmachineGun:
            return smgPieces();
        case WeaponKind::AssaultRifle:
            return riflePieces();
        case WeaponKind::Shotgun:
            return shotgunPieces();
        case WeaponKind::SniperRifle:
            return sniperPieces();
    }
    // Reached only by a value outside the enumerators; such a kind gets the rifle's pieces.
    return riflePieces();
}

Vec3 pivotOf(const WeaponLayout& l, WeaponPart part) {
    // These must be the same points at which buildWeaponModel places the part objects. The mesh is
    // shifted by minus the pivot and the object by plus it, so the two cancel at rest and any turn
    // of the object happens about the pivot.
    switch (part) {
        case WeaponPart::Body:
            return Vec3(0.0f);
        case WeaponPart::Slide:
            return l.slidePivot;
        case WeaponPart::Magazine:
            return l.magazineWell;
        case WeaponPart::SupportHand:
            return l.supportGrip;
    }
    return Vec3(0.0f);
}

void append(render::Mesh& into, const render::Mesh& piece, const engine::Mat4& m) {
    // Taken before any vertex is added, as it is where the piece's own numbering starts in the
    // merged mesh: with 24 vertices already there, index 3 becomes 27.
    const auto base = static_cast<std::uint32_t>(into.vertices.size());
    // Dropping the translation leaves directions unshifted. Turning normals with the plain 3x3
    // part is right for rotations, which is what the callers pass; a matrix that stretches
    // unevenly would need the inverse transpose.
    const glm::mat3 turn(m);
    for (render::Vertex v : piece.vertices) {
        v.position = Vec3(m * engine::Vec4(v.position, 1.0f));
        v.normal = glm::normalize(turn * v.normal);
        into.vertices.push_back(v);
    }
    for (std::uint32_t i : piece.indices) into.indices.push_back(base + i);
}

// Per engine, the merged meshes of each kind, part and detail: built once, shared by every
// view model, soldier and picture.
struct WeaponModelCache {
    std::shared_ptr<const render::Mesh> flash;
    // The detail is part of the key because the same body differs by it: in first person it leaves
    // out the slide and magazine and adds the firing hand.
    std::map<std::tuple<WeaponKind, WeaponPart, WeaponDetail>, std::vector<WeaponSurface>> surfaces;
};

WeaponModelCache& cacheOf(engine::Engine& engine) {
    if (auto* cache = engine.services().get<WeaponModelCache>()) return *cache;
    engine.services().set<WeaponModelCache>(std::make_shared<WeaponModelCache>());
    return *engine.services().get<WeaponModelCache>();
}

const std::vector<WeaponSurface>& cachedSurfaces(engine::Engine& engine, WeaponKind kind, WeaponPart part,
                                                 WeaponDetail detail) {
    WeaponModelCache* cache = &cacheOf(engine);
    auto key = std::make_tuple(kind, part, detail);
    auto it = cache->surfaces.find(key);
    // An empty list is stored like any other, so a part without pieces is not worked out twice.
    // std::map keeps its elements in place on later inserts, so the returned reference survives
    // them.
    if (it == cache->surfaces.end())
        it = cache->surfaces.emplace(key, weaponPartSurfaces(kind, part, detail)).first;
    return it->second;
}

void addSurfaces(engine::Scene& scene, engine::Object& o, const std::vector<WeaponSurface>& surfaces) {
    for (const WeaponSurface& s : surfaces) {
        // One object per material, as each renderer is given one mesh and one material. The meshes
        // come from the cache, so a second gun of the same kind adds objects but no geometry.
        engine::Object& m = scene.createObject(s.material, &o);
        m.setLayer(o.layer());
        m.addComponent<render::MeshRenderer>(s.mesh, material(scene.engine(), s.material));
    }
}

engine::Object& child(engine::Scene& scene, engine::Object& parent, const std::string& name, Vec3 at) {
    engine::Object& o = scene.createObject(name, &parent);
    // The layer is copied at this moment, so the parent must have its own before a model is built
    // under it.
    o.setLayer(parent.layer());
    o.local().position = at;
    return o;
}

std::shared_ptr<const render::Mesh> flashMesh() {
    auto mesh = std::make_shared<render::Mesh>();
    // The cone's base sits on the muzzle and its tip points down the barrel.
    append(*mesh, *render::Mesh::cone(0.32f, 1.4f, 8),
           glm::mat4_cast(engine::eulerDegrees(-90.0f, 0.0f, 0.0f)));
    append(*mesh, *render::Mesh::box(Vec3(0.45f, 0.45f, 0.5f)),
           glm::translate(engine::Mat4(1.0f), Vec3(0.0f, 0.0f, -0.2f)));
    for (float turn : {0.0f, 90.0f})
        append(*mesh, *render::Mesh::box(Vec3(1.3f, 0.1f, 0.1f)),
               glm::translate(engine::Mat4(1.0f), Vec3(0.0f, 0.0f, -0.15f)) *
                   glm::mat4_cast(engine::eulerDegrees(0.0f, 0.0f, turn)));
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace

engine::Object& buildMuzzleFlash(engine::Scene& scene, engine::Object& muzzle, float size) {
    engine::Object& flash = scene.createObject("Flash", &muzzle);
    flash.setLayer(muzzle.layer());
    flash.local().scale = Vec3(size);
    // A reference into the cache, so the assignment below also stores the mesh for the next flash.
    auto& mesh = cacheOf(scene.engine()).flash;
    if (!mesh) mesh = flashMesh();
    flash.addComponent<render::MeshRenderer>(mesh, material(scene.engine(), "flash"));
    flash.setActive(false);
    return flash;
}

WeaponLayout weaponLayout(WeaponKind kind) {
    // The points are in model space and are kept in step with the piece lists by hand. The muzzle
    // lies at the front end of the foremost piece or up to 5 mm beyond it, and the sight on the
    // centre line behind the rear sight or lens. Move such a piece and its point has to move too.
    WeaponLayout l;
    switch (kind) {
        case WeaponKind::Pistol:
            l.muzzle = Vec3(0.0f, 0.05f, -0.165f);
            l.sight = Vec3(0.0f, 0.074f, 0.05f);
            l.slidePivot = Vec3(0.0f, 0.05f, 0.0f);
            l.slideTravel = Vec3(0.0f, 0.0f, 0.045f);
            l.magazineWell = Vec3(0.0f, 0.0f, 0.0f);
            l.supportGrip = Vec3(-0.02f, -0.06f, 0.02f);
            break;
        case WeaponKind::SubmachineGun:
            l.muzzle = Vec3(0.0f, 0.06f, -0.445f);
            l.sight = Vec3(0.0f, 0.111f, 0.06f);
            l.slidePivot = Vec3(-0.034f, 0.078f, -0.22f);
            l.slideTravel = Vec3(0.0f, 0.0f, 0.06f);
            l.magazineWell = Vec3(0.0f, 0.01f, -0.13f);
            l.supportGrip = Vec3(0.0f, 0.012f, -0.3f);
            break;
        case WeaponKind::AssaultRifle:
            l.muzzle = Vec3(0.0f, 0.058f, -0.776f);
            l.sight = Vec3(0.0f, 0.121f, 0.1f);
            l.slidePivot = Vec3(-0.03f, 0.062f, -0.05f);
            l.slideTravel = Vec3(0.0f, 0.0f, 0.07f);
            l.magazineWell = Vec3(0.0f, 0.012f, -0.15f);
            l.supportGrip = Vec3(0.0f, 0.018f, -0.38f);
            break;
        case WeaponKind::Shotgun:
            l.muzzle = Vec3(0.0f, 0.065f, -0.772f);
            l.sight = Vec3(0.0f, 0.089f, 0.08f);
            l.slidePivot = Vec3(0.0f, 0.03f, -0.38f);
            // The longest travel of the five, toward +Z like the others. The fore-end's back edge
            // goes from z -0.28 to -0.18 and so stops 1 cm short of the receiver's front at -0.17.
            l.slideTravel = Vec3(0.0f, 0.0f, 0.1f);
            l.magazineWell = Vec3(0.0f, 0.0f, -0.06f);
            l.supportGrip = Vec3(0.0f, 0.004f, -0.38f);
            l.pumpAction = true;
            break;
        case WeaponKind::SniperRifle:
            l.muzzle = Vec3(0.0f, 0.05f, -0.89f);
            l.sight = Vec3(0.0f, 0.12f, 0.2f);
            l.slidePivot = Vec3(0.0f, 0.05f, 0.09f);
            l.slideTravel = Vec3(0.0f, 0.0f, 0.08f);
            l.magazineWell = Vec3(0.0f, 0.005f, -0.1f);
            l.supportGrip = Vec3(0.0f, -0.005f, -0.3f);
            l.boltAction = true;
            l.scope = true;
            break;
    }
    return l;
}

std::vector<WeaponSurface> weaponPartSurfaces(WeaponKind kind, WeaponPart part, WeaponDetail detail) {
    const bool firstPerson = detail == WeaponDetail::FirstPerson;
    // A soldier's gun has no parts of its own: everything is one static body.
    if (!firstPerson && part != WeaponPart::Body) return {};
    const WeaponLayout layout = weaponLayout(kind);
    const int segments = detail == WeaponDetail::WorldLow ? 6 : 14;
    // Keyed by material name: the pistol's slide, five boxes of gunmetal and gunGrip, comes out as
    // two meshes. The map also puts the surfaces in order of name rather than of the pieces.
    std::map<std::string, std::shared_ptr<render::Mesh>> byMaterial;
    for (const Piece& p : piecesOf(kind)) {
        if ((p.flags & hands) && !firstPerson) continue;
        if (p.part == WeaponPart::SupportHand && !firstPerson) continue;
        if ((p.flags & fine) && detail == WeaponDetail::WorldLow) continue;
        // The part is compared in first person only. At the world details slide and magazine
        // pieces pass as well, and so end up in the body.
        if (firstPerson && p.part != part) continue;
        // In first person a part's mesh is relative to its own object. The rifle's bolt handle at
        // (-0.04, 0.062, -0.03) less the pivot (-0.03, 0.062, -0.05) becomes (-0.01, 0, 0.02). The
        // world details keep model space.
        Vec3 at = p.at - (firstPerson ? pivotOf(layout, part) : Vec3(0.0f));
        engine::Mat4 m = glm::translate(engine::Mat4(1.0f), at) *
                         glm::mat4_cast(engine::eulerDegrees(p.pitch, p.yaw, 0.0f));
        std::shared_ptr<render::Mesh> shape;
        if (p.shape == Shape::Box) {
            shape = render::Mesh::box(p.size);
        } else {
            shape = render::Mesh::cylinder(p.size.x * 0.5f, p.size.z, segments);
            // Brings the cylinder onto Z, the axis that Piece promises. Multiplied on the right,
            // it acts before the piece's own pitch and yaw.
            m = m * glm::mat4_cast(engine::eulerDegrees(90.0f, 0.0f, 0.0f));
        }
        auto& merged = byMaterial[p.material];
        if (!merged) merged = std::make_shared<render::Mesh>();
        append(*merged, *shape, m);
    }
    // A soldier's gun up close carries its own distant stand-in, so a squad far off draws
    // the coarse pieces without anyone choosing.
    std::vector<WeaponSurface> far;
    if (detail == WeaponDetail::World) far = weaponPartSurfaces(kind, part, WeaponDetail::WorldLow);
    std::vector<WeaponSurface> out;
    for (auto& [name, mesh] : byMaterial) {
        // Done after the last append, so the bounds take in each merged piece; append leaves them
        // alone.
        mesh->recalculateBounds();
        for (const WeaponSurface& f : far)
            if (f.material == name) {
                mesh->lod = f.mesh;
                mesh->lodDistance = worldLowDistance;
            }
        out.push_back({name, mesh});
    }
    return out;
}

WeaponModel buildWeaponModel(engine::Scene& scene, engine::Object& parent, WeaponKind kind,
                             WeaponDetail detail) {
    WeaponModel model;
    model.layout = weaponLayout(kind);
    engine::Engine& engine = scene.engine();
    engine::Object& root = child(scene, parent, "Model", Vec3(0.0f));
    addSurfaces(scene, root, cachedSurfaces(engine, kind, WeaponPart::Body, detail));
    model.root = &root;
    // At the other details there are no part objects, so slide, magazine and supportHand are not
    // assigned and callers have to allow for that.
    if (detail == WeaponDetail::FirstPerson) {
        engine::Object& s = child(scene, root, "Slide", model.layout.slidePivot);
        addSurfaces(scene, s, cachedSurfaces(engine, kind, WeaponPart::Slide, detail));
        engine::Object& m = child(scene, root, "Magazine", model.layout.magazineWell);
        addSurfaces(scene, m, cachedSurfaces(engine, kind, WeaponPart::Magazine, detail));
        // A child of the root and not of the slide: on the pump gun, whoever moves the slide has
        // to move the hand as well.
        engine::Object& h = child(scene, root, "SupportHand", model.layout.supportGrip);
        addSurfaces(scene, h, cachedSurfaces(engine, kind, WeaponPart::SupportHand, detail));
        model.slide = &s;
        model.magazine = &m;
        model.supportHand = &h;
    }
    // Both points are added at each detail, so a soldier's gun has a muzzle too.
    model.muzzle = &child(scene, root, "Muzzle", model.layout.muzzle);
    model.sight = &child(scene, root, "Sight", model.layout.sight);
    return model;
}

}  // namespace shooter
