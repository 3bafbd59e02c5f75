/*
 * Drives a running engine from a text script, one command per line, and stops at the first line
 * that fails. run hands each line to execute, which splits it into tokens and then either acts at
 * once (input, settings, wall clock, UI controls, expectations) or runs frames through the frame
 * callback. Between these methods an empty string means success and other text is the message to
 * print. Key, axis and pointer commands run no frame themselves, so a script follows them with
 * wait or frames. Expectations read live components through their describe method. readHeader
 * works apart from this and collects options from the script's leading comments without executing
 * anything.
 */
#include "engine/automation/script_runner.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/base/log.h"

namespace engine::automation {

namespace {

// Picks one field by exact name while a component describes itself. The component reports its
// fields one after another and is not stopped early, so the first match is kept and later fields
// of the same name are ignored. `result` has meaning only once `found` is true; that flag tells a
// missing field from one that holds a default value.
class FieldFinder : public Describer {
public:
    explicit FieldFinder(std::string name) : name_(std::move(name)) {}
    void value(std::string_view name, FieldValue v) override {
        if (!found && name == name_) {
            result = std::move(v);
            found = true;
        }
    }
    bool found = false;
    FieldValue result;

private:
    std::string name_;
};

// Writes each described field as name=value with a space in front, so the list can follow a colon
// directly. A component that describes nothing leaves the stream empty, which dump uses to skip
// it. The stream is held by reference and must outlive the lister.
class FieldLister : public Describer {
public:
    explicit FieldLister(std::ostream& out) : out_(out) {}
    void value(std::string_view name, FieldValue v) override {
        out_ << " " << name << "=" << formatFieldValue(v);
    }

private:
    std::ostream& out_;
};

// Accepts the text only if all of it is one finite number. stod stops quietly at the first
// character it can't use, so comparing `used` with the length is what refuses "1.5x"; it also
// parses "inf" and "nan", which isfinite refuses. Text with no number, or one out of range, makes
// it throw, and that becomes false. `out` may have been written even when the result is false.
bool parseDouble(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// A number that a float can hold: a cast of anything larger would be undefined.
bool parseFloat(const std::string& s, float& out) {
    // parseDouble has already refused trailing text, infinities and NaN, so only the size is left
    // to check. Unlike there, `out` is written only on success.
    double d;
    if (!parseDouble(s, d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

// The same whole-text rule for base ten integers: "12" gives 12, while "1.5" stops at the point
// with 1 of 3 characters used and is refused. A number too large for long long makes stoll throw
// and so also gives false.
bool parseLong(const std::string& s, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// `clock set ISO` and `clock advance SECONDS`: the wall clock, so that rules measured in
// hours are tested without waiting for them.
std::string clockLine(Engine& engine, const std::vector<std::string>& t) {
    const char* usage = "usage: clock set YYYY-MM-DDTHH:MM:SS[Z] | clock advance SECONDS";
    if (t.size() != 3) return usage;
    if (t[1] == "set") {
        auto when = Culture::parseIso(t[2]);
        if (!when) return "clock set needs a date and time such as 2026-12-23T10:00:00, not '" + t[2] + "'";
        engine.wallClock().set(*when);
        return "";
    }
    // A negative number moves the clock back. The fixed limit is checked first, but a shift within
    // it can still be refused by advance, so both results need their own message.
    if (t[1] == "advance") {
        double s;
        if (!parseDouble(t[2], s) || std::fabs(s) > ScriptRunner::maxClockAdvanceSeconds)
            return "clock advance needs a number of seconds from -" +
                   std::to_string(static_cast<long long>(ScriptRunner::maxClockAdvanceSeconds)) + " to " +
                   std::to_string(static_cast<long long>(ScriptRunner::maxClockAdvanceSeconds)) + ", not '" +
                   t[2] + "'";
        if (!engine.wallClock().advance(s))
            return "clock advance " + t[2] + " would move the clock out of range";
        return "";
    }
    return usage;
}

// The tolerance scales with `b`, the value the script expects, but never drops below 1e-5: for
// 1000 it is 0.01, for 0.1 it is still 0.00001. This lets a stored float match its decimal text,
// since 0.1 held as a float widens to about 0.1000000015.
bool nearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-5 * std::max(1.0, std::fabs(b));
}

// Rebuilds a value that was split into several tokens, with one space between them. Runs of spaces
// outside quotes therefore shrink to one, while a quoted token keeps its own spacing. Starting at
// or past the end gives an empty string.
std::string joinFrom(const std::vector<std::string>& t, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < t.size(); ++i) s += (i > from ? " " : "") + t[i];
    return s;
}

// Compares a described value with the script's expected text.
std::string compare(const FieldValue& actual, const std::string& expected) {
    auto got = formatFieldValue(actual);
    auto fail = [&] { return "expected " + expected + ", got " + got; };
    // Whole numbers and doubles both go through nearlyEqual, so an integer field may be expected
    // as "3" or "3.0". Expected text that isn't a number gets its own message, which separates a
    // mistake in the script from a wrong value in the game.
    if (auto* i = std::get_if<long long>(&actual)) {
        double e;
        if (!parseDouble(expected, e)) return "expected value '" + expected + "' is not a number";
        return nearlyEqual(static_cast<double>(*i), e) ? "" : fail();
    }
    if (auto* d = std::get_if<double>(&actual)) {
        double e;
        if (!parseDouble(expected, e)) return "expected value '" + expected + "' is not a number";
        return nearlyEqual(*d, e) ? "" : fail();
    }
    if (auto* b = std::get_if<bool>(&actual)) {
        if (expected != "true" && expected != "false")
            return "expected value '" + expected + "' is not true or false";
        return *b == (expected == "true") ? "" : fail();
    }
    if (auto* s = std::get_if<std::string>(&actual)) return *s == expected ? "" : fail();
    // References are compared by object name, so two objects with the same name both match. The
    // word null is taken first and matches only a reference that yields no object.
    if (auto* r = std::get_if<ObjectRef>(&actual)) {
        Object* o = r->get();
        if (expected == "null") return o ? fail() : "";
        return o && o->name() == expected ? "" : fail();
    }
    // Remaining kinds, such as a list of references, must equal their formatted text exactly.
    return got == expected ? "" : fail();
}

}  // namespace

// `frame` is what actually advances the game; `frameTime` is used here just to turn seconds into a
// number of calls. The two must agree, or a wait will cover a different stretch of game time than
// the script asks for. frameTime must be above zero because it is a divisor.
ScriptRunner::ScriptRunner(Engine& engine, ui::EventSystem& ui, double frameTime, FrameFn frame,
                           std::ostream& out)
    : engine_(engine), ui_(ui), frameTime_(frameTime), frame_(std::move(frame)), out_(out) {}

// Scans the leading blank and comment lines for the two prefixes, which must match exactly, with
// one space after the '#'. Several args lines add up in order, and each profile line keeps its
// line number beside its three tokens. The value kind is not checked here. On failure the header
// returned is empty, so nothing gathered before the bad line is kept; on success `error` is
// cleared. Passing a null `error` is allowed but hides the difference.
ScriptHeader ScriptRunner::readHeader(std::istream& script, const std::string& scriptName,
                                      std::string* error) {
    ScriptHeader header;
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = scriptName + ":" + std::to_string(number) + ": " + why;
        return ScriptHeader{};
    };
    while (std::getline(script, line)) {
        ++number;
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        // The first line of real script ends the header. It has already been taken from the stream
        // by then, so a caller that passes the same stream on to run has to rewind it first.
        if (line[first] != '#') break;
        const std::string_view body = std::string_view(line).substr(first);
        for (const char* prefix : {"# args:", "# profile:"}) {
            if (body.rfind(prefix, 0) != 0) continue;
            std::string tokenError;
            // The tokenizer stops at '#', so it reads what follows the prefix alone.
            auto t = tokenize(std::string(body.substr(std::string_view(prefix).size())), &tokenError);
            if (!tokenError.empty()) return fail(tokenError);
            // Index 2 is the first letter after "# ", 'a' for args and 'p' for profile. Another
            // prefix starting with 'a' would need a different test.
            if (prefix[2] == 'a') {
                header.args.insert(header.args.end(), t.begin(), t.end());
            } else {
                // Exactly key, kind and value: a text value containing spaces has to be quoted to
                // stay one token.
                if (t.size() != 3) return fail("usage: # profile: KEY int|float|string VALUE");
                header.profile.push_back({number, t[0], t[1], t[2]});
            }
        }
    }
    if (error) error->clear();
    return header;
}

// Splits on spaces, tabs and carriage returns, the last so that scripts with Windows line ends
// work. `error` is written only on failure, so callers pass an empty string and test it
// afterwards. Quoted text may be empty and still counts as a token, which is how a script states
// an empty value.
std::vector<std::string> ScriptRunner::tokenize(const std::string& line, std::string* error) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string s;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash takes the next character as it stands, so \" gives a quote and \n
                // gives the letter n, not a line break. A backslash at the very end of the line
                // has nothing to escape and is kept.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    s += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    s += line[i++];
                }
            }
            if (!closed && error) *error = "unterminated quoted text";
            tokens.push_back(s);
        } else {
            // A bare token runs to the next blank, so '#' begins a comment only at the start of a
            // token. Selectors such as Door#2.open rely on this. A quote inside a bare token is
            // likewise an ordinary character.
            std::size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            tokens.push_back(line.substr(start, i - start));
        }
    }
    return tokens;
}

