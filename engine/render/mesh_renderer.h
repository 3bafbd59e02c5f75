#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine::render {

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material)
        : mesh(std::move(mesh)), sharedMaterial(std::move(material)) {}

    MeshPtr mesh;
    // Possibly shared with other renderers; edits show on all of them.
    MaterialPtr sharedMaterial;
    // Casts a blob shadow on height-field ground (terrain and planes) below it.
    bool castShadows = false;
    float shadowSize = 0.0f;  // blob diameter; 0 takes it from the bounds

    // This renderer's own material: the first call copies the shared one, so edits touch
    // only this object. Without a material it makes a white "lit" one.
    Material& material();
    bool hasOwnMaterial() const { return ownsMaterial_; }

    Aabb worldBounds() const;
    void describe(Describer& d) override;

private:
    bool ownsMaterial_ = false;
};

}  // namespace engine::render
