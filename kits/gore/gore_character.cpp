/*
 * Builds a thirteen-bone humanoid and the loose parts it breaks into from one table of bones.
 * buildBodyBones turns chosen table rows into jointed objects; the living character, its ragdoll
 * and the severed pieces share it, while explosion gibs take only the meshes and a single body.
 * registerGoreTemplates binds paths to these builders, and buildGoreCharacter writes the same
 * paths into CharacterSetup, so both sides must agree on every string. Cut parts are numbered 0 to
 * 9, and several tables rely on that one order. Meshes and materials are cached in the engine's
 * gore state and shared.
 */
#include "kits/gore/gore_character.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "kits/gore/bone_follower.h"
#include "kits/gore/character_animator.h"
#include "kits/gore/character_setup.h"
#include "kits/gore/gore_state.h"
#include "kits/gore/layers.h"
#include "kits/gore/limb.h"
#include "kits/gore/limb_blood_fx.h"
#include "kits/gore/ragdoll_logic.h"

using namespace engine;

namespace gore {

namespace {

enum class Shape { Box, Capsule, Sphere };
enum class JointKind { None, Hinge, Cone };
// The values index the bones table, the arrays of BuiltBones and the mesh cache, so the order here
// and in the table must match. A parent must come before its children, because buildBodyBones
// creates the objects in this order and looks up a parent that has to exist already.
enum Bone {
    Hips,
    Chest,
    Head,
    RightUpperArm,
    RightForeArm,
    RightHand,
    LeftUpperArm,
    LeftForeArm,
    LeftHand,
    RightThigh,
    RightShin,
    LeftThigh,
    LeftShin,
    BoneCount
};

// The joint is the bone's origin and the segment hangs off it by centre. The chest box, 0.46 high
// with its centre at 0.24, reaches from 0.01 to 0.47 above its joint, just short of the head's
// joint at 0.50.
struct BoneSpec {
    const char* name;
    int parent;     // a Bone, or -1 directly under "Skeleton"
    Vec3 position;  // the joint, in the parent bone's space
    const char* tag;
    Shape shape;
    Vec3 size;    // box: full size; capsule: (radius, height); sphere: (radius)
    Vec3 centre;  // the segment's centre from its joint
    float mass;
    JointKind joint;
    Vec3 axis;
    float limitA, limitB, limitC;  // hinge: lower, upper; cone: swing1, swing2, twist
    const char* look;              // "skin", "shirt" or "pants"
};

// Standing, facing -Z, arms hanging: the character's right side is +X. A hinge about +X
// measures a bend forward (towards -Z) as a positive angle: elbows bend that way, knees back.
// clang-format off
const std::array<BoneSpec, BoneCount> bones = {{
    // name            parent         joint at            tag             shape           size                    centre              mass  joint             axis        limits         look
    {"Hips",          -1,             {0, 0.95f, 0},      "LowerBody",    Shape::Box,     {0.34f, 0.22f, 0.2f},   {0, 0.02f, 0},      8,    JointKind::None,  {0, 1, 0},  0, 0, 0,       "pants"},
    {"Chest",         Hips,           {0, 0.12f, 0},      "UpperBody",    Shape::Box,     {0.40f, 0.46f, 0.22f},  {0, 0.24f, 0},      10,   JointKind::Cone,  {0, 1, 0},  25, 25, 20,    "shirt"},
    {"Head",          Chest,          {0, 0.50f, 0},      "Head",         Shape::Sphere,  {0.125f, 0, 0},         {0, 0.15f, 0},      4,    JointKind::Cone,  {0, 1, 0},  35, 35, 40,    "skin"},
    {"RightUpperArm", Chest,          {0.27f, 0.42f, 0},  "RightUpper",   Shape::Capsule, {0.065f, 0.34f, 0},     {0, -0.15f, 0},     2,    JointKind::Cone,  {0, -1, 0}, 80, 80, 30,    "shirt"},
    {"RightForeArm",  RightUpperArm,  {0, -0.30f, 0},     "RightForeArm", Shape::Capsule, {0.055f, 0.30f, 0},     {0, -0.13f, 0},     1.5f, JointKind::Hinge, {1, 0, 0},  -5, 130, 0,    "skin"},
    {"RightHand",     RightForeArm,   {0, -0.27f, 0},     "RightHand",    Shape::Box,     {0.09f, 0.16f, 0.07f},  {0, -0.07f, 0},     0.7f, JointKind::Hinge, {1, 0, 0},  -50, 50, 0,     "skin"},
    {"LeftUpperArm",  Chest,          {-0.27f, 0.42f, 0}, "LeftUpper",    Shape::Capsule, {0.065f, 0.34f, 0},     {0, -0.15f, 0},     2,    JointKind::Cone,  {0, -1, 0}, 80, 80, 30,    "shirt"},
    {"LeftForeArm",   LeftUpperArm,   {0, -0.30f, 0},     "LeftForeArm",  Shape::Capsule, {0.055f, 0.30f, 0},     {0, -0.13f, 0},     1.5f, JointKind::Hinge, {1, 0, 0},  -5, 130, 0,    "skin"},
    {"LeftHand",      LeftForeArm,    {0, -0.27f, 0},     "LeftHand",     Shape::Box,     {0.09f, 0.16f, 0.07f},  {0, -0.07f, 0},     0.7f, JointKind::Hinge, {1, 0, 0},  -50, 50, 0,     "skin"},
    {"RightThigh",    Hips,           {0.11f, -0.06f, 0}, "RightLeg",     Shape::Capsule, {0.085f, 0.44f, 0},     {0, -0.21f, 0},     5,    JointKind::Cone,  {0, -1, 0}, 60, 35, 15,    "pants"},
    {"RightShin",     RightThigh,     {0, -0.42f, 0},     "RightLeg",     Shape::Capsule, {0.07f, 0.44f, 0},      {0, -0.21f, 0},     3,    JointKind::Hinge, {1, 0, 0},  -130, 5, 0,    "pants"},
    {"LeftThigh",     Hips,           {-0.11f, -0.06f, 0},"LeftLeg",      Shape::Capsule, {0.085f, 0.44f, 0},     {0, -0.21f, 0},     5,    JointKind::Cone,  {0, -1, 0}, 60, 35, 15,    "pants"},
    {"LeftShin",      LeftThigh,      {0, -0.42f, 0},     "LeftLeg",      Shape::Capsule, {0.07f, 0.44f, 0},      {0, -0.21f, 0},     3,    JointKind::Hinge, {1, 0, 0},  -130, 5, 0,    "pants"},
}};
// clang-format on

// The bones of each cut part, the part's own bone first.
const std::vector<int> partBones[] = {
    /*head*/ {Head},
    /*rightHand*/ {RightHand},
    /*leftHand*/ {LeftHand},
    /*rightLeg*/ {RightThigh, RightShin},
    /*leftLeg*/ {LeftThigh, LeftShin},
    /*rightUpper*/ {RightUpperArm, RightForeArm, RightHand},
    /*leftUpper*/ {LeftUpperArm, LeftForeArm, LeftHand},
    /*rightForeArm*/ {RightForeArm, RightHand},
    /*leftForeArm*/ {LeftForeArm, LeftHand},
    /*upperBody*/
    {Chest, Head, RightUpperArm, RightForeArm, RightHand, LeftUpperArm, LeftForeArm, LeftHand},
};

// Indexed by part number, in the order of partBones, stumpOf, bloodFields and the PartFields
// table. The strings end up in template paths, root names and blood object names, so the spelling
// "ForArm" matters as it stands.
const char* const modelNames[] = {
    "HeadModel",          "RightHandModel",    "LeftHandModel",    "RightLegModel",   "LeftLegModel",
    "RightUpperArmModel", "LeftUpperArmModel", "RightForArmModel", "LeftForArmModel", "UpperBodyModel"};

// Registration and CharacterSetup both get their paths here, which keeps them equal: part 7 gives
// "Gore/Zombie/RightForArmModel" on both sides.
std::string modelPath(int part) {
    return std::string("Gore/Zombie/") + modelNames[part];
}

// A name not listed falls through to the dark red at the end; buildChunk relies on this when it
// asks for "flesh".
render::MaterialPtr makeLook(const std::string& name) {
    if (name == "skin") return render::Material::lit(Color(0.56f, 0.63f, 0.50f, 1.0f));
    if (name == "shirt") return render::Material::lit(Color(0.42f, 0.33f, 0.30f, 1.0f));
    if (name == "pants") return render::Material::lit(Color(0.25f, 0.28f, 0.35f, 1.0f));
    if (name == "eye") return render::Material::unlit(Color(0.95f, 0.85f, 0.35f, 1.0f));
    return render::Material::lit(Color(0.55f, 0.08f, 0.07f, 1.0f));
}

// Every character of an engine wears the same few materials.
render::MaterialPtr look(Scene& scene, const std::string& name) {
    // The lookup inserts an empty pointer for a new name, and the reference lets the next line
    // fill that same slot, so each name is made once per engine.
    auto& m = goreState(scene.engine()).looks[name];
    if (!m) m = makeLook(name);
    return m;
}

// Uses size as addCollider does, so what is seen and what collides have the same dimensions. The
// return after the switch serves only a value outside the enum.
render::MeshPtr makeMesh(const BoneSpec& b) {
    switch (b.shape) {
        case Shape::Box:
            return render::Mesh::box(b.size);
        case Shape::Capsule:
            return render::Mesh::capsule(b.size.x, b.size.y, 12, 6);
        case Shape::Sphere:
            return render::Mesh::sphere(b.size.x, 16, 10);
    }
    return render::Mesh::box(Vec3(0.1f));
}

// Made once and shared: an explosion copies in hundreds of pieces in one frame, and the
// renderer batches what shares a mesh.
render::MeshPtr meshFor(Scene& scene, int bone) {
    auto& meshes = goreState(scene.engine()).boneMeshes;
    // The resize comes before a reference into the vector is taken, since growing it would leave
    // such a reference dangling. Later calls find it long enough and keep the meshes already made.
    if (meshes.size() < BoneCount) meshes.resize(BoneCount);
    auto& m = meshes.at(static_cast<std::size_t>(bone));
    if (!m) m = makeMesh(bones[static_cast<std::size_t>(bone)]);
    return m;
}

// The width cycles with the index: 0.07, 0.09, 0.11, then 0.07 again for index 3. The mesh and the
// box collider of a chunk both ask here, so they agree.
Vec3 chunkSize(int index) {
    return Vec3(0.07f + 0.02f * static_cast<float>(index % 3), 0.06f, 0.09f);
}

// A chunk's index is read back from its name: "chunk2" leaves "2" after five characters and gives
// a box 0.11 wide. A name that starts with "chunk" but has no number after it makes std::stoi
// throw. Other unknown names give a cube of 0.1.
render::MeshPtr sharedMesh(Scene& scene, const std::string& name) {
    auto& m = goreState(scene.engine()).sharedMeshes[name];
    if (!m) {
        if (name == "eye")
            m = render::Mesh::sphere(0.022f, 8, 6);
        else if (name == "foot")
            m = render::Mesh::box(Vec3(0.11f, 0.07f, 0.24f));
        else if (name.rfind("chunk", 0) == 0)
            m = render::Mesh::box(chunkSize(std::stoi(name.substr(5))));
        else
            m = render::Mesh::box(Vec3(0.1f));
    }
    return m;
}

// The collider sits on the bone object itself and is shifted by centre, so the object's origin
// stays at the joint, where the physics joint turns. The base reference returned lets callers set
// friction without knowing the shape.
physics::Collider& addCollider(Object& o, const BoneSpec& b) {
    switch (b.shape) {
        case Shape::Box:
            return o.addComponent<physics::BoxCollider>(b.size, b.centre);
        case Shape::Capsule:
            return o.addComponent<physics::CapsuleCollider>(b.size.x, b.size.y, b.centre);
        case Shape::Sphere:
            return o.addComponent<physics::SphereCollider>(b.size.x, b.centre);
    }
    return o.addComponent<physics::BoxCollider>(b.size, b.centre);
}

// The visible parts of one bone, under `parent` at the bone's origin.
void addBoneMeshes(Scene& scene, Object& parent, int bone, int layer) {
    const BoneSpec& b = bones[static_cast<std::size_t>(bone)];
    Object& mesh = scene.createObject("Mesh", &parent);
    mesh.setLayer(layer);
    // The same offset as the collider's, so the mesh covers it. The mesh needs a child object for
    // this, because the bone's own origin must remain the joint.
    mesh.local().position = b.centre;
    // Of the bone segments, only chest and hips cast shadows.
    mesh.addComponent<render::MeshRenderer>(meshFor(scene, bone), look(scene, b.look)).castShadows =
        bone == Chest || bone == Hips;
    // The names REye and LEye are looked up again by buildGoreCharacter. Each eye's centre lies
    // about 0.12 from the head's centre, just inside the radius of 0.125, so the eye sphere of
    // 0.022 bulges out at the front, which is -Z.
    if (bone == Head) {
        for (float side : {-1.0f, 1.0f}) {
            Object& e = scene.createObject(side > 0 ? "REye" : "LEye", &parent);
            e.setLayer(layer);
            e.local().position = b.centre + Vec3(0.045f * side, 0.02f, -0.11f);
            e.addComponent<render::MeshRenderer>(sharedMesh(scene, "eye"), look(scene, "eye"));
        }
    }
    // The foot is only a mesh under the shin, with no collider or body of its own. Its depth of
    // 0.24 around z = -0.05 runs from -0.17 to 0.07, so the toes point forward.
    if (bone == RightShin || bone == LeftShin) {
        Object& foot = scene.createObject("Foot", &parent);
        foot.setLayer(layer);
        foot.local().position = Vec3(0.0f, -0.45f, -0.05f);
        foot.addComponent<render::MeshRenderer>(sharedMesh(scene, "foot"), look(scene, "pants"));
    }
}

// Stump blood: a dark red spray from `at` along `direction` in the parent's space.
Object& addBlood(Scene& scene, Object& parent, const std::string& name, Vec3 at, Vec3 direction, bool active,
                 int layer) {
    Object& o = scene.createObject(name, &parent);
    o.setLayer(layer);
    o.local().position = at;
    // The direction need not have unit length, but it must not be zero, which cannot be
    // normalised.
    Vec3 d = glm::normalize(direction);
    // The emitter sprays along its local +Y.
    const Vec3 up(0.0f, 1.0f, 0.0f);
    // The shortest turn from +Y to d is the normalised quaternion (1 + c, up x d), where c is the
    // cosine between them. For d = +X it is (1, (0, 0, -1)), a quarter turn about -Z. When d
    // points straight down, both parts vanish and nothing is left to normalise, so a half turn
    // about X is used instead.
    const float c = glm::dot(up, d);
    if (c < -0.9999f)
        o.local().rotation = glm::angleAxis(glm::radians(180.0f), Vec3(1.0f, 0.0f, 0.0f));
    else
        o.local().rotation = glm::normalize(Quat(1.0f + c, glm::cross(up, d)));
    // At 70 particles a second living about 0.55 seconds, some 38 are alive at once, well below
    // the cap of 120.
    auto& p = o.addComponent<render::ParticleSystem>();
    p.rateOverTime = 70.0f;
    p.startLifetime = 0.55f;
    p.lifetimeVariation = 0.3f;
    p.startSpeed = 1.7f;
    p.speedVariation = 0.4f;
    p.startSize = 0.05f;
    p.endSizeFactor = 0.5f;
    p.startColor = Color(0.62f, 0.03f, 0.03f, 1.0f);
    p.colorOverLife = {{0.0f, Color(1.0f)}, {1.0f, Color(0.5f, 0.2f, 0.2f, 0.0f)}};
    p.gravityModifier = 1.0f;
    p.coneAngle = 35.0f;
    p.maxParticles = 120;
    // Stumps are built switched off, with a reference kept in their owner's field; a piece's own
    // wound passes true and sprays at once.
    o.setActive(active);
    return o;
}

// Returns null for a bone of JointKind::None, so the caller must check. The limits are read by
// kind: a hinge takes A and B as lower and upper, a cone takes A and B as swings and C as twist.
physics::Joint* addJoint(Object& o, const BoneSpec& b, physics::RigidBody* to) {
    physics::Joint* joint = nullptr;
    if (b.joint == JointKind::Hinge) {
        auto& h = o.addComponent<physics::HingeJoint>();
        h.lowerLimit = b.limitA;
        h.upperLimit = b.limitB;
        joint = &h;
    } else if (b.joint == JointKind::Cone) {
        auto& c = o.addComponent<physics::ConeTwistJoint>();
        c.swingLimit1 = b.limitA;
        c.swingLimit2 = b.limitB;
        c.twistLimit = b.limitC;
        joint = &c;
    }
    if (!joint) return nullptr;
    joint->axis = b.axis;
    // The second axis must not be parallel to the first. Cones here turn about Y and get Z; hinges
    // turn about X and get Y.
    joint->secondaryAxis = std::fabs(b.axis.y) > 0.5f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    joint->connectedBody = to;
    return joint;
}

// A jointed set of bones under `root`/"Skeleton": every listed bone gets its mesh, collider
// and body; the bones on the way to them are bare transforms, so that a copy can be posed
// like the character by name. Returns the bone objects by Bone index (null if not built).
struct BuiltBones {
    // Also set for bare transforms that only carry a path, so a non-null entry does not prove that
    // the bone has a mesh or a body.
    std::array<Object*, BoneCount> bone{};
    // Set only for wanted bones, which is why addStumps and fillCopyLists test it to tell a real
    // bone from a bare one.
    std::array<physics::Collider*, BoneCount> collider{};
};

// Makes one pass over the table: a bone is skipped, made as a bare transform, or fully built. The
// joints are collected on the way and capture their rest pose only after the whole skeleton
// stands. Pass kinematic as true for bones driven by animation and false for loose copies.
BuiltBones buildBodyBones(Scene& scene, Object& root, const std::vector<int>& wanted, int layer,
                          bool kinematic) {
    BuiltBones out;
    std::array<bool, BoneCount> want{};
    for (int b : wanted) want[static_cast<std::size_t>(b)] = true;
    Object& skeleton = scene.createObject("Skeleton", &root);
    skeleton.setLayer(layer);
    std::vector<physics::Joint*> joints;
    for (int i = 0; i < BoneCount; ++i) {
        // Bones are listed parents first; keep a bare transform where a wanted bone needs a path.
        bool needed = want[static_cast<std::size_t>(i)];
        // Climbs from each later bone towards the root to see whether a wanted one hangs from i;
        // later ones suffice, as children follow parents. If only RightHand is wanted, Hips,
        // Chest, RightUpperArm and RightForeArm become bare transforms, while Head and the legs
        // are left out.
        for (int j = i + 1; j < BoneCount && !needed; ++j)
            for (int p = bones[static_cast<std::size_t>(j)].parent; p >= 0 && !needed;
                 p = bones[static_cast<std::size_t>(p)].parent)
                if (p == i && want[static_cast<std::size_t>(j)]) needed = true;
        if (!needed) continue;
        const BoneSpec& b = bones[static_cast<std::size_t>(i)];
        // The parent's entry is filled by now, because every ancestor of a needed bone is needed
        // too and comes earlier in the table.
        Object* parent = b.parent >= 0 ? out.bone[static_cast<std::size_t>(b.parent)] : &skeleton;
        if (!parent) continue;
        Object& o = scene.createObject(b.name, parent);
        o.setLayer(layer);
        o.local().position = b.position;
        out.bone[static_cast<std::size_t>(i)] = &o;
        // A bare transform ends here, recorded in bone but without a collider entry.
        if (!want[static_cast<std::size_t>(i)]) continue;
        addBoneMeshes(scene, o, i, layer);
        auto& collider = addCollider(o, b);
        collider.friction = 0.8f;
        out.collider[static_cast<std::size_t>(i)] = &collider;
        auto& body = o.addComponent<physics::RigidBody>();
        body.mass = b.mass;
        body.isKinematic = kinematic;
        // Well damped, and asleep as soon as it is nearly still: a ragdoll on rough ground
        // rests instead of twitching, and costs nothing once it lies there.
        body.drag = 0.05f;
        body.angularDrag = 0.85f;
        body.sleepSpeed = 1.6f;
        body.sleepAngularSpeed = 2.5f;
        physics::RigidBody* parentBody = nullptr;
        // Only a wanted parent has a body to hang from. In a severed right arm the chest is bare,
        // so the upper arm stays unjointed and is the free end, while the forearm is jointed to it
        // and the hand to the forearm.
        if (b.parent >= 0 && want[static_cast<std::size_t>(b.parent)])
            parentBody = out.bone[static_cast<std::size_t>(b.parent)]->getComponent<physics::RigidBody>();
        if (parentBody)
            if (auto* j = addJoint(o, b, parentBody)) joints.push_back(j);
    }
    // The rest pose is the template's own: a copy posed like a character still bends only
    // as far as these limits allow from here.
    for (auto* j : joints) j->captureRestPose();
    return out;
}

// Keeps the order of the list and leaves out bones that were not fully built, so the result can be
// shorter than the list or empty.
ColliderList collidersOf(const BuiltBones& built, const std::vector<int>& list) {
    ColliderList out;
    for (int b : list)
        if (auto* c = built.collider[static_cast<std::size_t>(b)]) out.emplace_back(c);
    return out;
}

// Where each cut bleeds on what is left of the body: the bone it sits on, the spot in that
// bone's space and the direction of the spray.
struct StumpSpot {
    int bone;
    Vec3 at;
    Vec3 direction;
};
// One row per part, in the order of modelNames. A spot lies on the bone that stays behind, at or
// near the joint of the bone that goes: the right leg's is on Hips at (0.11, -0.06, 0), exactly
// where RightThigh is attached, and sprays down and a little outwards.
const StumpSpot stumpOf[] = {
    /*head*/ {Chest, {0, 0.50f, 0}, {0, 1, 0}},
    /*rightHand*/ {RightForeArm, {0, -0.27f, 0}, {0, -1, 0}},
    /*leftHand*/ {LeftForeArm, {0, -0.27f, 0}, {0, -1, 0}},
    /*rightLeg*/ {Hips, {0.11f, -0.06f, 0}, {0.3f, -1, 0}},
    /*leftLeg*/ {Hips, {-0.11f, -0.06f, 0}, {-0.3f, -1, 0}},
    /*rightUpper*/ {Chest, {0.26f, 0.42f, 0}, {1, 0.2f, 0}},
    /*leftUpper*/ {Chest, {-0.26f, 0.42f, 0}, {-1, 0.2f, 0}},
    /*rightForeArm*/ {RightUpperArm, {0, -0.30f, 0}, {0, -1, 0}},
    /*leftForeArm*/ {LeftUpperArm, {0, -0.30f, 0}, {0, -1, 0}},
    /*upperBody*/ {Hips, {0, 0.12f, 0}, {0, 1, 0}},
};

// The blood fields of a RagdollLogic or a LimbBloodFX, in the order of stumpOf.
template <class T>
std::array<ObjectRef T::*, 10> bloodFields() {
    // Pointers to members let addStumps fill either type by part number. Both types must have all
    // ten fields under these names, or the template does not compile.
    return {&T::headBlood,       &T::rightHandBlood,  &T::leftHandBlood,  &T::rightLegBlood,
            &T::leftLegBlood,    &T::rightUpperBlood, &T::leftUpperBlood, &T::rightForArmBlood,
            &T::leftForArmBlood, &T::upperBodyBlood};
}

// Creates one spray per part and stores it in the owner's matching field. A part whose stump bone
// is missing or bare is skipped and its field left untouched. For the upper body piece that drops
// both legs and the waist, as Hips is bare there, and leaves seven sprays.
template <class T>
void addStumps(Scene& scene, T& owner, const BuiltBones& built, int layer, bool skipUpperBodyStumps) {
    auto fields = bloodFields<T>();
    for (std::size_t part = 0; part < fields.size(); ++part) {
        const StumpSpot& s = stumpOf[part];
        Object* bone = built.bone[static_cast<std::size_t>(s.bone)];
        if (!bone || !built.collider[static_cast<std::size_t>(s.bone)]) continue;
        if (skipUpperBodyStumps && part == 9) continue;
        owner.*fields[part] =
            &addBlood(scene, *bone, std::string(modelNames[part]) + "Blood", s.at, s.direction, false, layer);
    }
}

// The lists of a copy: each part's bone objects. Deactivating a bone hides what hangs from
// it, so only the part's own bone is listed.
void fillCopyLists(RagdollLogic& r, const BuiltBones& built) {
    // Gives a list of one object, or an empty list if the bone is bare or was not built, so
    // callers need not know which bones a copy has.
    auto one = [&](int bone) {
        ObjectList l;
        if (Object* o = built.bone[static_cast<std::size_t>(bone)];
            o && built.collider[static_cast<std::size_t>(bone)])
            l.emplace_back(o);
        return l;
    };
    auto col = [&](std::initializer_list<int> list) {
        ColliderList l;
        for (int b : list)
            if (auto* c = built.collider[static_cast<std::size_t>(b)]) l.emplace_back(c);
        return l;
    };
    r.head = one(Head);
    r.rightHand = one(RightHand);
    r.leftHand = one(LeftHand);
    r.rightLeg = one(RightThigh);
    r.leftLeg = one(LeftThigh);
    r.rightUpperArm = one(RightUpperArm);
    r.leftUpperArm = one(LeftUpperArm);
    r.rightForArm = one(RightForeArm);
    r.leftForArm = one(LeftForeArm);
    r.upperBody = one(Chest);
    r.lowerBody = one(Hips);
    // Unlike the objects, colliders are listed bone by bone. A leg is cut as a whole and lists
    // thigh and shin, but an upper arm lists only itself, since the forearm has a list of its own.
    r.headColliders = col({Head});
    r.rightLegColliders = col({RightThigh, RightShin});
    r.leftLegColliders = col({LeftThigh, LeftShin});
    r.rightUpperArmColliders = col({RightUpperArm});
    r.leftUpperArmColliders = col({LeftUpperArm});
    r.rightForArmColliders = col({RightForeArm});
    r.leftForArmColliders = col({LeftForeArm});
    r.upperBodyColliders = col({Chest});
    r.lowerBodyColliders = col({Hips});
}

// Wants every bone and makes them non-kinematic, so the whole body falls under physics from the
// start. With all bones built, every list and every blood field gets filled, and the sprays wait
// switched off.
Object& buildRagdoll(Scene& scene) {
    Object& root = scene.createObject("ZombieRagdoll");
    root.setLayer(layers::debris);
    std::vector<int> all;
    for (int i = 0; i < BoneCount; ++i) all.push_back(i);
    BuiltBones built = buildBodyBones(scene, root, all, layers::debris, false);
    auto& logic = root.addComponent<RagdollLogic>();
    fillCopyLists(logic, built);
    addStumps(scene, logic, built, layers::debris, false);
    return root;
}

// A severed piece: the part's bones, jointed, with an open wound at its cut end. Pieces
// with parts of their own below the cut (an arm with its hand) hide what the character had
// lost before; a single bone is a solo piece.
Object& buildPiece(Scene& scene, int part, bool solo) {
    const std::vector<int>& list = partBones[part];
    Object& root = scene.createObject(modelNames[part]);
    root.setLayer(layers::debris);
    BuiltBones built = buildBodyBones(scene, root, list, layers::debris, false);
    auto& logic = root.addComponent<RagdollLogic>();
    // The registered templates pass solo as false, so the head and the two hands count as solo
    // through their single bone, while legs, arms and the upper body do not.
    logic.isSoloMesh = solo || list.size() == 1;
    logic.isUpperBody = part == 9;
    // Everything below the piece's own bone can have gone earlier.
    RagdollLogic full;
    // The full lists go into a temporary first, from which only the entries below the cut are
    // taken over.
    fillCopyLists(full, built);
    const int own = list.front();
    // The piece's own bone is left out, because it is what the piece consists of. For the right
    // upper arm, the forearm and hand lists are copied and the upper arm list stays empty. Lists
    // of bones outside the piece are empty in the source already.
    auto keepBelow = [&](ObjectList& dst, const ObjectList& src, int bone) {
        if (bone != own) dst = src;
    };
    keepBelow(logic.head, full.head, Head);
    keepBelow(logic.rightHand, full.rightHand, RightHand);
    keepBelow(logic.leftHand, full.leftHand, LeftHand);
    keepBelow(logic.rightUpperArm, full.rightUpperArm, RightUpperArm);
    keepBelow(logic.leftUpperArm, full.leftUpperArm, LeftUpperArm);
    keepBelow(logic.rightForArm, full.rightForArm, RightForeArm);
    keepBelow(logic.leftForArm, full.leftForArm, LeftForeArm);
    logic.headColliders = own == Head ? ColliderList{} : full.headColliders;
    logic.rightUpperArmColliders = own == RightUpperArm ? ColliderList{} : full.rightUpperArmColliders;
    logic.leftUpperArmColliders = own == LeftUpperArm ? ColliderList{} : full.leftUpperArmColliders;
    logic.rightForArmColliders = own == RightForeArm ? ColliderList{} : full.rightForArmColliders;
    logic.leftForArmColliders = own == LeftForeArm ? ColliderList{} : full.leftForArmColliders;
    if (part == 9) addStumps(scene, logic, built, layers::debris, true);
    // The wound at the cut end bleeds from the start.
    const BoneSpec& b = bones[static_cast<std::size_t>(own)];
    // Points from the joint away from the segment's centre, which is out of the cut. A hand's
    // centre lies at (0, -0.07, 0), so its wound sprays along +Y, out of the wrist; a head's
    // sprays down. A centre at the joint has no direction to normalise and falls back to straight
    // down.
    Vec3 inward = glm::length(b.centre) > 1e-4f ? -glm::normalize(b.centre) : Vec3(0.0f, -1.0f, 0.0f);
    if (Object* bone = built.bone[static_cast<std::size_t>(own)])
        addBlood(scene, *bone, "WoundBlood", Vec3(0.0f), inward, true, layers::debris);
    return root;
}

// Small flying chunks of an explosion, spread around the middle of the body.
Object& buildChunk(Scene& scene, int index) {
    Object& root = scene.createObject("Chunk");
    root.setLayer(layers::debris);
    // Position and rotation depend only on the index, so a given chunk always starts in the same
    // place. Chunk 1 has an angle of 2.4 radians and sits at about (-0.13, 1.08, 0.12) from the
    // root, which stands for the character's origin at the feet.
    const float a = static_cast<float>(index) * 2.399963f;  // golden angle: evenly spread
    Object& piece = scene.createObject("Piece", &root);
    piece.setLayer(layers::debris);
    piece.local().position =
        Vec3(0.18f * std::cos(a), 1.0f + 0.08f * static_cast<float>(index % 4), 0.18f * std::sin(a));
    piece.local().rotation =
        eulerDegrees(37.0f * static_cast<float>(index), 53.0f * static_cast<float>(index), 0.0f);
    Vec3 size = chunkSize(index);
    // Odd chunks ask for "flesh", which makeLook answers with its dark red fallback; even ones
    // wear the shirt's colour.
    piece.addComponent<render::MeshRenderer>(sharedMesh(scene, "chunk" + std::to_string(index)),
                                             look(scene, index % 2 ? "flesh" : "shirt"));
    piece.addComponent<physics::BoxCollider>(size).friction = 0.9f;
    auto& body = piece.addComponent<physics::RigidBody>();
    body.mass = 0.8f;
    body.angularDrag = 0.4f;
    root.addComponent<RagdollLogic>().isSoloMesh = true;
    return root;
}

// A spray of blood where the body was.
Object& buildBurst(Scene& scene) {
    Object& root = scene.createObject("BloodBurst");
    root.setLayer(layers::debris);
    Object& fx = scene.createObject("Spray", &root);
    fx.setLayer(layers::debris);
    fx.local().position = Vec3(0.0f, 1.0f, 0.0f);
    auto& p = fx.addComponent<render::ParticleSystem>();
    // Everything comes from a single burst: the steady rate is zero and looping is off, so the
    // spray does not repeat. The cap of 200 leaves room for all 160 particles.
    p.looping = false;
    p.duration = 1.5f;
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, 160}};
    p.startLifetime = 1.1f;
    p.lifetimeVariation = 0.4f;
    p.startSpeed = 4.5f;
    p.speedVariation = 0.6f;
    p.startSize = 0.09f;
    p.endSizeFactor = 0.4f;
    p.startColor = Color(0.6f, 0.02f, 0.02f, 1.0f);
    p.colorOverLife = {{0.0f, Color(1.0f)}, {1.0f, Color(0.4f, 0.1f, 0.1f, 0.0f)}};
    p.gravityModifier = 1.0f;
    p.coneAngle = 160.0f;
    p.maxParticles = 200;
    root.addComponent<RagdollLogic>().isSoloMesh = true;
    return root;
}

