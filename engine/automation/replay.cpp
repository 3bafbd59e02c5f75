/*
 * Turns a recorded run into bytes and back, records one from a live engine and plays it again
 * while watching for differences. Recorder and player both work through the input's frame hook:
 * one copies the pending input of each frame, the other puts the recorded input in its place.
 * Control actions are kept with the frame they precede and worked before that frame runs. Both
 * sides compute stateDigest() at the same points, so the first mismatch shows where playback left
 * the recording. Encoder and decoder must agree field for field, and bad input or file trouble
 * surfaces as ReplayError.
 */
#include "engine/automation/replay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/random_streams.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/platform/files.h"

namespace engine::automation {

namespace {

constexpr char magic[8] = {'R', 'D', 'L', 'N', 'R', 'P', 'L', 'Y'};
// Raised whenever the layout below changes; a file of another layout is refused.
constexpr std::uint32_t formatVersion = 2;
constexpr std::size_t maxStringBytes = 16u << 20;  // the largest file a replay carries

// These numbers are written to the file ahead of each settings value, so changing one changes the
// layout.
enum class ValueKind : std::uint8_t { Int = 0, Float = 1, String = 2 };

// Appends fields without padding or names, integers lowest byte first whatever the machine:
// u32(0x01020304) gives 04 03 02 01. Only the order of calls says what a byte means.
class Writer {
public:
    std::string bytes;
    void u8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // The bit pattern is stored rather than rounded text, so playback gets exactly the number that
    // was recorded.
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void f64(double v) { u64(std::bit_cast<std::uint64_t>(v)); }
    // Length first and no terminator, so file contents with zero bytes survive. "abc" takes 7
    // bytes: 4 for the length and 3 for the text.
    void str(std::string_view s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes.append(s);
    }
    void count(std::size_t n) { u32(static_cast<std::uint32_t>(n)); }
};

// Every read checks what is left first, and a count is believed only as far as the bytes
// left could hold that many entries, so a hostile file cannot make it allocate much more
// than its own size.
class Reader {
public:
    // Holds a view and no copy, so the bytes must outlive the reader and whatever take() returned.
    explicit Reader(std::string_view bytes) : rest_(bytes) {}
    std::uint8_t u8() {
        need(1);
        auto v = static_cast<std::uint8_t>(rest_[0]);
        rest_.remove_prefix(1);
        return v;
    }
    std::uint32_t u32() {
        need(4);
        std::uint32_t v = 0;
        // The cast to an unsigned byte comes first because char may be signed: 0x80 would
        // otherwise widen to 0xFFFFFF80 and spoil the higher bytes.
        for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(rest_[i])} << (8 * i);
        rest_.remove_prefix(4);
        return v;
    }
    std::uint64_t u64() {
        need(8);
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= std::uint64_t{static_cast<std::uint8_t>(rest_[i])} << (8 * i);
        rest_.remove_prefix(8);
        return v;
    }
    float f32() {
        float v = std::bit_cast<float>(u32());
        // NaN and infinity are refused here, so no later range check has to allow for a NaN that
        // makes every ordering comparison false.
        if (!std::isfinite(v)) fail("a value that is not a number");
        return v;
    }
    double f64() {
        double v = std::bit_cast<double>(u64());
        if (!std::isfinite(v)) fail("a value that is not a number");
        return v;
    }
    bool flag() {
        std::uint8_t v = u8();
        if (v > 1) fail("a damaged flag");
        return v == 1;
    }
    std::string str() {
        std::uint32_t n = u32();
        if (n > maxStringBytes) fail("a text longer than any a replay holds");
        need(n);
        std::string s(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return s;
    }
    // A count of entries of at least `minBytes` each.
    std::size_t count(std::size_t minBytes, std::size_t most) {
        std::uint32_t n = u32();
        // Dividing what is left avoids the overflow that n * minBytes could meet, and the max()
        // avoids a division by zero. With 100 bytes left and 12 per entry, at most 8 entries are
        // believed.
        if (n > most || n > rest_.size() / std::max<std::size_t>(minBytes, 1)) fail("a count beyond its end");
        return n;
    }
    std::string_view take(std::size_t n) {
        need(n);
        auto v = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return v;
    }
    bool atEnd() const { return rest_.empty(); }
    [[noreturn]] static void fail(const std::string& what) {
        throw ReplayError("not a replay this game can play: " + what);
    }

private:
    void need(std::size_t n) const {
        if (rest_.size() < n) fail("it ends early");
    }
    std::string_view rest_;
};

// The order here is the format: readInput() must read the same fields in the same order, and its
// minimum entry sizes follow from what is written here.
void writeInput(Writer& w, const PendingInput& in) {
    w.count(in.axes.size());
    for (const auto& a : in.axes) {
        w.str(a.name);
        w.str(a.source);
        w.f32(a.value);
    }
    w.count(in.deltas.size());
    for (const auto& d : in.deltas) {
        w.str(d.name);
        w.f32(d.value);
    }
    w.count(in.buttons.size());
    for (const auto& b : in.buttons) {
        w.str(b.name);
        w.count(b.holders.size());
        for (const auto& h : b.holders) w.str(h);
        w.u8(b.pressQueued ? 1 : 0);
    }
    w.count(in.touchEvents.size());
    for (const auto& t : in.touchEvents) {
        w.u8(static_cast<std::uint8_t>(t.kind));
        w.u64(static_cast<std::uint64_t>(t.id));
        w.f32(t.position.x);
        w.f32(t.position.y);
    }
    w.f32(in.pointer.x);
    w.f32(in.pointer.y);
    // Three flags share a byte: held is 1, a queued press 2, keyboard and mouse 4. Held with
    // keyboard and mouse gives 5, and readInput() refuses anything above 7.
    w.u8(static_cast<std::uint8_t>((in.pointerHeld ? 1 : 0) | (in.pointerPressQueued ? 2 : 0) |
                                   (in.keyboardMouse ? 4 : 0)));
}

// Far more names, holders and touches than any device reports in a frame.
constexpr std::size_t maxEntries = 4096;

PendingInput readInput(Reader& r) {
    PendingInput in;
    // The smallest axis is 12 bytes: two empty strings of 4 bytes each and a 4-byte float. The
    // minimums below are counted the same way and must change with the fields.
    in.axes.resize(r.count(12, maxEntries));
    for (auto& a : in.axes) {
        a.name = r.str();
        a.source = r.str();
        a.value = r.f32();
    }
    in.deltas.resize(r.count(8, maxEntries));
    for (auto& d : in.deltas) {
        d.name = r.str();
        d.value = r.f32();
    }
    // 9 is an empty name (4), a holder count of zero (4) and the press flag (1).
    in.buttons.resize(r.count(9, maxEntries));
    for (auto& b : in.buttons) {
        b.name = r.str();
        b.holders.resize(r.count(4, maxEntries));
        for (auto& h : b.holders) h = r.str();
        b.pressQueued = r.flag();
    }
    // 17 is the kind (1), the id (8) and two floats (8); a touch has no variable part, so this is
    // its exact size.
    in.touchEvents.resize(r.count(17, maxEntries));
    for (auto& t : in.touchEvents) {
        std::uint8_t kind = r.u8();
        // Checked before the cast, so no value beyond CancelAll gets into the enum. A kind
        // numbered above it is refused until this bound moves too.
        if (kind > static_cast<std::uint8_t>(PendingInput::TouchKind::CancelAll))
            Reader::fail("an unknown touch");
        t.kind = static_cast<PendingInput::TouchKind>(kind);
        t.id = static_cast<std::int64_t>(r.u64());
        t.position.x = r.f32();
        t.position.y = r.f32();
    }
    in.pointer.x = r.f32();
    in.pointer.y = r.f32();
    std::uint8_t bits = r.u8();
    if (bits > 7) Reader::fail("damaged pointer flags");
    in.pointerHeld = bits & 1;
    in.pointerPressQueued = bits & 2;
    in.keyboardMouse = bits & 4;
    return in;
}

void writeActions(Writer& w, const std::vector<ui::ControlAction>& actions) {
    w.count(actions.size());
    for (const auto& a : actions) {
        w.u8(static_cast<std::uint8_t>(a.kind));
        w.str(a.handler);
        w.u32(a.index);
        w.f32(a.value);
    }
}

std::vector<ui::ControlAction> readActions(Reader& r) {
    // 13 is the kind (1), an empty handler (4), the index (4) and the value (4).
    std::vector<ui::ControlAction> actions(r.count(13, maxEntries));
    for (auto& a : actions) {
        const std::uint8_t kind = r.u8();
        if (kind > static_cast<std::uint8_t>(ui::ControlAction::Kind::Toggle))
            Reader::fail("an unknown control action");
        a.kind = static_cast<ui::ControlAction::Kind>(kind);
        a.handler = r.str();
        a.index = r.u32();
        a.value = r.f32();
    }
    return actions;
}

// sameInputFlag and displayFlag steer what follows in the file: the first means the input is left
// out, the second that a new size is present. focusFlag is itself the value.
enum FrameFlags : std::uint8_t { focusFlag = 1, sameInputFlag = 2, displayFlag = 4, actionsFlag = 8 };
// The flags fill the low four bits without a gap, giving 15, so a plain "greater than" finds any
// unknown bit. A flag that left a gap would need a mask instead.
constexpr std::uint8_t allFrameFlags = focusFlag | sameInputFlag | displayFlag | actionsFlag;
// Far beyond any screen; a larger size is a damaged file.
constexpr std::uint32_t maxDisplaySide = 16384;

// FNV-1a over 64 bits, fed field by field.
class Digest {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        // The unsigned multiplication wraps modulo 2^64, which the hash relies on.
        for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211u;
    }
    template <class T>
    void value(T v) {
        // Hashes the value's bytes as they lie in memory, so width and byte order count. Pass
        // plain numbers of fixed width: padding in a struct would bring in undefined bytes.
        bytes(&v, sizeof v);
    }
    void text(std::string_view s) {
        // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
        // hashes differently from "a" then "bc".
        value(static_cast<std::uint64_t>(s.size()));
        bytes(s.data(), s.size());
    }
    std::uint64_t get() const { return h_; }

private:
    std::uint64_t h_ = 14695981039346656037u;
};

}  // namespace