// Stops at the first failing line and prints the message, then the line itself, both with the
// script's name and line number. Returns true only if no line failed and no error was logged
// meanwhile.
bool ScriptRunner::run(std::istream& script, const std::string& scriptName) {
    std::string line;
    int number = 0;
    // The count may already be above zero when the script starts, so only the increase matters: 4
    // before and 5 after is one error and fails the run.
    const int errorsBefore = log().errorCount();
    while (std::getline(script, line)) {
        ++number;
        std::string message = execute(line);
        if (!message.empty()) {
            out_ << scriptName << ":" << number << ": " << message << "\n";
            out_ << scriptName << ":" << number << ":   " << line << "\n";
            return false;
        }
        // A quit ends the script early without counting as a failure; the lines after it are not
        // executed, and the logged errors are still checked below.
        if (engine_.platform().quitRequested()) break;
    }
    // A script passes only if nothing went wrong along the way, such as a handler throwing.
    int errors = log().errorCount() - errorsBefore;
    if (errors > 0) {
        out_ << scriptName << ": " << errors << " error(s) were logged during the run\n";
        return false;
    }
    return true;
}

// Runs one line and returns an empty string or the reason it failed. Blank and comment-only lines
// have no tokens and succeed. Each command checks its token count before reading `t` further, so a
// new command must do the same before it indexes.
std::string ScriptRunner::execute(const std::string& line) {
    std::string tokenError;
    auto t = tokenize(line, &tokenError);
    if (!tokenError.empty()) return tokenError;
    if (t.empty()) return "";
    const std::string& cmd = t[0];
    auto need = [&](std::size_t n, const char* usage) -> std::string {
        return t.size() == n ? "" : std::string("usage: ") + usage;
    };

    if (cmd == "wait") {
        if (auto u = need(2, "wait SECONDS"); !u.empty()) return u;
        double s;
        if (!parseDouble(t[1], s) || s < 0 || s > maxWaitSeconds)
            return "wait needs 0 to " + std::to_string(static_cast<int>(maxWaitSeconds)) + " seconds, not '" +
                   t[1] + "'";
        return advanceSeconds(s);
    }
    if (cmd == "frames") {
        if (auto u = need(2, "frames N"); !u.empty()) return u;
        long long n;
        if (!parseLong(t[1], n) || n < 0 || n > maxFrames)
            return "frames needs a whole number from 0 to " + std::to_string(maxFrames) + ", not '" + t[1] +
                   "'";
        return advanceFrames(static_cast<long>(n));
    }
    if (cmd == "click") return click(t);
    if (cmd == "slider") return slider(t);
    if (cmd == "toggle") return toggle(t);
    if (cmd == "key") {
        if (auto u = need(3, "key NAME down|up|tap"); !u.empty()) return u;
        if (t[2] == "down")
            engine_.input().setButton(t[1], true);
        else if (t[2] == "up")
            engine_.input().setButton(t[1], false);
        else if (t[2] == "tap")
            engine_.input().tapButton(t[1]);
        else
            return "key state must be down, up or tap, not '" + t[2] + "'";
        return "";
    }
    if (cmd == "axis") {
        if (auto u = need(3, "axis NAME VALUE"); !u.empty()) return u;
        float v;
        if (!parseFloat(t[2], v)) return "axis value must be a number, not '" + t[2] + "'";
        engine_.input().setAxis(t[1], v);
        return "";
    }
    if (cmd == "pointer") {
        if (t.size() != 3 && t.size() != 4) return "usage: pointer X Y [down|up|tap]";
        float x, y;
        if (!parseFloat(t[1], x) || !parseFloat(t[2], y)) return "pointer needs two numbers 0..1";
        // The position is set before the button state, so a press is made at the new place rather
        // than the old one.
        engine_.input().setPointer({x, y});
        if (t.size() > 3) {
            // The primary pointer button or finger, as a scene reads it (pressed, released).
            if (t[3] == "down") {
                engine_.input().setPointerHeld(true);
            } else if (t[3] == "up") {
                engine_.input().setPointerHeld(false);
            } else if (t[3] == "tap") {
                // No frame runs between these two calls, so press and release are both in place
                // before the next frame begins.
                engine_.input().setPointerHeld(true);
                engine_.input().setPointerHeld(false);
            } else {
                return "pointer state must be down, up or tap, not '" + t[3] + "'";
            }
        }
        return "";
    }
    if (cmd == "focus") {
        if (auto u = need(2, "focus lost|gained"); !u.empty()) return u;
        if (t[1] != "lost" && t[1] != "gained") return "focus must be lost or gained, not '" + t[1] + "'";
        engine_.notifyFocus(t[1] == "gained");
        return "";
    }
    if (cmd == "set") return set(t);
    if (cmd == "clock") return clockLine(engine_, t);
    if (cmd == "expect") return expect(t);
    if (cmd == "dump") {
        dump();
        return "";
    }
    // Registered commands come after the built-in ones, so one registered as "wait" would not be
    // reached. They receive the arguments without the command name, and their returned text is the
    // result. An exception derived from std::exception becomes an ordinary failure message with a
    // line number instead of ending the run.
    if (auto it = commands_.find(cmd); it != commands_.end()) {
        try {
            return it->second(std::vector<std::string>(t.begin() + 1, t.end()));
        } catch (const std::exception& e) {
            return cmd + " failed: " + e.what();
        }
    }
    // Reached only when nobody has registered these two names; a registered command has already
    // been run above.
    if (cmd == "autoplay" || cmd == "screenshot") return cmd + " is not available in this build";
    return "unknown command '" + cmd + "'";
}

