// The navigation mesh where Recast and Detour could not be built (a browser build whose
// dependency archive did not serve their source). Every query answers "no mesh", which the
// soldiers already handle by heading straight for their goal; the build says so once.
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh.h"

namespace engine::navigation {

struct NavMesh::Detail {};

NavMesh::NavMesh(Scene& scene) : scene_(scene) {}
NavMesh::~NavMesh() = default;

bool NavMesh::ready() const {
    return false;
}

std::vector<float> collectColliderTriangles(Scene&, physics::LayerMask) {
    return {};
}

NavBuildReport NavMesh::build(const NavSettings& settings) {
    settings_ = settings;
    report_ = {};
    log().warning("navigation: this build has no Recast/Detour; soldiers walk straight to their goals");
    return report_;
}

bool NavMesh::nearestPoint(const Vec3&, Vec3&, float) const {
    return false;
}

bool NavMesh::findPath(const Vec3&, const Vec3&, std::vector<Vec3>& corners) const {
    corners.clear();
    return false;
}

bool NavMesh::reachable(const Vec3&, const Vec3&, float) const {
    return false;
}

Vec3 NavMesh::moveAlongSurface(const Vec3& from, const Vec3&) const {
    return from;
}

bool NavMesh::straightWalk(const Vec3&, const Vec3&) const {
    return false;
}

}  // namespace engine::navigation
