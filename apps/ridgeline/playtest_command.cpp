/*
 * Plays campaign levels without a window, lets autoplay fight them and gathers the results into a
 * CSV table and a chart. runBattle is the core: it builds a fresh engine for one battle, drives it
 * frame by frame from autoplay or a replay, and reads the result off the settings and the scene.
 * The command spreads levels over forked workers; sharing no memory, they hand rows back through
 * part files in a private work directory, which the parent merges by level and run. playBattle and
 * replayBattle offer the same core for a single fight, adding an exact end state.
 */
#include "apps/ridgeline/playtest_command.h"

#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "build_config.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/platform/files.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings.h"
#include "engine/ui/event_system.h"
#include "game/arsenal/weapon_catalogue.h"
#include "game/battle/count_down.h"
#include "game/data/level_data.h"
#include "game/data/profile_keys.h"
#include "game/data/weapon_text.h"
#include "game/game_setup.h"
#include "kits/shooter/autoplay.h"
#include "kits/shooter/enemy_damage_receiver.h"
#include "kits/shooter/first_person_controller.h"
#include "kits/shooter/squad.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_manager.h"

// POSIX leaves this declaration to the program. runProcess passes it on, so the child gets this
// process's environment.
extern char** environ;

namespace ridgeline {

namespace fs = std::filesystem;

namespace {

constexpr double frameTime = 1.0 / 30.0;          // the battle's own frame rate
constexpr std::size_t maxChartBytes = 64u << 20;  // a chart is well under a megabyte

// Gold for winning a level, rising by 100 every ten levels: 200 for levels 1 to 10, 300 for 11 to
// 20. Anything below 1 counts as level 1.
int goldFor(int level) {
    return 200 + 100 * ((std::max(level, 1) - 1) / 10);
}

// Reads `5-12` as {5, 12} and a lone `7` as {7, 7}. Returns nothing for a separator other than a
// dash, for trailing text, for a reversed range and for levels outside 1 to count.
std::optional<std::pair<int, int>> parseRange(const std::string& text, int count) {
    int a = 0, b = 0;
    char dash = 0;
    std::istringstream in(text);
    if (!(in >> a)) return std::nullopt;
    if (in >> dash) {
        if (dash != '-' || !(in >> b)) return std::nullopt;
    } else {
        b = a;
    }
    // Anything still readable here is trailing text, as in `5-12x`. After a lone number the stream
    // has already failed, so this read fails too and the range stands.
    std::string rest;
    if (in >> rest) return std::nullopt;
    if (a < 1 || b < a || b > count) return std::nullopt;
    return std::pair{a, b};
}

// The catalogue a player could have by this level: "start" the free pair; "campaign" the
// best primary, then the best secondary, that the gold of every earlier victory buys.
WeaponAbstract loadoutFor(int level, bool campaign) {
    // Starts from the built-in catalogue text rather than a saved file, so the loadout depends on
    // the level and the campaign flag alone.
    WeaponAbstract c = arsenal::readCatalogueXml(arsenal::normaliseXml(builtInWeaponText()));
    // Only levels before this one have paid out: for level 12 that is 10 x 200 + 300 = 2300.
    int gold = 0;
    if (campaign)
        for (int l = 1; l < level; ++l) gold += goldFor(l);
    // Picks the weapon with the highest damage among those owned or affordable; the strict
    // comparison leaves a tie with the earlier entry. An owned weapon costs nothing, a new one
    // lowers gold, and since gold is captured by reference the second call spends only what the
    // first left. Exactly one weapon of the list ends up equipped, unless none qualifies, when the
    // list is left as it was.
    auto buy = [&gold](std::vector<Weapons>& list) {
        int best = -1;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].buy || list[i].price <= gold)
                if (best < 0 || list[i].damage > list[static_cast<std::size_t>(best)].damage)
                    best = static_cast<int>(i);
        if (best < 0) return;
        auto& w = list[static_cast<std::size_t>(best)];
        if (!w.buy) gold -= w.price;
        for (auto& other : list) other.equiped = false;
        w.buy = w.equiped = true;
    };
    buy(c.weapons.rifleWeapons);
    buy(c.weapons.shotWeapons);
    return c;
}

