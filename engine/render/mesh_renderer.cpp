/*
 * Gives a renderer its own material on the first material() call, and reports world bounds and
 * debug fields that also work without a mesh or material.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/object.h"

namespace engine::render {

Material& MeshRenderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial = sharedMaterial ? sharedMaterial->clone() : Material::lit(Color(1.0f));
        ownsMaterial_ = true;
    } else if (!sharedMaterial) {
        // Already owned but cleared since, so a new white one takes its place.
        sharedMaterial = Material::lit(Color(1.0f));
    }
    return *sharedMaterial;
}

Aabb MeshRenderer::worldBounds() const {
    const Mat4 m = object().worldMatrix();
    if (!mesh) {
        // The matrix's translation column: the object's own position.
        Vec3 p(m[3]);
        return {p, p};
    }
    return mesh->bounds().transformed(m);
}

void MeshRenderer::describe(Describer& d) {
    d.field("shader", sharedMaterial ? sharedMaterial->shader() : std::string())
        .field(ENGINE_NAMED(castShadows))
        .field("triangles", mesh ? static_cast<long long>(mesh->triangleCount()) : 0LL);
}

}  // namespace engine::render
