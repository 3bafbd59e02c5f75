// How well a soldier reads in each place: his height on screen and his lightness against
// what stands behind him, at 20, 40 and 60 m, by day and by night, at 1280x720 and at a
// phone's 844x390.
// Run under Xvfb when there is no display:
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/readability_bench [--shots DIR]
// Each place is the battle's own environment with the kit's soldier dressed as the battle
// dresses him, seen from where the player starts its first level there, looking along the
// first direction in which nothing stands between them. His pixels are found by drawing the
// view once with him and once without (his shadow switched off for that pair, so it is not
// taken for him); the background is the ring of pixels round his silhouette in the view
// without him. --shots writes the 40 m view of each place for the screenshot sheet.
// --triangles [LEVEL...] instead counts, headless, the triangles the battle gives the renderer
// on each level (by default the densest and the largest), by kind of thing and quality level:
// what level of detail and the quality levels have to keep small. --costs [LEVEL...] draws
// the battle and says how many milliseconds of a frame each of those kinds takes (with
// --shots DIR it writes the moments it draws).
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_list.h"
#include "engine/testing/scratch_files.h"
#include "engine/window/sdl_window.h"
#include "bench/bench_levels.h"
#include "game/data/level_data.h"
#include "game/game_setup.h"
#include "game/scenes/battle_environment.h"
#include "game/scenes/battle_presentation.h"
#include "game/scenes/soldier_uniforms.h"
#include "kits/shooter/autoplay.h"
#include "kits/shooter/builders.h"
#include "kits/shooter/character_motor.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_attack.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "services/quality/quality.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vec3;

// The screen the views are drawn at: the desktop window, then the phone's.
int width = 1280;
int height = 720;
constexpr double frameTime = 1.0 / 30.0;
constexpr float fieldOfView = 65.0f;      // the player's camera
constexpr float eyeHeight = 1.0f + 0.8f;  // capsule centre over the ground, eye over the centre
constexpr float soldierHeight = 1.88f;    // boots to helmet
constexpr std::array<float, 3> distances{20.0f, 40.0f, 60.0f};
constexpr int ringWidth = 3;  // px round the silhouette taken as what is behind him
// A view in which he shows less than this share of his height is blocked: try another.
constexpr float visibleShare = 0.85f;

struct DataDirectory {
    std::filesystem::path path = engine::testing::scratchDirectory("readability-bench");
    ~DataDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// What the scene below is built from; set before each load.
struct Place {
    std::string environment;
    bool night = false;
    engine::Vec2 eye;
    float yaw = 0.0f;
};
Place place;

float lightness(const std::uint8_t* px) {
    auto linear = [](std::uint8_t c) {
        const float s = static_cast<float>(c) / 255.0f;
        return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
    };
    const float y = 0.2126f * linear(px[0]) + 0.7152f * linear(px[1]) + 0.0722f * linear(px[2]);
    return y > 0.008856f ? 116.0f * std::cbrt(y) - 16.0f : 903.3f * y;
}

struct Measure {
    int heightPx = 0;
    int pixels = 0;
    float soldierL = 0.0f;
    float backgroundL = 0.0f;
};

// His pixels are where the two views differ; he is as tall as the rows they span.
Measure measure(const std::vector<std::uint8_t>& with, const std::vector<std::uint8_t>& withoutShadow,
                const std::vector<std::uint8_t>& without) {
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(width * height), 0);
    int top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            int diff = 0;
            for (int c = 0; c < 3; ++c)
                diff = std::max(diff, std::abs(int(withoutShadow[i * 4 + c]) - int(without[i * 4 + c])));
            if (diff > 6) {
                mask[i] = 1;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    Measure m;
    if (bottom < 0) return m;
    m.heightPx = bottom - top + 1;
    double soldier = 0.0, ring = 0.0;
    int ringPixels = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            if (mask[i]) {
                soldier += lightness(&with[i * 4]);
                ++m.pixels;
                continue;
            }
            bool near = false;
            for (int dy = -ringWidth; dy <= ringWidth && !near; ++dy)
                for (int dx = -ringWidth; dx <= ringWidth && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    near = nx >= 0 && ny >= 0 && nx < width && ny < height &&
                           mask[static_cast<std::size_t>(ny * width + nx)];
                }
            if (near) {
                ring += lightness(&without[i * 4]);
                ++ringPixels;
            }
        }
    m.soldierL = static_cast<float>(soldier / m.pixels);
    m.backgroundL = ringPixels ? static_cast<float>(ring / ringPixels) : 0.0f;
    return m;
}

