/*
 * Turns a scene's active objects into draw data for each camera. build() runs gather() once to
 * collect renderers, height-field receivers, cameras, particle systems and lights, then places the
 * blob shadows, and only then loops over the cameras to cull, sort and batch. The stages refer to
 * each other by index: sort keys and casters hold positions in entries_, and batches hold
 * positions in the frame's instances, so entries_ must keep its order until build() ends. Terrain
 * pieces are cached across builds and go once more than 120 builds pass without use.
 */
#include "engine/render/render_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"

namespace engine::render {

namespace {

// Opaque batches sort by shader, then material, then mesh, so state changes stay few.
std::uint64_t shaderRank(const std::string& s) {
    // The rank lands in the sort key from bit 59 up, below the ground mark in bit 63, so it must
    // stay under 16. Shaders not named here share rank 3 and are told apart by material id alone.
    if (s == "lit") return 0;
    if (s == "dissolve") return 1;
    if (s == "unlit") return 2;
    return 3;
}

// Set in the sort key of a normal-mapped copy beyond the normal-map distance: below the
// shader's rank, above the material.
constexpr std::uint64_t farKeyBit = std::uint64_t{1} << 58;

// 0 from inside the box.
float nearestTo(const Vec3& eye, const Aabb& box) {
    // The clamp gives the point of the box closest to the eye. For a box spanning x 2..4 and an
    // eye at x 0, level with it in y and z, the result is 2.
    return glm::length(glm::clamp(eye, box.min, box.max) - eye);
}

}  // namespace

// Refills the shared lists in scene order. They hold raw pointers into the scene, so they are good
// only while those objects live, and each build starts them afresh.
void RenderList::gather(Scene& scene) {
    entries_.clear();
    receivers_.clear();
    systems_.clear();
    cameraList_.clear();
    light_ = nullptr;
    pointLights_.clear();
    for (auto& holder : scene.objects()) {
        Object& o = *holder;
        if (o.isDestroyed() || !o.activeInHierarchy()) continue;
        for (auto& c : o.components()) {
            Component* comp = c.get();
            if (comp->isDestroyed() || !comp->isEnabled()) continue;
            if (auto* r = dynamic_cast<MeshRenderer*>(comp)) {
                // Renderers without geometry never become entries, which is why the later stages
                // use the entry's mesh without a null test.
                if (!r->mesh || r->mesh->indices.empty()) continue;
                Entry e{r, o.worldMatrix(), {}, o.layer()};
                e.bounds = r->mesh->bounds().transformed(e.model);
                if (r->mesh->heightField) {
                    // The inverse is worked out once here because computeShadows() needs it for
                    // each caster over this ground. The field pointer leads into the mesh itself,
                    // so the mesh must outlive the receiver.
                    Receiver rc{&*r->mesh->heightField, e.model, glm::inverse(e.model), e.bounds};
                    receivers_.push_back(rc);
                }
                entries_.push_back(e);
            } else if (auto* cam = dynamic_cast<Camera*>(comp)) {
                cameraList_.push_back(cam);
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
                systems_.push_back(ps);
            } else if (auto* l = dynamic_cast<Light*>(comp)) {
                // The first enabled light in scene order wins; later ones are ignored.
                if (!light_) light_ = l;
            } else if (auto* pl = dynamic_cast<PointLight*>(comp)) {
                pointLights_.push_back(pl);
            }
        }
    }
    // Stable, so cameras of equal depth keep their scene order. The front one also decides which
    // lamps are kept below.
    std::stable_sort(cameraList_.begin(), cameraList_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Only a handful of lamps light a frame: those nearest the first camera.
    if (!cameraList_.empty() && pointLights_.size() > static_cast<std::size_t>(PointLight::maxPerFrame)) {
        const Vec3 eye = cameraList_.front()->object().worldPosition();
        // Orders only the lamps that are kept. The choice is made once for the whole build, so a
        // lamp near a later camera can lose its place to one nearer the first.
        std::partial_sort(pointLights_.begin(), pointLights_.begin() + PointLight::maxPerFrame,
                          pointLights_.end(), [&eye](const PointLight* a, const PointLight* b) {
                              return glm::distance(a->object().worldPosition(), eye) <
                                     glm::distance(b->object().worldPosition(), eye);
                          });
        pointLights_.resize(PointLight::maxPerFrame);
    }
}

// Tests a lamp's sphere against the box through the closest point of the box. A range of 10 gives
// a reach of 10.02, so a box 10.01 away still counts.
bool RenderList::reachedByLamp(const Aabb& box) const {
    for (const PointLight* pl : pointLights_) {
        const Vec3 at = pl->object().worldPosition();
        const Vec3 nearest = glm::clamp(at, box.min, box.max);
        // A hair beyond the range, so that rounding never leaves out a surface it touches.
        const float reach = std::max(pl->range, 0.001f) * 1.001f + 0.01f;
        const Vec3 d = nearest - at;
        if (glm::dot(d, d) < reach * reach) return true;
    }
    return false;
}

// The returned reference points into terrains_. Looking up another terrain leaves it valid;
// recutting this one changes its contents, and the clean-up at the end of build() can erase it.
const std::vector<std::shared_ptr<Mesh>>& RenderList::terrainPieces(const Mesh& mesh) {
    TerrainPieces& t = terrains_[mesh.id()];
    // Stamped before the early returns, so a terrain still in use is not dropped, even one that is
    // never recut or stays whole.
    t.lastBuild = builds_;
    if (t.version == mesh.version()) return t.pieces;
    // Recorded before the size test, so a mesh that stays whole is also judged just once per
    // version.
    t.version = mesh.version();
    t.pieces.clear();
    const std::size_t triangles = mesh.indices.size() / 3;
    if (!mesh.heightField || mesh.lod || triangles < terrainSplitTriangles) return t.pieces;
    const Aabb& box = mesh.bounds();
    // Pieces per side, from the square root of the wanted piece count: 32768 triangles make 32
    // pieces, whose root 5.66 rounds to 6, so 36 cells of about 910 triangles. The cap of 16 means
    // 256 cells at most; beyond that the pieces grow instead.
    const int side = std::clamp(
        static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / terrainPieceTriangles))), 1,
        16);
    // The small floor keeps the divisions below finite when the box has no width or depth.
    const float w = std::max(box.max.x - box.min.x, 1e-6f), d = std::max(box.max.z - box.min.z, 1e-6f);
    std::vector<std::vector<std::uint32_t>> cells(static_cast<std::size_t>(side * side));
    const std::size_t vertexCount = mesh.vertices.size();
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        // A triangle with an index past the vertex array is left out, as its corners cannot be
        // read.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        const Vec3 centroid =
            (mesh.vertices[a].position + mesh.vertices[b].position + mesh.vertices[c].position) / 3.0f;
        // The centroid puts each triangle in exactly one cell, even if it crosses a grid line.
        // With a box from 0 to 100 and 4 cells, x 60 gives 2.4 and so cell 2; x 100 gives 4, which
        // the clamp brings back to 3.
        const int cx = std::clamp(static_cast<int>((centroid.x - box.min.x) / w * side), 0, side - 1);
        const int cz = std::clamp(static_cast<int>((centroid.z - box.min.z) / d * side), 0, side - 1);
        auto& cell = cells[static_cast<std::size_t>(cz * side + cx)];
        cell.insert(cell.end(), {a, b, c});
    }
    // Each piece keeps only the vertices its triangles use, renumbered in order of use.
    std::vector<std::uint32_t> remap(vertexCount);
    for (const auto& cell : cells) {
        if (cell.empty()) continue;
        auto piece = std::make_shared<Mesh>();
        // UINT32_MAX marks a vertex this piece has not copied yet. The reset per piece is needed
        // because a vertex on a border is copied into each piece that uses it.
        std::fill(remap.begin(), remap.end(), UINT32_MAX);
        piece->indices.reserve(cell.size());
        for (std::uint32_t v : cell) {
            // For a cell that starts 7, 9, 7, vertex 7 becomes 0, vertex 9 becomes 1, and the
            // indices read 0, 1, 0.
            if (remap[v] == UINT32_MAX) {
                remap[v] = static_cast<std::uint32_t>(piece->vertices.size());
                piece->vertices.push_back(mesh.vertices[v]);
            }
            piece->indices.push_back(remap[v]);
        }
        piece->recalculateBounds();
        t.pieces.push_back(std::move(piece));
    }
    return t.pieces;
}