// Turns seconds into whole frames and carries the remainder into the next wait, so many short
// waits don't drift. With a frame time of 0.02, "wait 0.05" runs 2 frames and carries 0.01; a
// second one then has 0.06 to spend and runs 3.
std::string ScriptRunner::advanceSeconds(double seconds) {
    double total = seconds + carried_;
    // The small addition keeps a quotient that rounding left just under a whole number, such as
    // 2.9999999999999996, from losing a frame. The carried time can then come out very slightly
    // negative, which the next wait absorbs.
    long n = static_cast<long>(std::floor(total / frameTime_ + 1e-9));
    carried_ = total - static_cast<double>(n) * frameTime_;
    return advanceFrames(n);
}

// A quit request is checked after each frame, so a long wait ends promptly. This still returns
// success; run makes the same check and stops the script.
std::string ScriptRunner::advanceFrames(long frames) {
    for (long i = 0; i < frames; ++i) {
        frame_();
        if (engine_.platform().quitRequested()) break;
    }
    return "";
}

// Narrows the controls bound to a handler to those of type T, keeping their order. Without a scene
// the list is empty, and the callers rely on that: they dereference scene() only after finding the
// list not empty.
template <class T>
std::vector<T*> ScriptRunner::controls(const std::string& handler) const {
    std::vector<T*> out;
    if (!scene()) return out;
    for (auto* c : ui_.controlsFor(*scene(), handler))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

// K counts from 1 among the controls bound to the same handler: "click Shop.Buy 2" takes list[1].
// It defaults to the first. K is checked to be at least 1 before the cast to an unsigned type,
// where a negative number would turn into a huge one.
std::string ScriptRunner::click(const std::vector<std::string>& t) {
    if (t.size() != 2 && t.size() != 3) return "usage: click Component.Handler [K]";
    long long k = 1;
    if (t.size() == 3 && (!parseLong(t[2], k) || k < 1))
        return "K must be a whole number from 1, not '" + t[2] + "'";
    auto list = controls<ui::Control>(t[1]);
    if (list.empty()) return "no visible control is bound to " + t[1];
    if (static_cast<std::size_t>(k) > list.size())
        return "only " + std::to_string(list.size()) + " visible control(s) are bound to " + t[1];
    std::string why;
    if (!ui_.click(*scene(), *list[static_cast<std::size_t>(k - 1)], &why))
        return "cannot click " + t[1] + ": " + why;
    return "";
}

// There is no K here: with several sliders bound to one handler, the first is used.
std::string ScriptRunner::slider(const std::vector<std::string>& t) {
    if (t.size() != 3) return "usage: slider Component.Handler VALUE";
    float v;
    if (!parseFloat(t[2], v)) return "slider value must be a number, not '" + t[2] + "'";
    auto list = controls<ui::Slider>(t[1]);
    if (list.empty()) return "no visible slider is bound to " + t[1];
    if (!ui_.setSlider(*scene(), *list.front(), v))
        return "the slider bound to " + t[1] + " is not interactable";
    return "";
}

// The script names the wanted state instead of flipping the toggle, so the line reads the same
// whatever state came before.
std::string ScriptRunner::toggle(const std::vector<std::string>& t) {
    if (t.size() != 3 || (t[2] != "on" && t[2] != "off")) return "usage: toggle Component.Handler on|off";
    auto list = controls<ui::Toggle>(t[1]);
    if (list.empty()) return "no visible toggle is bound to " + t[1];
    if (!ui_.setToggle(*scene(), *list.front(), t[2] == "on"))
        return "the toggle bound to " + t[1] + " is not interactable";
    return "";
}

// Writes straight into the engine's settings. The kind must be given because the store keeps int,
// float and string apart. Only a string may span several tokens, which are joined by single
// spaces; for numbers an extra token is an error.
std::string ScriptRunner::set(const std::vector<std::string>& t) {
    if (t.size() < 4) return "usage: set KEY int|float|string VALUE";
    auto& s = engine_.settings();
    if (t[2] == "int") {
        long long v;
        // The value is parsed wider than it is stored, so 2147483648 is refused here instead of
        // being changed by the cast below.
        if (t.size() != 4 || !parseLong(t[3], v) || v < INT32_MIN || v > INT32_MAX)
            return "'" + t[3] + "' is not a 32-bit integer";
        s.setInt(t[1], static_cast<std::int32_t>(v));
    } else if (t[2] == "float") {
        float v;
        if (t.size() != 4 || !parseFloat(t[3], v)) return "'" + t[3] + "' is not a 32-bit float";
        s.setFloat(t[1], v);
    } else if (t[2] == "string") {
        s.setString(t[1], joinFrom(t, 3));
    } else {
        return "value kind must be int, float or string, not '" + t[2] + "'";
    }
    return "";
}

// Resolves "Type" or "Type#N" to the Nth component of that type, counting from 1 through the
// scene's objects in order. `error` must not be null, since it is written without a check. The
// pointer returned is borrowed; the object keeps the component.
Component* ScriptRunner::findComponent(const std::string& selector, std::string* error) const {
    if (!scene()) {
        *error = "no scene is loaded";
        return nullptr;
    }
    std::string type = selector;
    long long nth = 1;
    if (auto hash = selector.find('#'); hash != std::string::npos) {
        type = selector.substr(0, hash);
        if (!parseLong(selector.substr(hash + 1), nth) || nth < 1) {
            *error = "bad instance number in '" + selector + "'";
            return nullptr;
        }
    }
    // Counts only components that are not destroyed and have the right type, as the earlier
    // conditions guard the increment. After a failed search it tells "none at all" from "fewer
    // than N".
    long long seen = 0;
    for (auto& o : scene()->objects())
        for (auto& c : o->components())
            if (!c->isDestroyed() && c->typeName() == type && ++seen == nth) return c.get();
    *error = seen == 0 ? "no component " + type + " in scene " + std::to_string(scene()->buildIndex())
                       : "only " + std::to_string(seen) + " " + type + " component(s) in the scene";
    return nullptr;
}

// Reads "Type#N.field[INDEX]", where #N and [INDEX] are optional. For "Panel#2.slots[0]" the first
// dot separates "Panel#2", which findComponent resolves, from "slots[0]", which is cut into the
// field name and index 0. The closing bracket must be the last character. `error` must not be
// null, and `value` should be used only when the result is true.
bool ScriptRunner::readField(const std::string& path, FieldValue& value, std::string* error) const {
    auto dot = path.find('.');
    if (dot == std::string::npos) {
        *error = "expected Component.field, got '" + path + "'";
        return false;
    }
    std::string fieldName = path.substr(dot + 1);
    // Stays -1 when the path has no brackets; a written index can't be negative, so the two cases
    // don't mix.
    long long index = -1;
    if (auto open = fieldName.find('['); open != std::string::npos) {
        auto close = fieldName.find(']', open);
        if (close == std::string::npos || close != fieldName.size() - 1 ||
            !parseLong(fieldName.substr(open + 1, close - open - 1), index) || index < 0) {
            *error = "bad index in '" + path + "'";
            return false;
        }
        fieldName = fieldName.substr(0, open);
    }
    Component* c = findComponent(path.substr(0, dot), error);
    if (!c) return false;
    FieldFinder finder(fieldName);
    c->describe(finder);
    if (!finder.found) {
        *error = c->typeName() + " has no described field '" + fieldName + "'";
        return false;
    }
    value = finder.result;
    // Only a list of references can be indexed. The chosen element replaces the whole list in
    // `value`, so callers handle it like a plain reference field.
    if (index >= 0) {
        auto* list = std::get_if<std::vector<ObjectRef>>(&value);
        if (!list) {
            *error = path + " is not a list";
            return false;
        }
        if (static_cast<std::size_t>(index) >= list->size()) {
            *error = path + " is out of range: the list has " + std::to_string(list->size()) + " entries";
            return false;
        }
        ObjectRef element = (*list)[static_cast<std::size_t>(index)];  // copy: the list lives in `value`
        value = element;
    }
    return true;
}

// Checks one fact about the current state and changes nothing. It neither waits nor retries, so
// the script must have run enough frames beforehand.
std::string ScriptRunner::expect(const std::vector<std::string>& t) {
    if (t.size() < 2) return "usage: expect setting|active|text|field|scene|timescale ...";
    const std::string& what = t[1];
    if (what == "scene") {
        if (t.size() != 3) return "usage: expect scene INDEX";
        long long i;
        if (!parseLong(t[2], i)) return "scene index must be a whole number";
        int now = engine_.scenes().currentIndex();
        return now == i ? "" : "expected scene " + t[2] + ", got " + std::to_string(now);
    }
    if (what == "timescale") {
        if (t.size() != 3) return "usage: expect timescale VALUE";
        double v;
        if (!parseDouble(t[2], v)) return "time scale must be a number";
        float now = engine_.clock().timeScale();
        return nearlyEqual(now, v) ? ""
                                   : "expected time scale " + t[2] + ", got " +
                                         formatFieldValue(FieldValue{static_cast<double>(now)});
    }
    if (what == "setting") {
        if (t.size() < 4) return "usage: expect setting KEY VALUE";
        auto& s = engine_.settings();
        const std::string& key = t[2];
        std::string expected = joinFrom(t, 3);
        // The word missing is reserved here: it asks that the key be absent, and a stored value is
        // not compared with it.
        if (expected == "missing") return s.hasKey(key) ? "expected " + key + " to be unset" : "";
        auto it = s.all().find(key);
        if (it == s.all().end()) {
            // A key never written reads as 0, 0.0 or "".
            double e;
            if (expected.empty() || (parseDouble(expected, e) && e == 0.0)) return "";
            return "expected setting " + key + " = " + expected + ", but it is not set";
        }
        // compare knows whole numbers as long long and decimals as double, so the stored 32-bit
        // kinds are widened first. Both conversions keep the value exactly.
        FieldValue actual;
        if (auto* i = std::get_if<std::int32_t>(&it->second))
            actual = static_cast<long long>(*i);
        else if (auto* f = std::get_if<float>(&it->second))
            actual = static_cast<double>(*f);
        else
            actual = std::get<std::string>(it->second);
        auto m = compare(actual, expected);
        return m.empty() ? "" : "setting " + key + ": " + m;
    }
    if (what == "active" || what == "text" || what == "field") {
        if (t.size() < 4) return "usage: expect " + what + " Component.field VALUE";
        FieldValue value;
        std::string error;
        if (!readField(t[2], value, &error)) return error;
        std::string expected = joinFrom(t, 3);
        if (what == "field") {
            auto m = compare(value, expected);
            return m.empty() ? "" : t[2] + ": " + m;
        }
        if (what == "active") {
            if (expected != "true" && expected != "false")
                return "usage: expect active Component.field[INDEX] true|false";
            auto* ref = std::get_if<ObjectRef>(&value);
            if (!ref) return t[2] + " does not refer to an object";
            Object* o = ref->get();
            // A reference to nothing is a failure even when false is expected, so a destroyed
            // object can't pass for an inactive one.
            if (!o) return t[2] + " refers to nothing (destroyed or never set)";
            bool active = o->activeInHierarchy();
            return active == (expected == "true")
                       ? ""
                       : t[2] + " ('" + o->name() + "') is " + (active ? "active" : "inactive");
        }
        // text: a string field, or an object carrying a Text.
        std::string actual;
        if (auto* s = std::get_if<std::string>(&value)) {
            actual = *s;
        } else if (auto* ref = std::get_if<ObjectRef>(&value)) {
            Object* o = ref->get();
            auto* text = o ? o->getComponentInChildren<ui::Text>(true) : nullptr;
            if (!text) return t[2] + " has no text";
            actual = text->text;
        } else {
            return t[2] + " is not a text";
        }
        return actual == expected ? "" : t[2] + ": expected \"" + expected + "\", got \"" + actual + "\"";
    }
    return "unknown expectation '" + what + "'";
}

// Prints the scene, then the UI, then the other components' fields, to help in writing
// expectations: the handler names and field names shown are the ones click and expect take.
void ScriptRunner::dump() {
    Scene* s = scene();
    if (!s) {
        out_ << "dump: no scene\n";
        return;
    }
    out_ << "scene " << s->buildIndex() << " '" << s->name() << "' frame " << engine_.clock().frameCount()
         << " timescale " << engine_.clock().timeScale() << "\n";
    const int w = engine_.display().nativeWidth(), h = engine_.display().nativeHeight();
    for (auto& node : ui::collectUi(*s, w, h)) {
        auto* control = node.object->getComponent<ui::Control>();
        auto* text = node.object->getComponent<ui::Text>();
        // Nodes that are neither a control nor carry visible wording, such as plain containers,
        // would only clutter the list.
        if (!control && !(text && !text->text.empty())) continue;
        out_ << "  " << node.object->name();
        if (control) out_ << " [" << (control->handler.empty() ? "control" : control->handler) << "]";
        if (text && !text->text.empty()) out_ << " \"" << text->text << "\"";
        out_ << " at " << static_cast<int>(node.rect.x) << "," << static_cast<int>(node.rect.y) << " "
             << static_cast<int>(node.rect.w) << "x" << static_cast<int>(node.rect.h) << "\n";
    }
    for (auto& o : s->objects())
        for (auto& c : o->components()) {
            // The fields go into a stream of their own first, because whether a component
            // describes anything is known only after describe returns.
            std::ostringstream fields;
            FieldLister lister(fields);
            c->describe(lister);
            if (!fields.str().empty() && !dynamic_cast<ui::Control*>(c.get()) &&
                !dynamic_cast<ui::Text*>(c.get()) && !dynamic_cast<ui::Image*>(c.get()))
                out_ << "  " << c->typeName() << " on '" << o->name() << "':" << fields.str() << "\n";
        }
}

}  // namespace engine::automation
