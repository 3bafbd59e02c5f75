#pragma once
// The guns as models: one table of pieces per weapon kind, drawn three ways from the same
// pieces — in the player's hands (with hands and moving parts), in a soldier's hands (one
// static mesh per material, with a low-detail variant) and as the arsenal's pictures (the
// game rasterises the same meshes). A model's space: origin where the firing hand grips,
// -Z along the barrel, +Y up, metres.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/handle.h"
#include "engine/base/math.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh.h"
#include "kits/shooter/weapon.h"

namespace shooter {

// The parts of a model that move on their own. Body holds everything fixed to the gun.
enum class WeaponPart { Body, Slide, Magazine, SupportHand };

enum class WeaponDetail {
    FirstPerson,  // every piece, the player's hands and sleeves, moving parts apart
    World,        // a soldier's gun up close: every piece of the gun, merged into one part
    WorldLow,     // at a distance: the pieces that carry the silhouette only
};

// Where the things an animation or a shot needs sit, in model space.
struct WeaponLayout {
    engine::Vec3 muzzle{0.0f};        // the bore's end
    engine::Vec3 sight{0.0f};         // the eye point behind the rear sight or the eyepiece
    engine::Vec3 slidePivot{0.0f};    // the slide's, bolt's or pump's own origin
    engine::Vec3 slideTravel{0.0f};   // how far it moves back when cycled
    engine::Vec3 magazineWell{0.0f};  // the magazine's origin: where it seats
    engine::Vec3 supportGrip{0.0f};   // where the other hand holds at rest
    bool boltAction = false;          // the bolt lifts before it is drawn back
    bool pumpAction = false;          // the fore-end is worked by the support hand
    bool scope = false;
};

WeaponLayout weaponLayout(WeaponKind kind);

// One material's merged piece of a part: the mesh is in the part's own space (Body: model
// space; the others relative to their pivot in the layout).
struct WeaponSurface {
    std::string material;  // a kit material name (see kit_assets.h)
    std::shared_ptr<const engine::render::Mesh> mesh;
};

// The merged meshes of one part, made anew on every call (the builders below keep one set
// per engine). A part that a detail leaves out, or merges into the body, comes back empty.
std::vector<WeaponSurface> weaponPartSurfaces(WeaponKind kind, WeaponPart part, WeaponDetail detail);

// A built model. References stay empty where the detail has no such part.
struct WeaponModel {
    engine::ObjectRef root;
    engine::ObjectRef slide;
    engine::ObjectRef magazine;
    engine::ObjectRef supportHand;
    engine::ObjectRef muzzle;  // an empty object at the bore's end
    engine::ObjectRef sight;   // an empty object at the eye point
    WeaponLayout layout;
};

// A model of `kind` as a child of `parent`, on the parent's layer. Its meshes are shared by
// every model of the same kind and detail in the engine, so a squad of soldiers costs one
// set of meshes and batches well.
WeaponModel buildWeaponModel(engine::Scene& scene, engine::Object& parent, WeaponKind kind,
                             WeaponDetail detail);

// A soldier's gun, for the hand bone it hangs from: the model's grip sits on the parent's
// origin. The muzzle object is where his shots and flash start.
inline WeaponModel buildWorldWeaponModel(engine::Scene& scene, engine::Object& parent, WeaponKind kind,
                                         bool lowDetail = false) {
    return buildWeaponModel(scene, parent, kind, lowDetail ? WeaponDetail::WorldLow : WeaponDetail::World);
}

// A flash for `muzzle`, hidden until a shot shows it: a cone of fire along -Z crossed by a
// four-pointed star, `size` across. One mesh, shared by every flash in the engine.
engine::Object& buildMuzzleFlash(engine::Scene& scene, engine::Object& muzzle, float size);

}  // namespace shooter