float expectedHeightPx(float distance) {
    return soldierHeight / distance * (height * 0.5f) / std::tan(glm::radians(fieldOfView * 0.5f));
}

void buildReadabilityScene(engine::Scene& scene) {
    const auto& campaign = ridgeline::level_data::campaign();
    const auto* env = campaign.environment(place.environment);
    if (!env) return;
    ridgeline::scenes::buildBattleEnvironment(scene, *env, place.night);

    engine::Object& camera = scene.createObject("Camera");
    camera.setTag("MainCamera");
    const float ground = ridgeline::scenes::groundHeight(place.environment, place.eye.x, place.eye.y);
    camera.local().position = {place.eye.x, ground + eyeHeight, place.eye.y};
    camera.local().rotation = engine::eulerDegrees(0.0f, place.yaw, 0.0f);
    auto& cam = camera.addComponent<engine::render::Camera>();
    cam.fieldOfView = fieldOfView;
    cam.nearClip = 0.05f;
    ridgeline::scenes::applyBattleSky(cam, place.environment, place.night);
    ridgeline::applyBattleSkyLook(cam, place.environment, place.night);
    ridgeline::applyBattleLight(scene, place.environment, place.night);

    shooter::SoldierSetup setup;
    setup.name = "Soldier";
    setup.position = {0.0f, -100.0f, 0.0f};
    auto& receiver = shooter::buildSoldier(scene, setup);
    engine::Object& soldier = receiver.object();
    ridgeline::dress(soldier, ridgeline::uniformsFor(scene.engine(), place.environment, place.night));
    // He stands where he is put, facing the camera, in his idle pose.
    if (auto* ai = soldier.getComponent<shooter::EnemyAI>()) ai->setEnabled(false);
    if (auto* attack = soldier.getComponent<shooter::EnemyAttack>()) attack->setEnabled(false);
    if (auto* motor = soldier.getComponent<shooter::CharacterMotor>()) motor->setEnabled(false);
    ridgeline::lightSoldiers(scene, place.night);
}

class Bench {
public:
    explicit Bench(const std::filesystem::path& data)
        : engine_(std::make_unique<engine::HeadlessPlatform>("ridgeline", data), nullptr) {
        ridgeline::GameOptions options;
        options.adLoadDelay = -1.0;
        ridgeline::installGame(engine_, options);
        engine_.settings().setInt("Sound", 0);
        auto list = engine_.scenes().buildList();
        list.push_back({"Readability", buildReadabilityScene});
        engine_.scenes().setBuildList(std::move(list));
        engine::window::WindowOptions wo;
        wo.fixedFrameTime = frameTime;
        wo.pace = false;
        wo.width = width;
        wo.height = height;
        wo.resizable = false;
        std::string error;
        window_ = engine::window::SdlWindow::create(engine_, wo, &error);
        if (!window_) std::fprintf(stderr, "readability_bench: no window: %s\n", error.c_str());
    }
    bool windowed() const { return window_ != nullptr; }