// Where a bone's joint sits on the standing character, in the character's space.
Vec3 restPosition(int bone) {
    // Plain addition is enough because the bones are built without rotation. For the head it adds
    // 0.50, 0.12 and 0.95 to a height of 1.57; for the right hand it gives (0.27, 0.92, 0).
    Vec3 p(0.0f);
    for (int b = bone; b >= 0; b = bones[static_cast<std::size_t>(b)].parent)
        p += bones[static_cast<std::size_t>(b)].position;
    return p;
}

// A chunk of an explosion: one part of the body as a single loose body (an arm is one
// piece here, not three jointed ones), so that a blast of many characters stays cheap.
Object& buildGib(Scene& scene, const std::string& name, const std::vector<int>& list, Shape shape, Vec3 size,
                 Vec3 centre) {
    Object& root = scene.createObject(name);
    root.setLayer(layers::debris);
    const int own = list.front();
    Object& gib = scene.createObject("Gib", &root);
    gib.setLayer(layers::debris);
    // The body's origin is the joint of the first bone in the list, at its standing height, so the
    // gib appears where that part was on the character.
    gib.local().position = restPosition(own);
    float mass = 0.0f;
    for (int b : list) {
        Object& at = scene.createObject(bones[static_cast<std::size_t>(b)].name, &gib);
        at.setLayer(layers::debris);
        // The bones lie flat under the gib instead of nested, so each needs its offset from the
        // first one: the right hand lands 0.57 below the upper arm's joint.
        at.local().position = restPosition(b) - restPosition(own);
        addBoneMeshes(scene, at, b, layers::debris);
        // The sum is scaled to a quarter and clamped below. An arm has 2 + 1.5 + 0.7 = 4.2 and
        // ends at 1.05; the chest's 10 gives 2.5, exactly the upper bound.
        mass += bones[static_cast<std::size_t>(b)].mass;
    }
    // A copy of the row, so that addCollider can be reused with one shape that spans the whole
    // part without touching the table.
    BoneSpec collider = bones[static_cast<std::size_t>(own)];
    collider.shape = shape;
    collider.size = size;
    collider.centre = centre;
    addCollider(gib, collider).friction = 0.8f;
    auto& body = gib.addComponent<physics::RigidBody>();
    // Lighter than the living limbs: the blast's fixed impulses should throw them about.
    body.mass = std::clamp(mass * 0.25f, 0.6f, 2.5f);
    body.drag = 0.05f;
    body.angularDrag = 0.6f;
    body.sleepSpeed = 1.2f;
    body.sleepAngularSpeed = 2.0f;
    const BoneSpec& b = bones[static_cast<std::size_t>(own)];
    Vec3 inward = glm::length(b.centre) > 1e-4f ? -glm::normalize(b.centre) : Vec3(0.0f, -1.0f, 0.0f);
    addBlood(scene, gib, "WoundBlood", Vec3(0.0f), inward, true, layers::debris);
    root.addComponent<RagdollLogic>().isSoloMesh = true;
    return root;
}