// Gives each caster at most one shadow, on the ground below its centre. It depends on no camera,
// so it runs once and build() filters the result for each camera.
void RenderList::computeShadows() {
    casters_.clear();
    if (receivers_.empty()) return;
    const float strength = light_ ? std::clamp(light_->shadowStrength, 0.0f, 1.0f) : 0.5f;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // Height fields receive shadows and do not cast them.
        if (!e.renderer->castShadows || e.renderer->mesh->heightField) continue;
        const Vec3 c = e.bounds.center();
        const float bottom = e.bounds.min.y;
        // The highest ground under the caster's centre that is not above its bottom.
        bool found = false;
        Vec3 ground(0.0f), normal(0.0f, 1.0f, 0.0f);
        for (const Receiver& r : receivers_) {
            if (c.x < r.bounds.min.x || c.x > r.bounds.max.x || c.z < r.bounds.min.z || c.z > r.bounds.max.z)
                continue;
            // The field is sampled in its own space: the centre goes in through the inverse, and
            // the point found comes back through the model matrix, so heights are compared in
            // world units.
            Vec3 local = Vec3(r.inverse * Vec4(c, 1.0f));
            auto h = r.field->heightAt(local.x, local.z);
            if (!h) continue;
            Vec3 world = Vec3(r.model * Vec4(local.x, *h, local.z, 1.0f));
            // The slack lets an object sunk slightly into the ground keep its shadow. With its
            // bottom at 2.00, ground at 2.04 counts and ground at 2.10 is taken as being overhead.
            if (world.y > bottom + 0.05f) continue;
            if (!found || world.y > ground.y) {
                found = true;
                ground = world;
                Vec3 n = r.field->normalAt(local.x, local.z);
                // The inverse transpose keeps the normal perpendicular to the surface under uneven
                // scaling; its length changes, hence the normalize.
                normal = glm::normalize(Vec3(glm::transpose(r.inverse) * Vec4(n, 0.0f)));
            }
        }
        if (!found) continue;
        const Vec3 ext = e.bounds.extents();
        const float size =
            e.renderer->shadowSize > 0.0f ? e.renderer->shadowSize : std::max(ext.x, ext.z) * 2.6f;
        const float height = std::max(0.0f, bottom - ground.y);
        // Fades with height above the ground. For size 2 the shadow is gone at 4.5 units, and at
        // 1.8 it keeps 0.6 of its strength.
        const float fade = std::clamp(1.0f - height / (size * 2.0f + 0.5f), 0.0f, 1.0f);
        if (fade <= 0.0f || size <= 0.0f) continue;
        // Lie on the ground, facing along its normal, a hair above it to avoid z-fighting.
        Vec3 up = normal;
        // The helper axis must not be nearly parallel to the normal, or the cross product shrinks
        // to nothing and cannot be normalized. On level ground this yields side +X and forward +Z.
        Vec3 side = std::abs(up.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
        Vec3 fwd = glm::normalize(glm::cross(side, up));
        side = glm::cross(up, fwd);
        Mat4 m(Vec4(side * size, 0.0f), Vec4(up, 0.0f), Vec4(fwd * size, 0.0f),
               Vec4(ground + up * 0.04f, 1.0f));
        casters_.push_back({i, {m, strength * fade}, true});
    }
}

