#pragma once
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"

namespace engine::automation {

// Runs an automation script against a live engine: each line either acts (input, UI,
// settings) or checks; `wait` and `frames` advance simulated time frame by frame.
// Lines that act apply at once, between two frames, as input arriving before the next
// frame's input stage would.
// What a script's leading comment block asks of the run before the game starts:
//   # args: OPTIONS            command-line options (for example --scene Battle)
//   # profile: KEY KIND VALUE  a settings value stored first (KIND int, float or string)
// Only the block before the first command counts, so a later comment never changes the run.
struct ScriptHeader {
    struct ProfileValue {
        int line = 0;
        std::string key, kind, value;
    };
    std::vector<std::string> args;
    std::vector<ProfileValue> profile;
};

class ScriptRunner {
public:
    // Runs one frame with the script's fixed frame time. Supplied by the host, so that a
    // windowed run draws every frame and a headless run does not.
    using FrameFn = std::function<void()>;
    // An extra command (autoplay, screenshot): returns an empty string on success or
    // the failure message.
    using Command = std::function<std::string(const std::vector<std::string>& args)>;

    // A script that waits longer than an hour, or runs more frames than that at 60 frames a
    // second, is a mistake: it would run for hours and prove nothing.
    static constexpr double maxWaitSeconds = 3600.0;
    static constexpr long long maxFrames = 216000;
    // Ten years either way covers every rule measured in hours or days; much more and the
    // clock's milliseconds no longer fit.
    static constexpr double maxClockAdvanceSeconds = 10.0 * 365.0 * 86400.0;

    ScriptRunner(Engine& engine, ui::EventSystem& ui, double frameTime, FrameFn frame, std::ostream& out);

    void registerCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

    // Returns true when every line ran and every expectation held. Stops at the first
    // failure, printing "NAME:LINE: message".
    bool run(std::istream& script, const std::string& scriptName);
    // Executes one line; returns an empty string on success, else the message.
    std::string execute(const std::string& line);

    // Reads the header; the message names the line of a malformed one.
    static ScriptHeader readHeader(std::istream& script, const std::string& scriptName, std::string* error);

    static std::vector<std::string> tokenize(const std::string& line, std::string* error = nullptr);

private:
    std::string advanceSeconds(double seconds);
    std::string advanceFrames(long frames);
    std::string click(const std::vector<std::string>& t);
    std::string slider(const std::vector<std::string>& t);
    std::string toggle(const std::vector<std::string>& t);
    std::string expect(const std::vector<std::string>& t);
    std::string set(const std::vector<std::string>& t);
    void dump();

    Scene* scene() const { return engine_.scenes().current(); }
    // "Type" or "Type#N" (N from 1); includes components on inactive objects.
    Component* findComponent(const std::string& selector, std::string* error) const;
    // Resolves "Type.field" or "Type.field[INDEX]" to the field's value.
    bool readField(const std::string& path, FieldValue& value, std::string* error) const;
    template <class T>
    std::vector<T*> controls(const std::string& handler) const;

    Engine& engine_;
    ui::EventSystem& ui_;
    double frameTime_;
    double carried_ = 0.0;
    FrameFn frame_;
    std::ostream& out_;
    std::map<std::string, Command> commands_;
};

}  // namespace engine::automation