// Shared by the character's explosion list and the registration, so that each listed chunk path
// has a template.
constexpr int chunkCount = 4;

}  // namespace

// The order of the steps matters. The skeleton is built first, then its meshes move to followers,
// then CharacterSetup collects those followers, and the stump sprays are added last so that they
// stay on the bones. The root is a kinematic capsule on a layer of its own, apart from the limbs'
// layer.
Object& buildGoreCharacter(Scene& scene, const GoreCharacterOptions& opt) {
    Object& root = scene.createObject(opt.name);
    root.setLayer(layers::characterBody);
    root.local().position = opt.position;
    root.local().rotation = eulerDegrees(0.0f, opt.yaw, 0.0f);
    root.addComponent<physics::CapsuleCollider>(0.3f, 1.8f, Vec3(0.0f, 0.9f, 0.0f));
    root.addComponent<physics::RigidBody>().isKinematic = true;

    std::vector<int> all;
    for (int i = 0; i < BoneCount; ++i) all.push_back(i);
    // The living bones follow the animation (kinematic); an advanced ragdoll lets them go.
    BuiltBones built = buildBodyBones(scene, root, all, layers::limb, true);
    // All bones were wanted, so no entry is null here. Thigh and shin carry the same tag, as a leg
    // is cut in one piece; the Limb on each bone leads back to the root.
    for (int i = 0; i < BoneCount; ++i) {
        Object* bone = built.bone[static_cast<std::size_t>(i)];
        bone->setTag(bones[static_cast<std::size_t>(i)].tag);
        bone->addComponent<Limb>().parent = &root;
    }

    // The meshes move under "Renderers"; each follows its bone.
    Object& renderers = scene.createObject("Renderers", &root);
    std::array<Object*, BoneCount> follower{};
    for (int i = 0; i < BoneCount; ++i) {
        Object* bone = built.bone[static_cast<std::size_t>(i)];
        // The follower takes the bone's name, which the search for "Head" below depends on.
        Object& f = scene.createObject(bone->name(), &renderers);
        f.setLayer(layers::limb);
        f.addComponent<BoneFollower>().bone = bone;
        // The follower takes the bone's pose before it takes the children, so they keep the
        // offsets they had under the bone.
        f.setWorldPosition(bone->worldPosition());
        f.setWorldRotation(bone->worldRotation());
        // Iterates over a copy, because setParent changes the list of children. Child bones have a
        // body and a collider and stay in the skeleton; only the meshes, eyes and feet move.
        for (Object* child : std::vector<Object*>(bone->children()))
            if (!child->getComponent<physics::RigidBody>() && !child->getComponent<physics::Collider>())
                child->setParent(&f, true);
        follower[static_cast<std::size_t>(i)] = &f;
    }

    auto& setup = root.addComponent<CharacterSetup>();
    setup.characterName = opt.name;
    setup.renderers = &renderers;
    setup.skeleton = root.findChild("Skeleton");
    setup.usePooling = opt.usePooling;
    setup.useHeadDismember = opt.useHeadDismember;
    setup.useBodyDismember = opt.useBodyDismember;
    setup.advancedRagdoll = opt.advancedRagdoll;
    setup.ragdoll = gore::ragdollTemplate;
    // The eyes are found under the follower and not the bone, so this must come after the move
    // above.
    setup.rEye = renderers.findChild("Head") ? renderers.findChild("Head")->findChild("REye") : nullptr;
    setup.lEye = renderers.findChild("Head") ? renderers.findChild("Head")->findChild("LEye") : nullptr;

    // The followers are siblings, so hiding one does not hide the others. A part therefore lists
    // all its bones here, unlike the copies, where one bone hides what hangs from it.
    auto meshes = [&](int part) {
        ObjectList l;
        for (int b : partBones[part]) l.emplace_back(follower[static_cast<std::size_t>(b)]);
        return l;
    };
    using C = CharacterSetup;
    struct PartFields {
        ObjectList C::*objects;
        ColliderList C::*colliders;
        ObjectTemplate C::*model;
    };
    // Must keep the order of partBones and modelNames, since the loop below uses one index for all
    // of them.
    const PartFields fields[] = {
        {&C::head, &C::headColliders, &C::headModel},
        {&C::rightHands, &C::rightHandColliders, &C::rightHandModel},
        {&C::leftHands, &C::leftHandColliders, &C::leftHandModel},
        {&C::rightLegs, &C::rightLegColliders, &C::rightLegModel},
        {&C::leftLegs, &C::leftLegColliders, &C::leftLegModel},
        {&C::rightUpperArm, &C::rightUpperArmColliders, &C::rightUpperArmModel},
        {&C::leftUpperArm, &C::leftUpperArmColliders, &C::leftUpperArmModel},
        {&C::rightForArm, &C::rightForArmColliders, &C::rightForArmModel},
        {&C::leftForArm, &C::leftForArmColliders, &C::leftForArmModel},
        {&C::upperBody, &C::upperBodyColliders, &C::upperBodyModel},
    };
    for (int part = 0; part < 10; ++part) {
        setup.*fields[part].objects = meshes(part);
        // The lists overlap on purpose of the cuts: the right hand's collider is also in the lists
        // of the right forearm, the right upper arm and the upper body.
        setup.*fields[part].colliders = collidersOf(built, partBones[part]);
        setup.*fields[part].model = modelPath(part);
    }
    // Holds only the hips, because each leg is a part with its own list.
    setup.lowerBody = {follower[Hips]};
    setup.lowerBodyColliders = collidersOf(built, {Hips});
    if (opt.withExplosion) {
        // Gives eleven entries with the chunks and the blood. These literals must match the names
        // in the gibs table of registerGoreTemplates.
        for (const char* piece : {"Head", "RightArm", "LeftArm", "RightLeg", "LeftLeg", "Chest"})
            setup.explosionParts.emplace_back(std::string("Gore/Zombie/Explosion/") + piece);
        for (int i = 0; i < chunkCount; ++i)
            setup.explosionParts.emplace_back("Gore/Zombie/Explosion/Chunk" + std::to_string(i));
        setup.explosionParts.emplace_back("Gore/Zombie/Explosion/Blood");
    }

    auto& blood = root.addComponent<LimbBloodFX>();
    // The meshes have moved by now; sprays added earlier would have no body or collider and would
    // have moved to the followers with them.
    addStumps(scene, blood, built, layers::limb, false);

    auto& anim = root.addComponent<CharacterAnimator>();
    // The animator gets the skeleton's bones and not the followers, which copy the bones' pose.
    // The hands are not passed on and move with the forearms.
    anim.hips = built.bone[Hips];
    anim.chest = built.bone[Chest];
    anim.head = built.bone[Head];
    anim.rightUpperArm = built.bone[RightUpperArm];
    anim.leftUpperArm = built.bone[LeftUpperArm];
    anim.rightForeArm = built.bone[RightForeArm];
    anim.leftForeArm = built.bone[LeftForeArm];
    anim.rightThigh = built.bone[RightThigh];
    anim.leftThigh = built.bone[LeftThigh];
    anim.rightShin = built.bone[RightShin];
    anim.leftShin = built.bone[LeftShin];
    return root;
}