// Call it once f.shadows is final, since the packed array takes its length from that list.
void RenderList::packShadows(CameraFrame& f) {
    f.shadowData.resize(f.shadows.size() * shadowFloats);
    for (std::size_t i = 0; i < f.shadows.size(); ++i) {
        float* d = &f.shadowData[i * shadowFloats];
        std::memcpy(d, &f.shadows[i].model[0][0], 16 * sizeof(float));
        d[16] = f.shadows[i].alpha;
    }
}

// Appends one system's particles to the frame's shared array. With 24 floats already there, its
// run starts at particle 3, and 5 particles grow the array to 64 floats.
void RenderList::addParticles(CameraFrame& f, ParticleSystem& ps) {
    const auto& parts = ps.particles();
    const std::size_t first = f.particleData.size() / particleFloats;
    f.particles.push_back({&ps, static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(parts.size())});
    f.particleData.resize((first + parts.size()) * particleFloats);
    const bool world = ps.simulateInWorldSpace;
    // World-space particles already hold world positions; the others follow their object. Only the
    // centre goes through the matrix, while the size is written as stored.
    const Mat4 toWorld = world ? Mat4(1.0f) : ps.object().worldMatrix();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const Particle& q = parts[i];
        const Vec3 pos = world ? q.position : Vec3(toWorld * Vec4(q.position, 1.0f));
        float* d = &f.particleData[(first + i) * particleFloats];
        d[0] = pos.x;
        d[1] = pos.y;
        d[2] = pos.z;
        d[3] = q.size;
        d[4] = q.color.x;
        d[5] = q.color.y;
        d[6] = q.color.z;
        d[7] = q.color.w;
    }
}