// Writes the header, the settings, files and options, then the frames as differences from the one
// before, and last the end actions and state checks. decodeReplay() mirrors this step by step; a
// change to either needs the other and a new formatVersion.
std::string encodeReplay(const Replay& replay) {
    Writer w;
    w.bytes.append(magic, sizeof magic);
    w.u32(formatVersion);
    w.str(replay.gameVersion);
    w.str(replay.description);
    w.u32(replay.startScene);
    w.u32(replay.seed);
    w.u64(static_cast<std::uint64_t>(replay.wallClockMs));
    w.count(replay.settings.size());
    for (const auto& [key, value] : replay.settings) {
        w.str(key);
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            w.u8(static_cast<std::uint8_t>(ValueKind::Int));
            w.u32(static_cast<std::uint32_t>(*i));
        } else if (auto* f = std::get_if<float>(&value)) {
            w.u8(static_cast<std::uint8_t>(ValueKind::Float));
            w.f32(*f);
        } else {
            w.u8(static_cast<std::uint8_t>(ValueKind::String));
            w.str(std::get<std::string>(value));
        }
    }
    w.count(replay.files.size());
    for (const auto& [name, content] : replay.files) {
        w.str(name);
        w.str(content);
    }
    w.count(replay.options.size());
    for (const auto& [name, value] : replay.options) {
        w.str(name);
        w.str(value);
    }
    w.count(replay.frames.size());
    // The first frame's size is compared with a default ReplayFrame's, and the decoder leaves that
    // default in place when displayFlag is absent. Changing the defaults therefore changes what
    // existing files mean.
    const ReplayFrame defaults;
    const ReplayFrame* previous = nullptr;
    for (const auto& f : replay.frames) {
        // Most frames of a player's hand, and of autoplay's between decisions, repeat the
        // last; the screen keeps its size.
        const bool same = previous && previous->input == f.input;
        const ReplayFrame& before = previous ? *previous : defaults;
        const bool resized = f.displayWidth != before.displayWidth || f.displayHeight != before.displayHeight;
        w.f64(f.frameTime);
        w.u8(static_cast<std::uint8_t>((f.focus ? focusFlag : 0) | (same ? sameInputFlag : 0) |
                                       (resized ? displayFlag : 0) | (f.actions.empty() ? 0 : actionsFlag)));
        // The optional parts come in a fixed order: size, actions, input. A frame that repeats
        // everything and has no actions takes 9 bytes, 8 for the time and 1 for the flags.
        if (resized) {
            w.u32(static_cast<std::uint32_t>(f.displayWidth));
            w.u32(static_cast<std::uint32_t>(f.displayHeight));
        }
        if (!f.actions.empty()) writeActions(w, f.actions);
        if (!same) writeInput(w, f.input);
        previous = &f;
    }
    writeActions(w, replay.endActions);
    w.count(replay.checks.size());
    for (const auto& c : replay.checks) {
        w.u32(c.frame);
        w.u64(c.digest);
    }
    // The move is spelled out because a member of a local object is not moved from implicitly;
    // without it the whole replay would be copied.
    return std::move(w.bytes);
}

