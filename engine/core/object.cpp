/*
 * Keeps a scene object's components, its place in the tree and its world-space figures in step.
 * Activity is pushed down: setActive and setParent end in refreshActive, which combines the
 * parent's state with the object's own, runs component hooks and recurses only where the result
 * changes. World figures are pulled up instead: a read climbs to the root, and cachedWorldMatrix
 * recomputes just the levels whose inputs differ.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
Object::~Object() = default;

void Object::attach(std::shared_ptr<Component> c) {
    c->object_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->registerComponent(raw);
    scene_->queueCreated(raw);
}

void Object::setTag(std::string tag) {
    if (tag == tag_) return;
    // Comes before the move below, while tag_ still holds the old tag and the argument the new
    // one.
    scene_->retagged(tag_, tag);
    tag_ = std::move(tag);
}

void Object::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged result ends the walk: a child with its own flag off stays inactive when its
    // parent comes on, so its whole subtree is left alone.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Copies: a hook may add components or children while we walk them.
    auto components = components_;
    for (auto& c : components) {
        if (c->destroyed_) continue;
        if (now) {
            scene_->listHooks(c.get());
            if (!c->awoken_) {
                scene_->awaken(c.get());
            } else if (c->enabled_) {
                Scene::guard(*c, "enabled", [&] { c->enabled(); });
                scene_->queueStart(c.get());
            }
        } else {
            if (c->awoken_ && c->enabled_) Scene::guard(*c, "disabled", [&] { c->disabled(); });
            c->stopAllRoutines();
        }
    }
    auto children = children_;
    // Reads the member, not `now`: a hook above may have switched this object again, and the
    // children must get the latest state.
    for (auto* child : children) child->refreshActive(activeInHierarchy_);
}

void Object::setParent(Object* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Taken before the relink, while the old parent still counts.
    Mat4 world = worldMatrix();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    world_.valid = false;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        // world = parent * local, so the parent's inverse gives local. Column 3 is the position;
        // the lengths of columns 0 to 2 are the scale, and dividing by them leaves the rotation: a
        // column (0, 2, 0) gives scale 2 and axis (0, 1, 0).
        Mat4 local = parent_ ? glm::inverse(parent_->worldMatrix()) * world : world;
        transform_.position = Vec3(local[3]);
        transform_.scale =
            Vec3(glm::length(Vec3(local[0])), glm::length(Vec3(local[1])), glm::length(Vec3(local[2])));
        const glm::mat3 rot{Vec3(local[0]) / transform_.scale.x, Vec3(local[1]) / transform_.scale.y,
                            Vec3(local[2]) / transform_.scale.z};
        transform_.rotation = glm::quat_cast(rot);
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::findChild(std::string_view name) const {
    for (auto* c : children_)
        if (c->name_ == name && !c->destroyed_) return c;
    return nullptr;
}

Mat4 Object::localMatrix() const {
    // Translate * rotate * scale, built directly: the same figures without two matrix products.
    Mat4 m = glm::mat4_cast(transform_.rotation);
    m[0] *= transform_.scale.x;
    m[1] *= transform_.scale.y;
    m[2] *= transform_.scale.z;
    m[3] = Vec4(transform_.position, 1.0f);
    return m;
}

const Mat4& Object::cachedWorldMatrix() const {
    // The parent goes first so that its version is current when read below. If it moved and went
    // from version 3 to 4, a child that stored 3 recomputes and bumps its own version, which
    // passes the change on.
    const Mat4* parentMatrix = parent_ ? &parent_->cachedWorldMatrix() : nullptr;
    const std::uint64_t parentVersion = parent_ ? parent_->world_.version : 0;
    if (world_.valid && world_.parent == parent_ && world_.parentVersion == parentVersion &&
        world_.from == transform_)
        return world_.matrix;
    world_.matrix = parentMatrix ? *parentMatrix * localMatrix() : localMatrix();
    world_.from = transform_;
    world_.parent = parent_;
    world_.parentVersion = parentVersion;
    ++world_.version;
    world_.valid = true;
    return world_.matrix;
}

Mat4 Object::worldMatrix() const {
    return cachedWorldMatrix();
}

Vec3 Object::worldPosition() const {
    return parent_ ? Vec3(parent_->cachedWorldMatrix() * Vec4(transform_.position, 1.0f))
                   : transform_.position;
}

Quat Object::worldRotation() const {
    return parent_ ? parent_->worldRotation() * transform_.rotation : transform_.rotation;
}

void Object::setWorldPosition(const Vec3& p) {
    transform_.position = parent_ ? Vec3(glm::inverse(parent_->cachedWorldMatrix()) * Vec4(p, 1.0f)) : p;
}

void Object::setWorldRotation(const Quat& q) {
    transform_.rotation = parent_ ? glm::inverse(parent_->worldRotation()) * q : q;
}

Vec3 Object::forward() const {
    return worldRotation() * Vec3(0.0f, 0.0f, -1.0f);
}
Vec3 Object::right() const {
    return worldRotation() * Vec3(1.0f, 0.0f, 0.0f);
}
Vec3 Object::up() const {
    return worldRotation() * Vec3(0.0f, 1.0f, 0.0f);
}

ObjectRef::ObjectRef(Object* object) {
    if (object) object_ = object->weak_from_this();
}

Object* ObjectRef::get() const {
    auto p = object_.lock();
    // An object marked destroyed counts as gone even while a shared pointer still keeps its
    // memory.
    return p && !p->isDestroyed() ? p.get() : nullptr;
}

}  // namespace engine