// One line of the table. runBattle fills in what it measures; run, loadout and skill keep their
// defaults until playOnce sets them.
struct Row {
    int level = 0, run = 0;
    std::string outcome;
    int kills = 0, total = 0;
    double time = 0.0;
    float healthLost = 0.0f, healthMax = 0.0f;
    int shots = 0, hits = 0;
    int roundsLeft = 0;  // in the primary weapon, loaded and in reserve: did it run dry?
    std::string loadout, skill;
};

// Writes the bit pattern as eight hex digits, 1.0f as 3f800000, so two states compare equal only
// when their floats match to the last bit. Decimal rounding could hide a small drift.
std::string floatBits(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(v));
    return text;
}

// Sums up how a battle stands as one string: the kill and death settings, then the player's health
// and position, then each soldier's position. Two runs that went the same way give the same text,
// so one string comparison is enough.
std::string endState(engine::Engine& engine) {
    auto& s = engine.settings();
    std::string state = "kills " + std::to_string(s.getInt(keys::EnemyKilled)) + " dead " +
                        std::to_string(s.getInt(keys::PlayerKill));
    engine::Scene* scene = engine.scenes().current();
    if (!scene) return state + " no scene";
    auto where = [&state](const char* what, engine::Object& o) {
        const engine::Vec3 p = o.worldPosition();
        state +=
            std::string(" ") + what + " " + o.name() + " " + floatBits(p.x) + floatBits(p.y) + floatBits(p.z);
    };
    if (auto* p = scene->findFirst<shooter::FirstPersonController>(true)) {
        state += " health " + floatBits(p->hitPoints);
        where("player", p->object());
    }
    for (auto* r : scene->findAll<shooter::EnemyDamageReceiver>(true)) where("soldier", r->object());
    return state;
}

// File name of the catalogue, both in the data directory and among a replay's stored files; the
// two must agree for a replay to find its weapons.
constexpr const char* catalogueName = "Weapons.xml";