// Rebuilds a whole Replay or throws ReplayError; a partly read one never reaches the caller. Each
// list is resized only after count() has bounded it, then filled in place.
Replay decodeReplay(std::string_view bytes) {
    Reader r(bytes);
    if (r.take(sizeof magic) != std::string_view(magic, sizeof magic))
        Reader::fail("it is not marked as one");
    // Tested before any further field is read, since another layout may place everything after it
    // differently.
    if (std::uint32_t v = r.u32(); v != formatVersion)
        throw ReplayError("this replay is written in layout " + std::to_string(v) +
                          "; this game reads layout " + std::to_string(formatVersion));
    Replay replay;
    replay.gameVersion = r.str();
    replay.description = r.str();
    replay.startScene = r.u32();
    replay.seed = r.u32();
    replay.wallClockMs = static_cast<std::int64_t>(r.u64());
    // 9 is an empty key (4), the kind (1) and the smallest value (4): an int, a float, or the
    // length of an empty string.
    replay.settings.resize(r.count(9, maxEntries * 16));
    for (auto& [key, value] : replay.settings) {
        key = r.str();
        switch (static_cast<ValueKind>(r.u8())) {
            case ValueKind::Int:
                value = static_cast<std::int32_t>(r.u32());
                break;
            case ValueKind::Float:
                value = r.f32();
                break;
            case ValueKind::String:
                value = r.str();
                break;
            default:
                Reader::fail("a profile value of an unknown kind");
        }
    }
    replay.files.resize(r.count(8, 64));
    for (auto& [name, content] : replay.files) {
        name = r.str();
        content = r.str();
    }
    replay.options.resize(r.count(8, 64));
    for (auto& [name, value] : replay.options) {
        name = r.str();
        value = r.str();
    }
    // The minimum of 9 is a frame that repeats its predecessor. Raising it to the size of a full
    // frame would refuse valid recordings.
    replay.frames.resize(r.count(9, maxReplayFrames));
    for (std::size_t i = 0; i < replay.frames.size(); ++i) {
        auto& f = replay.frames[i];
        f.frameTime = r.f64();
        if (f.frameTime < 0.0 || f.frameTime > 1.0) Reader::fail("a frame time outside 0 to 1 second");
        std::uint8_t flags = r.u8();
        if (flags > allFrameFlags) Reader::fail("damaged frame flags");
        f.focus = flags & focusFlag;
        if (flags & displayFlag) {
            // Read as unsigned, so a negative size shows up as a huge one and fails the upper
            // bound before the cast to int.
            const std::uint32_t w = r.u32(), h = r.u32();
            if (w < 1 || h < 1 || w > maxDisplaySide || h > maxDisplaySide)
                Reader::fail("a screen of no size");
            f.displayWidth = static_cast<int>(w);
            f.displayHeight = static_cast<int>(h);
        } else if (i > 0) {
            f.displayWidth = replay.frames[i - 1].displayWidth;
            f.displayHeight = replay.frames[i - 1].displayHeight;
        }
        if (flags & actionsFlag) {
            f.actions = readActions(r);
            // The encoder sets this flag only for a list with entries, so an empty one here marks
            // a damaged file.
            if (f.actions.empty()) Reader::fail("a frame marked with actions that has none");
        }
        if (flags & sameInputFlag) {
            if (i == 0) Reader::fail("a first frame that repeats nothing");
            // The input is copied out in full, so playback can use any frame without looking back
            // through its predecessors. The first frame has none, hence the test above.
            f.input = replay.frames[i - 1].input;
        } else {
            f.input = readInput(r);
        }
    }
    replay.endActions = readActions(r);
    // One more than the frame limit, because a final check may follow the last frame. 12 is the
    // frame number (4) and the digest (8).
    replay.checks.resize(r.count(12, maxReplayFrames + 1));
    for (std::size_t i = 0; i < replay.checks.size(); ++i) {
        auto& c = replay.checks[i];
        c.frame = r.u32();
        c.digest = r.u64();
        // A check numbered frames.size() is valid: it describes the state after the last frame.
        // Numbers must rise strictly, since ReplayPlayer::check() only walks forward and would
        // pass over one out of order.
        if (c.frame > replay.frames.size() || (i > 0 && c.frame <= replay.checks[i - 1].frame))
            Reader::fail("state checks out of order");
    }
    if (!r.atEnd()) Reader::fail("bytes after its last check");
    return replay;
}