void RenderList::build(Scene& scene, Vec2 screenSize) {
    const RenderQuality& quality = scene.engine().quality();
    // Counted up before anything else, so that terrains looked up in this build are stamped with
    // its number.
    ++builds_;
    gather(scene);
    if (quality.shadows)
        computeShadows();
    else
        casters_.clear();
    stats_ = {};
    stats_.renderers = static_cast<int>(entries_.size());
    cameraCount_ = 0;
    // Grows and never shrinks, so after a camera goes away the tail holds frames from earlier
    // builds; readers must stop at cameraCount(). Resizing before the loop also keeps the frame
    // references inside it valid.
    if (frames_.size() < cameraList_.size()) frames_.resize(cameraList_.size());

    for (Camera* cam : cameraList_) {
        CameraFrame& f = frames_[static_cast<std::size_t>(cameraCount_++)];
        f.camera = cam;
        f.view = cam->viewSetup(screenSize);
        // A lower quality level draws less of the distance; the camera's own plane stays.
        if (quality.drawDistance > 0.0f && f.view.farClip > quality.drawDistance)
            f.view.farClip = std::max(quality.drawDistance, f.view.nearClip + 0.01f);
        // Follows the far-plane change above, so the frustum taken from this matrix culls at the
        // shortened distance too.
        f.viewProjection = f.view.projection() * f.view.view();
        f.instances.clear();
        f.batches.clear();
        f.transparent.clear();
        f.shadows.clear();
        f.shadowData.clear();
        f.particles.clear();
        f.particleData.clear();
        f.culled = 0;
        const Frustum frustum = Frustum::fromViewProjection(f.viewProjection);
        const Vec3 eye = f.view.position();

        keys_.clear();
        int extraPieces = 0;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (cullDecision(f.view, frustum, cam->cullingMask, cam->layerCullDistances, e.layer, e.bounds) !=
                CullReason::Drawn) {
                ++f.culled;
                continue;
            }
            Material* mat = e.renderer->sharedMaterial.get();
            if (!mat) mat = &e.renderer->material();
            // Blended items skip the sort keys and batches: each is a draw of its own, because
            // back-to-front order matters more than grouping.
            if (mat->blend == BlendMode::AlphaBlend) {
                const float distance = glm::length(e.bounds.center() - eye);
                const Mesh* mesh = e.renderer->mesh->forDistance(distance);
                const bool lit = !pointLights_.empty() && reachedByLamp(mesh->bounds().transformed(e.model));
                f.transparent.push_back({mesh, mat, e.model, distance, lit});
                continue;
            }
            // Ground (height fields) last, so that what stands on it hides it before it is
            // shaded; then shader, material and mesh. Within a batch, near to far. The
            // ground's pieces leave the mesh out of their key, so they all go near to far.
            // A normal-mapped material's copies beyond the quality level's normal-map
            // distance go in batches of their own, after the near ones: drawn without the
            // map, not with it for the sake of one near copy, and with one program switch
            // between near and far instead of one per batch.
            const float distance = glm::length(e.bounds.center() - eye);
            // The mesh chosen for this distance goes into the key, so copies of one object at
            // different levels of detail land in different batches.
            const Mesh* mesh = e.renderer->mesh->forDistance(distance);
            const bool ground = mesh->heightField.has_value();
            // The distance first: the material's lookup by name only for what lies beyond.
            auto beyondBump = [&](float nearest) {
                // With a distance of 40, a copy at 55 gets the bit if its material has the map.
                // Without the map it stays with the near ones, as splitting the batch would gain
                // nothing.
                return !(nearest < quality.normalMapDistance) && mat->getTexture("_BumpMap") ? farKeyBit : 0u;
            };
            // Key layout from the top: bit 63 ground, from 59 the shader rank, 58 far, 30 to 55
            // the material id, 0 to 29 the mesh id. Ids are cut to fit; two that collide cost only
            // extra batches, since batching compares the pointers.
            const std::uint64_t materialKey =
                (shaderRank(mat->shader()) << 59) | ((mat->id() & 0x3FFFFFFull) << 30);
            const auto entry = static_cast<std::uint32_t>(i);
            if (!ground) {
                const float nearest = nearestTo(eye, e.bounds);
                keys_.push_back({materialKey | beyondBump(nearest) | (mesh->id() & 0x3FFFFFFFull), distance,
                                 nearest, entry, mesh});
                continue;
            }
            const std::uint64_t groundKey = (std::uint64_t{1} << 63) | materialKey;
            const auto& pieces = terrainPieces(*mesh);
            if (pieces.empty()) {
                const float nearest = nearestTo(eye, e.bounds);
                keys_.push_back({groundKey | beyondBump(nearest), distance, nearest, entry, mesh});
                continue;
            }
            // The whole terrain's box has passed by now, yet all its pieces can still fail. It
            // then counts as one culled renderer; with 5 pieces drawn, 4 are noted as extra.
            int drawnPieces = 0;
            for (const auto& piece : pieces) {
                const Aabb bounds = piece->bounds().transformed(e.model);
                if (cullDecision(f.view, frustum, cam->cullingMask, cam->layerCullDistances, e.layer,
                                 bounds) != CullReason::Drawn)
                    continue;
                const float nearest = nearestTo(eye, bounds);
                // The key and later the batch hold a bare pointer to the piece; terrains_ owns it.
                keys_.push_back({groundKey | beyondBump(nearest), glm::length(bounds.center() - eye), nearest,
                                 entry, piece.get()});
                ++drawnPieces;
            }
            // The figures count renderers: a terrain is one, however many pieces it takes.
            if (drawnPieces == 0)
                ++f.culled;
            else
                extraPieces += drawnPieces - 1;
        }
        std::sort(keys_.begin(), keys_.end(), [](const SortKey& a, const SortKey& b) {
            if (a.key != b.key) return a.key < b.key;
            return a.distance != b.distance ? a.distance < b.distance : a.entry < b.entry;
        });
        // Adds one instance per key, so instance n belongs to keys_[n]. The merge step below
        // relies on that match.
        for (const SortKey& k : keys_) {
            const Entry& e = entries_[k.entry];
            Material* mat = e.renderer->sharedMaterial.get();
            const Mesh* mesh = k.mesh;
            // True where the far bit differs from the previous key's. Near and far copies can
            // share mesh and material, so the pointer comparison alone would run them together.
            // The first key has no predecessor.
            const bool split = &k != keys_.data() && ((k.key ^ (&k - 1)->key) & farKeyBit) != 0;
            if (f.batches.empty() || split || f.batches.back().mesh != mesh ||
                f.batches.back().material != mat) {
                f.batches.push_back({mesh, mat, static_cast<std::uint32_t>(f.instances.size()), 0});
                // Seeded from the first instance, since a minimum taken from the default 0 would
                // stay 0.
                f.batches.back().nearest = k.nearest;
            }
            f.instances.push_back(e.model);
            ++f.batches.back().count;
            Batch& b = f.batches.back();
            // Keys run by distance to the centre, so a later but larger instance can reach closer
            // to the camera than the first.
            b.nearest = std::min(b.nearest, k.nearest);
            if (!pointLights_.empty() && !b.pointLit)
                b.pointLit = reachedByLamp(mesh->bounds().transformed(e.model));
        }
        for (Batch& b : f.batches) {
            // Twelve copies of a 300-vertex mesh merge; eleven copies, or a mesh of 301 vertices,
            // do not.
            b.merge = b.count >= mergeMinInstances && b.mesh->vertices.size() <= mergeMaxVertices;
            if (!b.merge) continue;
            // Scene order: the entries of this run, re-read by index.
            auto first = keys_.begin() + b.first, last = first + b.count;
            // Reordering within the run is harmless here: nearest and pointLit already cover all
            // its instances, and first and count stay the same.
            std::sort(first, last, [](const SortKey& x, const SortKey& y) { return x.entry < y.entry; });
            for (std::uint32_t k = 0; k < b.count; ++k)
                f.instances[b.first + k] = entries_[keys_[b.first + k].entry].model;
        }
        std::sort(f.transparent.begin(), f.transparent.end(),
                  [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

        for (const Caster& c : casters_) {
            const Entry& e = entries_[c.entry];
            // A shadow follows its caster's layer but not its culling, so a caster out of view can
            // still leave its shadow in the picture.
            if (!cam->drawsLayer(e.layer)) continue;
            // Column 3 of the matrix is the shadow's centre.
            if (glm::length(Vec3(c.shadow.model[3]) - eye) > f.view.farClip) continue;
            f.shadows.push_back(c.shadow);
        }
        packShadows(f);
        for (ParticleSystem* ps : systems_)
            if (cam->drawsLayer(ps->object().layer()) && ps->particleCount() > 0) addParticles(f, *ps);

        // With 10 instances, 4 of them pieces of one terrain, and 2 transparent items, this adds
        // 10 + 2 - 3 = 9.
        stats_.drawn += static_cast<int>(f.instances.size() + f.transparent.size()) - extraPieces;
        stats_.batches += static_cast<int>(f.batches.size());
        stats_.shadows += static_cast<int>(f.shadows.size());
    }
    stats_.cameras = cameraCount_;
    // A terrain whose scene went away lets its pieces go.
    for (auto it = terrains_.begin(); it != terrains_.end();)
        it = builds_ - it->second.lastBuild > 120 ? terrains_.erase(it) : std::next(it);
}

}  // namespace engine::render