// One battle: autoplay's when `play` is empty, else the replay's frames. Autoplay's frames
// take `frameTimes` in turn when given, else the battle's own frame time.
Row runBattle(int level, bool campaign, unsigned seed, shooter::AutoplaySkill skill, double seconds,
              const fs::path& dir, engine::automation::Replay* record, const engine::automation::Replay* play,
              BattleEnd* end, const std::vector<double>* frameTimes = nullptr) {
    namespace replay = engine::automation;
    Row row;
    row.level = level;
    // The catalogue is put in the data directory first, so it is already there when the game is
    // installed and the battle scene loads.
    fs::create_directories(dir);
    if (play) {
        for (const auto& [name, content] : play->files)
            if (name == catalogueName) engine::writeFileAtomically(dir / catalogueName, content);
    } else {
        engine::writeFileAtomically(dir / catalogueName,
                                    arsenal::writeCatalogueXml(loadoutFor(level, campaign)));
    }
    auto platform = std::make_unique<engine::HeadlessPlatform>(build_config::appId, dir);
    auto settings = std::make_unique<engine::Settings>();  // in memory: nothing to clean up
    engine::Engine engine(std::move(platform), std::move(settings));
    engine::processLog().setEcho(false);
    GameOptions game;
    game.adLoadDelay = -1.0;
    installGame(engine, game);
    auto& s = engine.settings();
    if (play) {
        // Each setting goes back with the type it was recorded as. The last branch relies on the
        // value being a string once int and float are ruled out; std::get would throw on another
        // type.
        for (const auto& [key, value] : play->settings) {
            if (auto* i = std::get_if<std::int32_t>(&value))
                s.setInt(key, *i);
            else if (auto* f = std::get_if<float>(&value))
                s.setFloat(key, *f);
            else
                s.setString(key, std::get<std::string>(value));
        }
        engine.wallClock().set(engine::WallTime(std::chrono::milliseconds(play->wallClockMs)));
    } else {
        // The level to fight travels in this setting, and replayBattle reads it back from a
        // recording's settings.
        s.setInt(keys::LevelCount, level);
        s.setInt(keys::Sound, 0);
        s.setInt(keys::Music, 0);
        s.setInt(keys::FireMode, 2);  // the autoplay pulls the trigger itself
        engine.wallClock().set(engine.wallClock().now());
    }
    // Comes after the recorded settings are restored, so that this run's own directory wins over a
    // recorded one.
    s.setString(keys::persistent, dir.string());
    // The one seeding point: soldiers, weapons and autoplay all draw from streams of it.
    engine.random().setSeed(play ? play->seed : seed);
    // The player's own hand on the screen: presses START once a cut scene offers it.
    engine::ui::EventSystem ui(engine);
    engine.addInputHandler(&ui);
    std::unique_ptr<replay::ReplayRecorder> recorder;
    std::unique_ptr<replay::ReplayPlayer> player;
    const int battleScene = engine.scenes().indexOf("Battle");
    // The header describes the starting state, so it is filled once settings, clock and seed are
    // fixed and before the scene loads and begins to change them.
    if (record) {
        replay::Replay header;
        header.gameVersion = build_config::version;
        header.description = "level " + std::to_string(level) + ", " + (campaign ? "campaign" : "start") +
                             " loadout, " + shooter::autoplaySkillName(skill) + " autoplay, seed " +
                             std::to_string(seed);
        header.startScene = static_cast<std::uint32_t>(battleScene);
        header.seed = seed;
        header.wallClockMs = engine.wallClock().now().time_since_epoch().count();
        header.settings = replay::settingsSnapshot(s);
        header.files = {{catalogueName, engine::readRegularFile(dir / catalogueName, 1u << 20)}};
        // As the game's own --replay must set the run up: no advertisements, no touch screen.
        header.options = {{"ad-delay", "-1"}, {"touch", "0"}, {"touch-screen", "0"}};
        recorder = std::make_unique<replay::ReplayRecorder>(engine, std::move(header), &ui);
    }
    if (play) player = std::make_unique<replay::ReplayPlayer>(engine, *play, &ui);
    engine.scenes().loadNow(battleScene);

    int hits = 0;
    bool hooked = false;
    double t = 0.0;
    std::size_t frame = 0;
    // Taken after the load: leaving this scene ends the loop, even with time or recorded frames to
    // spare.
    const int battle = engine.scenes().currentIndex();
    while ((player ? !player->done() : t < seconds) && engine.scenes().currentIndex() == battle) {
        // A replay dictates its own frame times, since the same input over other steps would give
        // another fight. Otherwise a given list is cycled: with two entries, frames 0, 1, 2 take
        // the first, the second and the first again. A null or empty list falls back to frameTime.
        const double dt = player                               ? player->nextFrameTime()
                          : frameTimes && !frameTimes->empty() ? (*frameTimes)[frame++ % frameTimes->size()]
                                                               : frameTime;
        if (player)
            player->step();
        else
            engine.frame(dt);
        t += dt;
        engine::Scene* scene = engine.scenes().current();
        if (!scene) break;
        // Only a live run clicks here; a replay takes its input from the recording.
        if (!player)
            for (auto* start : ui.controlsFor(*scene, "GeneralScript.OnStartClick"))
                if (ui.click(*scene, *start)) break;
        // Done once, in the first frame past half a second. The counter is attached to the
        // receivers present at that moment, and autoplay is switched on in the same step, so both
        // start together.
        if (!hooked && t > 0.5) {
            hooked = true;
            for (auto* r : scene->findAll<shooter::EnemyDamageReceiver>(true))
                r->onDamaged.connect([&hits](shooter::EnemyDamageReceiver&, const shooter::DamageInfo& info) {
                    // Damage from other sources must not count, or the hit rate would credit the
                    // player with it.
                    if (info.fromPlayer) ++hits;
                });
            if (!player) shooter::setAutoplay(*scene, true, skill);
        }
        const int total = s.getInt(keys::TotalEnemies);
        // The total is 0 until the battle has set it; without the first test, 0 kills of 0 would
        // read as a win on the first frame. A live run stops at the win, while a replay goes on to
        // its last recorded frame so that its end state covers all the input.
        if (total > 0 && s.getInt(keys::EnemyKilled) >= total) {
            row.outcome = "won";
            if (!player) break;
        }
        if (s.getInt(keys::PlayerKill) == 1) {
            row.outcome = "died";
            if (!player) break;
        }
    }
    // A level with a mission clock is won only within it; the clock ending ends nothing
    // in the game, so a later last kill counts here as not finished.
    if (auto allotted = CountDown::allottedFor(level); row.outcome == "won" && allotted && t > *allotted)
        row.outcome = "unfinished";
    // No outcome by now means that time ran out, the recording ended or the scene was left before
    // the fight was decided.
    if (row.outcome.empty()) row.outcome = "unfinished";
    row.time = t;
    row.kills = s.getInt(keys::EnemyKilled);
    row.total = s.getInt(keys::TotalEnemies);
    if (engine::Scene* scene = engine.scenes().current()) {
        if (auto* p = scene->findFirst<shooter::FirstPersonController>(true)) {
            // Health below zero is raised to zero first, so the loss never exceeds the maximum:
            // with a maximum of 100 and -15 left, the loss is 100, not 115. Health above the
            // maximum gives a loss of 0.
            row.healthLost = std::max(0.0f, p->maxHitPoints - std::max(p->hitPoints, 0.0f));
            row.healthMax = p->maxHitPoints;
        }
        // Shots are summed over every weapon found, whereas the rounds left below are those of the
        // primary slot only.
        for (auto* w : scene->findAll<shooter::Weapon>(true)) row.shots += w->shotsFired();
        if (auto* m = scene->findFirst<shooter::WeaponManager>(true))
            if (auto* primary = m->slot(m->firstWeapon))
                row.roundsLeft = std::max(0, primary->ammoInMagazine) + std::max(0, primary->reserveAmmo);
    }
    row.hits = hits;
    // Must be read here, while the engine and its scene still exist; both are gone once this
    // function returns.
    if (end) {
        end->state = endState(engine);
        if (player) end->divergence = player->divergence();
    }
    // A recorder exists only when record was given, so the pointer is valid here.
    if (recorder) *record = recorder->finish();
    return row;
}

