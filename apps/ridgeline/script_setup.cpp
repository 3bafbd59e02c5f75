/*
 * Merges a script's header with the command line, settles on a data directory and stores the
 * header's profile values there by calling the profile command. The caller's options are replaced
 * only after every step has worked, so an error leaves them as they were. The caller must keep
 * `scratch` alive for the whole run, because its destructor deletes the directory.
 */
#include "apps/ridgeline/script_setup.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "apps/ridgeline/profile_command.h"
#include "engine/automation/script_runner.h"

namespace fs = std::filesystem;

ScratchDataDirectory::~ScratchDataDirectory() {
    if (path_.empty()) return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

fs::path ScratchDataDirectory::make() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string name = (base / "ridgeline-script-XXXXXX").string();
    // mkdtemp makes the directory itself, so no other process can take the name first.
    if (!::mkdtemp(name.data())) return {};
    path_ = name;
    return path_;
}

std::optional<std::string> setUpScriptRun(const std::vector<std::string>& args, Options& o,
                                          ScratchDataDirectory& scratch) {
    if (!o.script) return std::nullopt;
    std::ifstream in(*o.script);
    // An unreadable script is reported by the session, which knows how to say so.
    if (!in) return std::nullopt;
    std::string error;
    const auto header = engine::automation::ScriptRunner::readHeader(in, *o.script, &error);
    if (!error.empty()) return error;
    for (const auto& a : header.args)
        if (a == "--script") return *o.script + ": a script's # args: line cannot name another script";

    std::vector<std::string> all = header.args;
    all.insert(all.end(), args.begin(), args.end());
    Options merged;
    if (auto e = parseOptions(all, merged)) return *o.script + ": " + *e;

    if (!merged.dataDir) {
        const fs::path dir = scratch.make();
        if (dir.empty()) return std::string("cannot make a data directory for the script");
        merged.dataDir = dir.string();
    }
    for (const auto& p : header.profile) {
        std::ostringstream out, err;
        // Going through the profile command gives header values the same kind and range checks as
        // values typed by hand.
        if (runProfileCommand({"--data-dir", *merged.dataDir, "set", p.key, p.kind, p.value}, out, err) !=
            0) {
            // The command ends its message with a newline, which is stripped so the text fits
            // after "script:line: ".
            std::string why = err.str();
            while (!why.empty() && why.back() == '\n') why.pop_back();
            return *o.script + ":" + std::to_string(p.line) + ": " + why;
        }
    }
    o = merged;
    return std::nullopt;
}