// decodeReplay() checks the layout but not the game's version, so a replay can be loaded and
// inspected without this test. The match is exact, with no notion of an older or newer version.
void checkReplayVersion(const Replay& replay, std::string_view gameVersion) {
    if (replay.gameVersion != gameVersion)
        throw ReplayError("this replay was recorded by Ridgeline " + replay.gameVersion +
                          " and plays back only there; this is Ridgeline " + std::string(gameVersion));
}

// File errors are rethrown as ReplayError, so callers have one type to catch for both the file and
// its contents.
void saveReplay(const std::filesystem::path& path, const Replay& replay) {
    try {
        writeFileAtomically(path, encodeReplay(replay));
    } catch (const FileError& e) {
        throw ReplayError(e.what());
    }
}

Replay loadReplay(const std::filesystem::path& path) {
    std::string bytes;
    try {
        bytes = readRegularFile(path, maxReplayBytes);
    } catch (const FileError& e) {
        throw ReplayError(e.what());
    }
    // A separate try from the read above: decoding errors do not know the file, so its path is put
    // in front here, while file errors pass on their own text.
    try {
        return decodeReplay(bytes);
    } catch (const ReplayError& e) {
        throw ReplayError(path.string() + ": " + e.what());
    }
}

std::vector<std::pair<std::string, Settings::Value>> settingsSnapshot(const Settings& settings) {
    std::vector<std::pair<std::string, Settings::Value>> all(settings.all().begin(), settings.all().end());
    // The settings come from a map without a dependable order; sorting by key gives equal profiles
    // equal lists.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

// Hashes the scene index, clock, objects and numeric settings. Recorder and player must feed the
// same fields in the same order, so a change here makes the checks of existing recordings fail.
std::uint64_t stateDigest(Engine& engine) {
    Digest d;
    d.value(static_cast<std::int32_t>(engine.scenes().currentIndex()));
    d.value(engine.clock().time());
    d.value(engine.clock().timeScale());
    if (Scene* scene = engine.scenes().current())
        for (const auto& o : scene->objects()) {
            d.text(o->name());
            d.value(static_cast<std::uint8_t>(o->activeInHierarchy()));
            const Vec3 p = o->worldPosition();
            d.value(p.x);
            d.value(p.y);
            d.value(p.z);
            const Quat q = o->worldRotation();
            d.value(q.w);
            d.value(q.x);
            d.value(q.y);
            d.value(q.z);
        }
    // The profile's map has no order of its own: its entries are summed, not chained.
    std::uint64_t profile = 0;
    // Each entry gets a digest of its own, and wrapping addition gives the same sum in whatever
    // order the map yields them. Text settings are skipped by the continue, so a difference in
    // them goes unnoticed.
    for (const auto& [key, value] : engine.settings().all()) {
        Digest e;
        e.text(key);
        if (auto* i = std::get_if<std::int32_t>(&value))
            e.value(*i);
        else if (auto* f = std::get_if<float>(&value))
            e.value(*f);
        else
            continue;
        profile += e.get();
    }
    d.value(profile);
    return d.get();
}

// The header supplies everything but the run itself, so frames, end actions and checks are
// cleared. Both callbacks capture this: the recorder must stay at its address, and the engine and
// event system must outlive it.
ReplayRecorder::ReplayRecorder(Engine& engine, Replay header, ui::EventSystem* ui)
    : engine_(engine), ui_(ui), replay_(std::move(header)) {
    replay_.frames.clear();
    replay_.endActions.clear();
    replay_.checks.clear();
    // Actions gather in pending_ until the next frame hook takes them, so they are stored with the
    // frame that follows them, which is where step() works them again.
    if (ui_) ui_->setActionObserver([this](const ui::ControlAction& a) { pending_.push_back(a); });
    engine_.input().setFrameHook([this](Input& input) {
        // The previous frame's focus is settled only once its input stage has run.
        if (!replay_.frames.empty()) replay_.frames.back().focus = engine_.hasFocus();
        // The same limit decodeReplay() puts on the frame count; beyond it no frames are added.
        if (replay_.frames.size() >= maxReplayFrames) return;
        const auto frame = static_cast<std::uint32_t>(replay_.frames.size());
        // Taken before this frame is stored, at the point where the player calls check(), so both
        // digest the same moment. Frame 0 is checked too, which exposes a differing start at once.
        if (frame % replayCheckEvery == 0) replay_.checks.push_back({frame, stateDigest(engine_)});
        const Display& display = engine_.display();
        // The unscaled delta is what step() later passes to engine_.frame(). The focus stored here
        // is provisional until the next hook or finish() corrects it.
        replay_.frames.push_back({engine_.clock().unscaledDeltaExact(), engine_.hasFocus(),
                                  display.nativeWidth(), display.nativeHeight(), input.pending(),
                                  std::move(pending_)});
        // A moved-from vector is valid but its contents are unspecified; clearing it makes sure no
        // action is recorded twice.
        pending_.clear();
    });
}

ReplayRecorder::~ReplayRecorder() {
    // After finish() the hooks are already released and may belong to someone else, a player for
    // instance, so they are left alone.
    if (!recording_) return;
    engine_.input().setFrameHook({});
    if (ui_) ui_->setActionObserver({});
}

// Releases the hooks, settles the last frame's focus and keeps actions no frame followed. Later
// calls skip all that and return the same recording again.
Replay ReplayRecorder::finish() {
    if (recording_) {
        engine_.input().setFrameHook({});
        if (ui_) ui_->setActionObserver({});
        if (!replay_.frames.empty()) replay_.frames.back().focus = engine_.hasFocus();
        replay_.endActions = std::move(pending_);
        pending_.clear();
        const auto end = static_cast<std::uint32_t>(replay_.frames.size());
        // The final check is numbered one past the last frame: after 3 frames, indexes 0 to 2, it
        // is 3. The test avoids a repeated number, which decodeReplay() refuses.
        if (replay_.checks.empty() || replay_.checks.back().frame != end)
            replay_.checks.push_back({end, stateDigest(engine_)});
        recording_ = false;
    }
    return replay_;
}

// Installs a hook that feeds one recorded frame each time the input runs it. It captures this and
// advances next_, so the player must not move and the engine must outlive it.
ReplayPlayer::ReplayPlayer(Engine& engine, Replay replay, ui::EventSystem* ui)
    : engine_(engine), ui_(ui), replay_(std::move(replay)) {
    engine_.input().setFrameHook([this](Input& input) {
        if (done()) {
            // Past the end nobody holds anything: the devices are not listened to.
            if (!armed_) input.replacePending({});
            armed_ = true;
            return;
        }
        check(next_);
        // next_ moves on here, inside engine_.frame(), and not in step(). During the last frame
        // done() therefore turns true before that call returns.
        const ReplayFrame& f = replay_.frames[next_++];
        input.replacePending(f.input);
        if (f.focus != engine_.hasFocus()) engine_.notifyFocus(f.focus);
        // Aim, layout and what the autoplay saw follow the screen: the recorded one, not
        // whatever window this plays in.
        Display& display = engine_.display();
        if (display.nativeWidth() != f.displayWidth || display.nativeHeight() != f.displayHeight)
            display.setNativeSize(f.displayWidth, f.displayHeight);
    });
}

ReplayPlayer::~ReplayPlayer() {
    engine_.input().setFrameHook({});
}

double ReplayPlayer::nextFrameTime() const {
    return done() ? 0.0 : replay_.frames[next_].frameTime;
}

// Works the frame's actions, then runs the frame, whose hook supplies the input and advances
// next_. Returns false only when there was nothing left to play; the step that plays the last
// frame still returns true.
bool ReplayPlayer::step() {
    if (done()) return false;
    const ReplayFrame& f = replay_.frames[next_];
    perform(f.actions, next_);
    const double dt = f.frameTime;
    engine_.frame(dt);
    played_ += dt;
    // The hook will not check again once the frames are used up, so the actions after the last
    // frame and the final digest are handled here, with next_ equal to the frame count.
    if (done()) {
        perform(replay_.endActions, next_);
        check(next_);
    }
    return true;
}

void ReplayPlayer::perform(const std::vector<ui::ControlAction>& actions, std::size_t beforeFrame) {
    for (const auto& a : actions) {
        // Fetched anew for each action, because an earlier one may have changed the current scene.
        Scene* scene = engine_.scenes().current();
        std::string why = "no scene is loaded";
        if (!ui_)
            why = "this player works no controls";
        else if (scene && ui_->perform(*scene, a, &why))
            continue;
        // A failed action is noted and the rest are still tried; playback does not stop.
        diverged(beforeFrame, "the recording worked " + a.handler + " here, which failed: " + why);
    }
}

void ReplayPlayer::check(std::size_t frame) {
    const auto& checks = replay_.checks;
    while (nextCheck_ < checks.size() && checks[nextCheck_].frame < frame) ++nextCheck_;
    // Most calls may find no check for their frame and return here; the loop above has already
    // dropped any that lie behind.
    if (nextCheck_ >= checks.size() || checks[nextCheck_].frame != frame) return;
    if (stateDigest(engine_) != checks[nextCheck_].digest)
        diverged(frame, "the game's state differs from the recording's");
    ++nextCheck_;
}

// Notes the first divergence without throwing, so playback runs on. The time counts finished
// frames only: at 0.02 s each, a mismatch found before frame 100 reads "2.00 s in".
void ReplayPlayer::diverged(std::size_t frame, const std::string& what) {
    if (!divergence_.empty()) return;  // the first place is the one worth looking at
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", played_);
    divergence_ = "the replay left the recorded run at frame " + std::to_string(frame) + " (" + seconds +
                  " s in): " + what;
}

}  // namespace engine::automation