// Stores only the builders under their paths; the objects are made when a callback runs with a
// scene. That makes 23 templates: character, ragdoll, ten pieces, six gibs, four chunks and the
// burst.
void registerGoreTemplates(Resources& resources) {
    resources.registerTemplate(gore::characterTemplate,
                               [](Scene& scene) -> Object& { return buildGoreCharacter(scene, {}); });
    resources.registerTemplate(gore::ragdollTemplate,
                               [](Scene& scene) -> Object& { return buildRagdoll(scene); });
    for (int part = 0; part < 10; ++part)
        resources.registerTemplate(
            modelPath(part), [part](Scene& scene) -> Object& { return buildPiece(scene, part, false); });
    // One collider stands for the whole part. The right hand's box ends 0.57 + 0.07 + 0.08 = 0.72
    // below the shoulder joint, so the arm's capsule is centred at half of that, -0.36.
    struct Gib {
        const char* name;
        std::vector<int> list;
        Shape shape;
        Vec3 size, centre;
    };
    const Gib gibs[] = {
        {"Head", {Head}, Shape::Sphere, {0.125f, 0, 0}, {0, 0.15f, 0}},
        {"RightArm",
         {RightUpperArm, RightForeArm, RightHand},
         Shape::Capsule,
         {0.065f, 0.74f, 0},
         {0, -0.36f, 0}},
        {"LeftArm",
         {LeftUpperArm, LeftForeArm, LeftHand},
         Shape::Capsule,
         {0.065f, 0.74f, 0},
         {0, -0.36f, 0}},
        {"RightLeg", {RightThigh, RightShin}, Shape::Capsule, {0.085f, 0.9f, 0}, {0, -0.43f, 0}},
        {"LeftLeg", {LeftThigh, LeftShin}, Shape::Capsule, {0.085f, 0.9f, 0}, {0, -0.43f, 0}},
        {"Chest", {Chest}, Shape::Box, {0.40f, 0.46f, 0.22f}, {0, 0.24f, 0}},
    };
    // Each callback captures its row by value, including the bone list, because the gibs array is
    // gone once this function returns.
    for (const auto& g : gibs)
        resources.registerTemplate(
            std::string("Gore/Zombie/Explosion/") + g.name, [g](Scene& scene) -> Object& {
                return buildGib(scene, std::string(g.name) + "Gib", g.list, g.shape, g.size, g.centre);
            });
    for (int i = 0; i < chunkCount; ++i)
        resources.registerTemplate("Gore/Zombie/Explosion/Chunk" + std::to_string(i),
                                   [i](Scene& scene) -> Object& { return buildChunk(scene, i); });
    resources.registerTemplate("Gore/Zombie/Explosion/Blood",
                               [](Scene& scene) -> Object& { return buildBurst(scene); });
}

}  // namespace gore