// Each run of each level its own fight; another base seed, another set of fights.
unsigned seedFor(unsigned base, int level, int run) {
    // For one base no two fights share a seed. 7919 and 104729 are primes, so two pairs could meet
    // only with runs at least 7919 apart, and --runs stops at 1000. Level 2, run 3 adds 15838 +
    // 314187 = 330025 to the base; the unsigned sum may wrap, which does no harm.
    return base + static_cast<unsigned>(level * 7919 + run * 104729);
}

// Plays one run and completes its row. The directory is named after the level alone, so the runs
// of a level reuse it one after another; this relies on each level belonging to a single worker.
Row playOnce(const PlaytestOptions& o, int level, int run, const fs::path& work) {
    engine::automation::Replay replay;
    const fs::path dir = work / ("level" + std::to_string(level));
    // With --keep-replays every run is recorded, since whether it is worth keeping is known only
    // when it ends.
    Row row = runBattle(level, o.campaign, seedFor(o.seed, level, run), o.skill, o.seconds, dir,
                        o.keepReplays ? &replay : nullptr, nullptr, nullptr);
    row.run = run;
    row.loadout = o.campaign ? "campaign" : "start";
    row.skill = shooter::autoplaySkillName(o.skill);
    if (o.keepReplays && row.outcome != "won") {
        const fs::path replays = fs::path(o.out) / "replays";
        fs::create_directories(replays);
        engine::automation::saveReplay(
            replays / ("level" + std::to_string(level) + "-run" + std::to_string(run) + ".replay"), replay);
    }
    return row;
}

}  // namespace