    void load() {
        engine_.scenes().loadNow(engine_.scenes().indexOf("Readability"));
        for (int i = 0; i < 3; ++i) window_->frame(frameTime);
    }
    engine::Object* soldier() {
        auto* scene = engine_.scenes().current();
        auto found = scene ? scene->findAll<shooter::EnemyDamageReceiver>(true)
                           : std::vector<shooter::EnemyDamageReceiver*>{};
        return found.empty() ? nullptr : &found.front()->object();
    }
    // The three views at `distance` along the camera's look, and what they show of him.
    Measure look(float distance, const std::filesystem::path& shot = {}) {
        engine::Object* s = soldier();
        if (!s) return {};
        const float r = glm::radians(place.yaw);
        const engine::Vec2 at = place.eye + engine::Vec2(-std::sin(r), -std::cos(r)) * distance;
        s->local().position = {at.x, ridgeline::scenes::groundHeight(place.environment, at.x, at.y), at.y};
        s->local().rotation = engine::eulerDegrees(0.0f, place.yaw + 180.0f, 0.0f);
        s->setActive(true);
        window_->frame(frameTime);  // the pose and the transforms follow the move
        std::vector<std::uint8_t> with, withoutShadow, without;
        int w = 0, h = 0;
        window_->capture(with, w, h);
        if (!shot.empty()) engine::window::writePng(shot, with, w, h);
        std::vector<engine::render::MeshRenderer*> parts;
        s->getComponentsInChildren(parts, true);
        // His lamp lights the ground round him at night: that is not his shape either.
        std::vector<engine::render::PointLight*> lamps;
        s->getComponentsInChildren(lamps, true);
        std::vector<bool> shadows, lit;
        for (auto* p : parts) shadows.push_back(p->castShadows), p->castShadows = false;
        for (auto* l : lamps) lit.push_back(l->isEnabled()), l->setEnabled(false);
        window_->capture(withoutShadow, w, h);
        for (std::size_t i = 0; i < parts.size(); ++i) parts[i]->castShadows = shadows[i];
        for (std::size_t i = 0; i < lamps.size(); ++i) lamps[i]->setEnabled(lit[i]);
        s->setActive(false);
        window_->capture(without, w, h);
        if (w != width || h != height) return {};
        return measure(with, withoutShadow, without);
    }

private:
    engine::Engine engine_;
    std::unique_ptr<engine::window::SdlWindow> window_;
};

struct Row {
    std::string environment;
    bool night = false;
    float yaw = 0.0f;
    std::array<Measure, distances.size()> at;
};

// Every place the campaign plays, by day and night where it does, at the current screen size.
std::vector<Row> measurePlaces(const std::filesystem::path& data, const std::filesystem::path& shots,
                               int& views) {
    Bench bench(data);
    std::vector<Row> rows;
    if (!bench.windowed()) return rows;
    const auto& campaign = ridgeline::level_data::campaign();
    for (const auto& [name, env] : campaign.environments)
        for (bool night : {false, true}) {
            // Only the times of day the campaign plays there.
            const ridgeline::level_data::Level* first = nullptr;
            for (const auto& l : campaign.levels)
                if (l.environment == name && l.night == night) {
                    first = &l;
                    break;
                }
            if (!first) continue;
            place = {name, night, first->playerPosition, first->playerYaw};
            Row best{name, night, 0.0f, {}};
            float bestSeen = -1.0f;
            bool clear = false;
            for (int turn = 0; turn < 12 && !clear; ++turn) {
                place.yaw = first->playerYaw + 30.0f * static_cast<float>(turn);
                bench.load();
                Row row{name, night, place.yaw, {}};
                clear = true;
                float seen = 0.0f;
                for (std::size_t d = 0; d < distances.size(); ++d) {
                    const bool shoot = !shots.empty() && distances[d] == 40.0f;
                    row.at[d] =
                        bench.look(distances[d], shoot ? shots / (name + (night ? "_night" : "_day") + ".png")
                                                       : std::filesystem::path{});
                    ++views;
                    const float share = row.at[d].heightPx / expectedHeightPx(distances[d]);
                    seen += std::min(share, 1.0f);
                    // A pixel short of the share is rounding at the phone's 9 px, not a hidden man.
                    if (row.at[d].heightPx + 1 < visibleShare * expectedHeightPx(distances[d])) clear = false;
                }
                if (clear || seen > bestSeen) best = row, bestSeen = seen;
            }
            if (!clear)
                std::printf("%s %s at %dx%d: no clear view found, the most open one is reported\n",
                            name.c_str(), night ? "night" : "day", width, height);
            rows.push_back(best);
        }
    return rows;
}

// What a renderer's object is, by the names the battle's builders give it.
const char* kindOf(const engine::Object& o) {
    for (const engine::Object* a = &o; a; a = a->parent()) {
        if (a->getComponent<shooter::EnemyDamageReceiver>()) return "soldiers";
        const std::string& n = a->name();
        if (n == "Buildings") return "buildings";
        if (n == "Trees") return "trees";
        if (n == "Cover") return "cover";
        if (n == "Ground" || n == "OuterGround") return "ground";
        if (n == "Tuft" || n == "Bush") return "grass and bushes";
        if (n == "Stone") return "rocks";
    }
    return "other";
}

struct Count {
    long long triangles = 0;
    long long instances = 0;
    int batches = 0;
};

// The main camera's opaque and transparent draws after a minute of fighting, as the renderer
// gets them (level of detail by distance, frustum and layer culling applied).
std::map<std::string, Count> countDrawn(engine::Engine& engine) {
    std::map<std::string, Count> counts;
    auto* scene = engine.scenes().current();
    if (!scene) return counts;
    std::map<const engine::render::Mesh*, const char*> kinds;
    for (auto* r : scene->findAll<engine::render::MeshRenderer>())
        for (const engine::render::Mesh* m = r->mesh.get(); m; m = m->lod.get())
            kinds.emplace(m, kindOf(r->object()));
    engine::render::RenderList list;
    list.build(*scene, engine::Vec2(1280.0f, 720.0f));
    const auto* main = engine::render::Camera::main(*scene);
    for (int c = 0; c < list.cameraCount(); ++c) {
        const auto& frame = list.cameras()[static_cast<std::size_t>(c)];
        if (frame.camera != main) continue;
        auto kind = [&](const engine::render::Mesh* m) {
            const auto it = kinds.find(m);
            return std::string(it == kinds.end() ? "other" : it->second);
        };
        for (const auto& b : frame.batches) {
            Count& k = counts[kind(b.mesh)];
            k.triangles += static_cast<long long>(b.mesh->triangleCount()) * b.count;
            k.instances += b.count;
            ++k.batches;
        }
        for (const auto& t : frame.transparent) {
            Count& k = counts[kind(t.mesh)];
            k.triangles += static_cast<long long>(t.mesh->triangleCount());
            ++k.instances;
            ++k.batches;
        }
    }
    return counts;
}

int countTriangles(const std::filesystem::path& data, std::vector<int> levels) {
    const auto& campaign = ridgeline::level_data::campaign();
    if (levels.empty()) levels = {bench::densestLevel(), bench::largestLevel()};  // scenery, soldiers
    engine::Engine engine(std::make_unique<engine::HeadlessPlatform>("ridgeline", data), nullptr);
    ridgeline::GameOptions options;
    options.adLoadDelay = -1.0;
    ridgeline::installGame(engine, options);
    engine.settings().setInt("Sound", 0);
    auto* chooser = engine.services().get<services::quality::QualityChooser>();
    std::printf("triangles drawn by the main camera after 2 s of fighting, headless at 1280x720\n");
    for (int level : levels) {
        const auto* l = campaign.level(level);
        if (!l) {
            std::printf("  no level %d: the campaign has %zu\n", level, campaign.levels.size());
            continue;
        }
        for (int q = services::quality::highestLevel(); q >= 0; --q) {
            engine.settings().setInt("LevelCount", level);
            engine.scenes().loadNow(engine.scenes().indexOf("Battle"));
            if (chooser) chooser->setLevelManually(q, engine.quality());
            for (int i = 0; i < 20; ++i) engine.frame(frameTime);
            if (auto* scene = engine.scenes().current()) shooter::setAutoplay(*scene, true);
            for (int i = 0; i < 60; ++i) engine.frame(frameTime);
            const std::string name = "level " + std::to_string(level) + " " +
                                     services::quality::qualityLevels()[static_cast<std::size_t>(q)].name;
            long long total = 0, draws = 0;
            for (const auto& [kind, c] : countDrawn(engine)) {
                std::printf("  %s %s triangles: %lld (%lld drawn in %d batches)\n", name.c_str(),
                            kind.c_str(), c.triangles, c.instances, c.batches);
                total += c.triangles;
                draws += c.batches;
            }
            if (q == services::quality::highestLevel())
                if (auto* scene = engine.scenes().current()) {
                    const auto soldiers = scene->findAll<shooter::EnemyDamageReceiver>();
                    std::vector<engine::render::MeshRenderer*> parts;
                    if (!soldiers.empty()) soldiers.front()->object().getComponentsInChildren(parts, false);
                    for (float d : {10.0f, 30.0f, 80.0f}) {
                        std::size_t n = 0;
                        for (auto* r : parts) n += r->mesh ? r->mesh->forDistance(d)->triangleCount() : 0;
                        std::printf("  level %d one soldier at %.0f m triangles: %zu\n", level, d, n);
                    }
                }
            std::printf("  %s triangles: %lld\n", name.c_str(), total);
            std::printf("  %s batches: %lld\n", name.c_str(), draws);
        }
    }
    return 0;
}