// One autoplay fight at average skill, for callers that need its exact end state. The given frame
// times are cycled; an empty list means the battle's own frame time.
BattleEnd playBattle(int level, bool campaignLoadout, unsigned seed, double seconds, const fs::path& work,
                     engine::automation::Replay* record, const std::vector<double>& frameTimes) {
    BattleEnd end;
    Row row = runBattle(level, campaignLoadout, seed, shooter::AutoplaySkill::average, seconds, work, record,
                        nullptr, &end, &frameTimes);
    end.outcome = row.outcome;
    end.kills = row.kills;
    end.total = row.total;
    end.time = row.time;
    return end;
}

// Plays a recording through the same loop and reports its end state along with the player's
// divergence, so the result can be held against what playBattle returned for the recorded fight.
BattleEnd replayBattle(const engine::automation::Replay& replay, const fs::path& work) {
    BattleEnd end;
    const int level = [&] {
        for (const auto& [key, value] : replay.settings)
            if (key == keys::LevelCount)
                if (auto* i = std::get_if<std::int32_t>(&value)) return *i;
        // Without a recorded level the answer is 0. In a replay the level serves only for the row
        // and for looking up the mission clock; the battle itself follows the restored settings.
        return 0;
    }();
    // Autoplay does not play a replay: its recorded input does, so the skill is never asked.
    Row row = runBattle(level, false, replay.seed, shooter::AutoplaySkill::average, 0.0, work, nullptr,
                        &replay, &end);
    end.outcome = row.outcome;
    end.kills = row.kills;
    end.total = row.total;
    end.time = row.time;
    return end;
}