// The process's processor time over all its threads: a software rasteriser's worker threads
// wait their turn on a busy machine, and the wall clock would count the wait.
double cpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// What each kind of thing costs the renderer, drawn at 1280x720, in processor time: a few
// moments of the fight frozen, each drawn again and again with everything and with one kind hidden, the
// variants taken in turns so that a machine growing busier weighs on all of them alike. A kind's cost is the
// median of (everything - without it) over the turns; the drawing is the same scene state every time, so
// autoplay's path does not move the figures.
int measureCosts(const std::filesystem::path& data, std::vector<int> levels,
                 const std::filesystem::path& shots) {
    if (levels.empty()) levels = {54, 59};
    engine::Engine engine(std::make_unique<engine::HeadlessPlatform>("ridgeline", data), nullptr);
    ridgeline::GameOptions options;
    options.adLoadDelay = -1.0;
    ridgeline::installGame(engine, options);
    engine.settings().setInt("Sound", 0);
    engine::window::WindowOptions wo;
    wo.fixedFrameTime = frameTime;
    wo.pace = false;
    wo.width = 1280;
    wo.height = 720;
    wo.resizable = false;
    std::string error;
    auto window = engine::window::SdlWindow::create(engine, wo, &error);
    if (!window) {
        std::printf("the drawn figures need a display: run under xvfb-run (%s)\n", error.c_str());
        return 0;
    }
    auto* chooser = engine.services().get<services::quality::QualityChooser>();
    const auto& campaign = ridgeline::level_data::campaign();
    constexpr int moments = 3, turns = 15;
    std::printf("processor time each kind costs a drawn frame at 1280x720, %d moments of %d turns\n", moments,
                turns);
    for (int level : levels) {
        if (!campaign.level(level)) {
            std::printf("  no level %d: the campaign has %zu\n", level, campaign.levels.size());
            continue;
        }
        for (int q : {services::quality::highestLevel(), 0}) {
            engine.settings().setInt("LevelCount", level);
            engine.scenes().loadNow(engine.scenes().indexOf("Battle"));
            if (chooser) chooser->setLevelManually(q, engine.quality());
            for (int i = 0; i < 20; ++i) window->frame(frameTime);
            if (auto* scene = engine.scenes().current()) shooter::setAutoplay(*scene, true);
            std::map<std::string, std::vector<double>> saved;  // kind -> (all - without) per turn
            std::vector<double> all;
            for (int m = 0; m < moments; ++m) {
                for (int i = 0; i < 45; ++i) window->frame(frameTime);
                auto* scene = engine.scenes().current();
                if (!scene) break;
                std::map<std::string, std::vector<engine::render::MeshRenderer*>> byKind;
                for (auto* r : scene->findAll<engine::render::MeshRenderer>())
                    if (r->isEnabled()) byKind[kindOf(r->object())].push_back(r);
                std::vector<std::uint8_t> pixels;
                int w = 0, h = 0;
                auto draw = [&] {
                    const double t0 = cpuMilliseconds();
                    window->capture(pixels, w, h);
                    return cpuMilliseconds() - t0;
                };
                draw();  // whatever the first draw of this moment uploads is not counted
                if (!shots.empty())
                    engine::window::writePng(
                        shots / ("level" + std::to_string(level) + "_" +
                                 services::quality::qualityLevels()[static_cast<std::size_t>(q)].name + "_" +
                                 std::to_string(m + 1) + ".png"),
                        pixels, w, h);
                for (int t = 0; t < turns; ++t) {
                    const double everything = draw();
                    all.push_back(everything);
                    for (auto& [kind, renderers] : byKind) {
                        for (auto* r : renderers) r->setEnabled(false);
                        saved[kind].push_back(everything - draw());
                        for (auto* r : renderers) r->setEnabled(true);
                        // Its blob shadows alone: large casters lay large blended quads.
                        std::vector<engine::render::MeshRenderer*> casters;
                        for (auto* r : renderers)
                            if (r->castShadows) casters.push_back(r), r->castShadows = false;
                        if (casters.empty()) continue;
                        saved[kind + " shadows"].push_back(everything - draw());
                        for (auto* r : casters) r->castShadows = true;
                    }
                }
            }
            auto median = [](std::vector<double> v) {
                if (v.empty()) return 0.0;
                std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
                return v[v.size() / 2];
            };
            const std::string name = "level " + std::to_string(level) + " " +
                                     services::quality::qualityLevels()[static_cast<std::size_t>(q)].name;
            std::printf("  %s frame drawn: %.2f ms\n", name.c_str(), median(all));
            for (const auto& [kind, v] : saved)
                std::printf("  %s %s cost: %.2f ms\n", name.c_str(), kind.c_str(), median(v));
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path shots;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--shots") == 0) shots = argv[i + 1];
    const DataDirectory data;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--triangles") == 0) {
            std::vector<int> levels;
            for (int j = i + 1; j < argc && std::atoi(argv[j]) > 0; ++j) levels.push_back(std::atoi(argv[j]));
            return countTriangles(data.path, levels);
        }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--costs") == 0) {
            std::vector<int> levels;
            for (int j = i + 1; j < argc && std::atoi(argv[j]) > 0; ++j) levels.push_back(std::atoi(argv[j]));
            if (!shots.empty()) std::filesystem::create_directories(shots);
            return measureCosts(data.path, levels, shots);
        }
    if (!shots.empty()) std::filesystem::create_directories(shots);
    const auto t0 = Clock::now();
    struct Screen {
        int w, h;
        const char* prefix;  // in the figures' names: the desktop's keep their old names
    };
    const Screen screens[] = {{1280, 720, ""}, {844, 390, "phone "}};
    std::vector<std::vector<Row>> results;
    int views = 0;
    for (const Screen& screen : screens) {
        width = screen.w, height = screen.h;
        // The sheet's views come from the desktop size only.
        results.push_back(
            measurePlaces(data.path, &screen == screens ? shots : std::filesystem::path{}, views));
        if (results.back().empty()) {
            std::printf("the figures need a display: run under xvfb-run\n");
            return 0;
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();

    // One figure a line, "name: value unit", so that scripts/bench can compare revisions.
    for (std::size_t s = 0; s < std::size(screens); ++s) {
        width = screens[s].w, height = screens[s].h;
        std::printf("a soldier at %dx%d, vertical field of view %.0f degrees\n", width, height, fieldOfView);
        for (std::size_t d = 0; d < distances.size(); ++d)
            std::printf("  %sexpected height at %.0f m: %.1f px\n", screens[s].prefix, distances[d],
                        expectedHeightPx(distances[d]));
        for (const Row& r : results[s])
            for (std::size_t d = 0; d < distances.size(); ++d) {
                const Measure& m = r.at[d];
                const std::string what = screens[s].prefix + r.environment + (r.night ? " night " : " day ") +
                                         std::to_string(static_cast<int>(distances[d])) + " m";
                std::printf("  %s height: %d px\n", what.c_str(), m.heightPx);
                std::printf("  %s contrast: %.1f dL\n", what.c_str(), std::fabs(m.soldierL - m.backgroundL));
            }
    }
    std::printf("  views drawn: %d\n", views * 3);
    std::printf("  run time: %.1f s\n", seconds);

    // The same as a table; dL is the difference of CIE lightness (0 black, 100 white),
    // negative where he is darker than what is behind him.
    std::printf(
        "\n| screen | place | time | look | distance | height px | soldier L | background L | dL |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (std::size_t s = 0; s < std::size(screens); ++s)
        for (const Row& r : results[s])
            for (std::size_t d = 0; d < distances.size(); ++d) {
                const Measure& m = r.at[d];
                std::printf("| %dx%d | %s | %s | %.0f | %.0f m | %d | %.1f | %.1f | %+.1f |\n", screens[s].w,
                            screens[s].h, r.environment.c_str(), r.night ? "night" : "day",
                            std::fmod(r.yaw + 360.0f, 360.0f), distances[d], m.heightPx, m.soldierL,
                            m.backgroundL, m.soldierL - m.backgroundL);
            }
    return 0;
}