namespace {

// The field order here must match csvHeader. Level and run have to stay first, as the merge in
// runPlaytestCommand reads its key from them, and the outcome needs a comma on both sides for the
// count of wins.
std::string csvLine(const Row& r) {
    char line[200];
    // A run without a shot gets rate 0 instead of a division by zero; 9 hits from 30 shots give
    // 0.300.
    double rate = r.shots > 0 ? static_cast<double>(r.hits) / r.shots : 0.0;
    std::snprintf(line, sizeof line, "%d,%d,%s,%d,%d,%.1f,%.1f,%d,%.3f,%.1f,%d,", r.level, r.run,
                  r.outcome.c_str(), r.kills, r.total, r.time, static_cast<double>(r.healthLost), r.shots,
                  rate, static_cast<double>(r.healthMax), r.roundsLeft);
    // Where and when it was fought, and by whom: the chart marks the places and the nights
    // and names the loadout and skill. Names come from our own level data and option list.
    const level_data::Level* level = level_data::campaign().level(r.level);
    // An unknown level leaves the environment empty and night at 0, so the number of columns stays
    // the same.
    return std::string(line) + (level ? level->environment : "") + "," + (level && level->night ? "1" : "0") +
           "," + r.loadout + "," + r.skill;
}

constexpr const char* csvHeader =
    "level,run,outcome,kills,total,time,health_lost,shots,hit_rate,health_max,rounds_left,environment,night,"
    "loadout,skill";

// Where the chart script is: installed beside the binary's share directory, or in the
// source tree this binary was built from. Never the working directory: a script found
// there would be whatever someone left in it.
fs::path chartScript(const char* argv0, std::vector<fs::path>& looked) {
    // Errors go into ec rather than being thrown; a candidate that cannot be examined simply
    // counts as not found.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    // From PREFIX/bin/ridgeline the two parent_path calls lead to PREFIX, where the install data
    // directory is joined on. The installed script is tried before the one in the source tree.
    const fs::path candidates[] = {
        exe.parent_path().parent_path() / RIDGELINE_INSTALL_DATADIR / "playtest_chart.py",
        fs::path(RIDGELINE_SOURCE_DIR) / "scripts" / "playtest_chart.py",
    };
    for (const fs::path& candidate : candidates) {
        // Noted before the test, so that when nothing is found the caller can list every place
        // tried.
        looked.push_back(candidate);
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

// Runs a program and waits for it, returning its exit code or -1. No shell is involved, so paths
// with spaces or quotes reach the program as they are.
int runProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // The pointers borrow from args, which outlives the call; the cast is needed because
    // posix_spawnp takes char* although it does not change the strings.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit code and counts as -1, like one that could not be
    // started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string playtestUsage() {
    return "ridgeline playtest [--levels A-B] [--runs N] [--seconds S] [--loadout start|campaign]\n"
           "                   [--skill novice|average|expert] [--seed N] [--jobs J] [--keep-replays]\n"
           "                   --out DIR\n"
           "  plays each level headless with autoplay; writes DIR/playtest.csv and DIR/playtest.png\n"
           "  --seed N is the base seed of the runs (default 0): another N plays another set of fights\n"
           "  --keep-replays keeps every lost run (died or unfinished) as DIR/replays/levelL-runR.replay,\n"
           "  for `ridgeline --replay FILE`\n";
}

// Fills o over the values it already holds, so options not given keep what the caller set. Returns
// the first error, or nothing.
std::optional<std::string> parsePlaytestOptions(const std::vector<std::string>& args, PlaytestOptions& o) {
    const int count = static_cast<int>(level_data::campaign().levels.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // True only when the next argument is wholly a number from lo to hi, both included. `nan`
        // parses but fails the comparisons, so it is refused as well.
        auto number = [&](double lo, double hi, double& out) -> bool {
            auto v = value();
            if (!v) return false;
            try {
                std::size_t used = 0;
                out = std::stod(*v, &used);
                return used == v->size() && out >= lo && out <= hi;
            } catch (const std::exception&) {
                return false;
            }
        };
        double n = 0.0;
        if (a == "--levels") {
            auto v = value();
            auto range = v ? parseRange(*v, count) : std::nullopt;
            if (!range) return "--levels takes A-B with 1 <= A <= B <= " + std::to_string(count);
            o.firstLevel = range->first;
            o.lastLevel = range->second;
        } else if (a == "--runs") {
            // The range is tested first and cuts the condition short, so the cast to int only sees
            // values that fit. It then drops a fraction: 2.5 becomes 2, differs from n and is
            // refused.
            if (!number(1, 1000, n) || n != static_cast<int>(n)) return "--runs takes a whole number 1-1000";
            o.runs = static_cast<int>(n);
        } else if (a == "--seconds") {
            if (!number(1, 36000, n)) return "--seconds takes a number of seconds, 1-36000";
            o.seconds = n;
        } else if (a == "--jobs") {
            if (!number(1, 64, n) || n != static_cast<int>(n)) return "--jobs takes a whole number 1-64";
            o.jobs = static_cast<int>(n);
        } else if (a == "--loadout") {
            auto v = value();
            if (!v || (*v != "start" && *v != "campaign")) return "--loadout takes start or campaign";
            o.campaign = *v == "campaign";
        } else if (a == "--skill") {
            auto v = value();
            auto skill = v ? shooter::parseAutoplaySkill(*v) : std::nullopt;
            if (!skill) return "--skill takes novice, average or expert";
            o.skill = *skill;
        } else if (a == "--seed") {
            // As above, the range test must come before the cast, because converting a double
            // outside the target's range is undefined.
            if (!number(0, 4294967295.0, n) || n != static_cast<double>(static_cast<std::uint32_t>(n)))
                return "--seed takes a whole number 0-4294967295";
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--keep-replays") {
            o.keepReplays = true;
        } else if (a == "--out") {
            auto v = value();
            if (!v || v->empty()) return "--out takes a directory";
            o.out = *v;
        } else {
            return "unknown playtest option '" + a + "'";
        }
    }
    if (o.out.empty()) return "--out DIR is required";
    return std::nullopt;
}

// Returns 0 only when every run finished and the chart is in place, 2 for a bad command line and 1
// for the other failures it reports. Once the table is written it stays, even if the chart then
// fails.
int runPlaytestCommand(const std::vector<std::string>& args, const char* argv0, std::ostream& out,
                       std::ostream& err) {
    PlaytestOptions o;
    // A last level of 0 stands for the end of the campaign. It is resolved before parsing, so that
    // --levels can still override it.
    if (o.lastLevel == 0) o.lastLevel = static_cast<int>(level_data::campaign().levels.size());
    if (auto e = parsePlaytestOptions(args, o)) {
        err << "ridgeline playtest: " << *e << "\n" << playtestUsage();
        return 2;
    }
    const fs::path outDir = o.out;
    const fs::path csvPath = outDir / "playtest.csv";
    const fs::path png = outDir / "playtest.png";
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        err << "ridgeline playtest: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }
    // Refused now rather than after hours of play: a directory that cannot be written, or
    // outputs that are links, FIFOs or devices.
    std::string pattern = (outDir / ".playtest.XXXXXX").string();
    // mkdtemp replaces the X's in pattern itself, which is why the buffer must be writable and why
    // the work path is taken from it afterwards. Making the directory inside outDir doubles as the
    // test that outDir can be written.
    if (!::mkdtemp(pattern.data())) {
        err << "ridgeline playtest: cannot write in " << outDir << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    const fs::path work = pattern;
    // Removes the work directory on every return from here on. The owner is the process that made
    // the object: a forked worker holds a copy of it and must not delete the directory under the
    // parent and the other workers.
    struct RemoveWork {
        fs::path dir;
        pid_t owner = ::getpid();
        ~RemoveWork() {
            std::error_code ignored;
            if (::getpid() == owner) fs::remove_all(dir, ignored);
        }
    } removeWork{work};
    try {
        engine::checkReplaceableTarget(csvPath);
        engine::checkReplaceableTarget(png);
    } catch (const engine::FileError& e) {
        err << "ridgeline playtest: " << e.what() << "\n";
        return 1;
    }

    std::vector<int> levels;
    for (int l = o.firstLevel; l <= o.lastLevel; ++l) levels.push_back(l);
    // No more workers than levels, since a level is never split: 8 jobs over 3 levels become 3.
    // The outer bound keeps the count at 1 or more, as it is also the stride below.
    const int jobs = std::max(1, std::min<int>(o.jobs, static_cast<int>(levels.size())));
    auto partFile = [&](int k) { return work / ("part" + std::to_string(k) + ".csv"); };
    // Plays every jobs-th level from k on into its own part file; false when a run could not.
    auto playPart = [&](int k) {
        std::string part;
        try {
            // With 4 jobs, worker 1 takes indices 1, 5, 9 and so on. Together the workers cover
            // every level once, and neighbouring levels go to different workers.
            for (std::size_t i = static_cast<std::size_t>(k); i < levels.size();
                 i += static_cast<std::size_t>(jobs))
                for (int run = 1; run <= o.runs; ++run) {
                    Row r = playOnce(o, levels[i], run, work);
                    part += csvLine(r) + "\n";
                    // Rewritten after every run, so the runs done so far are kept whatever ends this.
                    engine::writeFileAtomically(partFile(k), part);
                    std::fprintf(stderr, "level %d run %d: %s %d/%d in %.0f s\n", r.level, r.run,
                                 r.outcome.c_str(), r.kills, r.total, r.time);
                }
            return true;
        } catch (const std::exception& e) {
            // The exception is caught here so that a worker ends with its exit code; rows already
            // written stay in the part file for the merge.
            std::fprintf(stderr, "ridgeline playtest: %s\n", e.what());
            return false;
        }
    };
    bool ok = true;
    // A single job plays in this process; the fork loop below is then skipped and the list of
    // workers stays empty.
    if (jobs == 1) ok = playPart(0);
    // Each worker process plays its share of the levels. A worker ends with the playtest:
    // killed or stopped, it leaves no process behind playing on.
    std::vector<pid_t> workers;
    const pid_t parent = ::getpid();
    for (int k = 0; jobs > 1 && k < jobs; ++k) {
        // fork copies unwritten buffers too. Emptying them first leaves the child no pending text
        // that could be printed a second time.
        out.flush();
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) {
            err << "ridgeline playtest: cannot start a worker\n";
            // The workers already started are stopped and then waited for, so none is still
            // writing when the return removes the work directory.
            for (pid_t w : workers) ::kill(w, SIGTERM);
            for (pid_t w : workers) ::waitpid(w, nullptr, 0);
            return 1;
        }
        if (pid == 0) {
            // The parent may have gone between the fork and this line; then nothing signals us.
            if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) _exit(1);
            // _exit leaves without running destructors or exit handlers, which belong to the
            // parent. The code tells the parent whether this share was completed.
            _exit(playPart(k) ? 0 : 1);
        }
        workers.push_back(pid);
    }
    for (pid_t pid : workers) {
        int status = 0;
        // A failed worker only clears ok. The others are still waited for, and the finished rows
        // are still gathered below.
        if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
    }

    // The ordered map puts the table in order of level and then run, whichever worker finished
    // first.
    std::map<std::pair<int, int>, std::string> rows;
    for (int k = 0; k < jobs; ++k) {
        std::ifstream part(work / ("part" + std::to_string(k) + ".csv"));
        std::string line;
        while (std::getline(part, line)) {
            int level = 0, run = 0;
            // The key comes from the first two columns that csvLine writes; a line without two
            // leading numbers is left out. A missing part file just yields no lines.
            if (std::sscanf(line.c_str(), "%d,%d", &level, &run) == 2) rows[{level, run}] = line;
        }
    }
    std::string csv = std::string(csvHeader) + "\n";
    for (auto& [key, line] : rows) csv += line + "\n";
    try {
        // Written before the check for completeness, so a playtest that broke off still leaves the
        // runs it finished.
        engine::writeFileAtomically(csvPath, csv);
    } catch (const engine::FileError& e) {
        err << "ridgeline playtest: " << e.what() << "\n";
        return 1;
    }
    const std::size_t expected = levels.size() * static_cast<std::size_t>(o.runs);
    // Both tests are needed: ok covers a worker that failed, the count covers rows that did not
    // arrive although the workers ended well.
    if (!ok || rows.size() != expected) {
        err << "ridgeline playtest: " << rows.size() << " of " << expected << " runs finished\n";
        return 1;
    }
    int won = 0;
    // The commas tie the match to a whole field, which is the outcome column.
    for (auto& [key, line] : rows)
        if (line.find(",won,") != std::string::npos) ++won;
    out << "playtest: " << won << " of " << rows.size() << " runs won; " << csvPath.string() << "\n";

    std::vector<fs::path> looked;
    fs::path script = chartScript(argv0, looked);
    if (script.empty()) {
        err << "ridgeline playtest: the chart script playtest_chart.py is not installed; looked for";
        for (const auto& p : looked) err << " " << p;
        err << "; no chart drawn\n";
        return 1;
    }
    // The system's Python carries the Debian matplotlib; a python3 earlier on PATH may not.
    const std::string python = fs::exists("/usr/bin/python3", ec) ? "/usr/bin/python3" : "python3";
    // Drawn in the private work directory, then put in place like every other output.
    const fs::path drawn = work / "playtest.png";
    // Any nonzero result ends here, including the -1 for a Python that could not be started.
    if (runProcess({python, script.string(), csvPath.string(), drawn.string()}) != 0) {
        err << "ridgeline playtest: the chart script failed (is python3-matplotlib installed?)\n";
        return 1;
    }
    try {
        // Reading the drawing back with a size limit and writing it atomically means that an
        // existing chart is replaced only by a complete new one.
        engine::writeFileAtomically(png, engine::readRegularFile(drawn, maxChartBytes));
    } catch (const engine::FileError& e) {
        err << "ridgeline playtest: " << e.what() << "\n";
        return 1;
    }
    out << "playtest: chart " << png.string() << "\n";
    return 0;
}

}  // namespace ridgeline
