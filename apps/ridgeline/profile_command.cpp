/*
 * Carries out one list, get, set or delete request on the settings store of a data directory, the
 * default one unless `--data-dir` comes first. The store is opened before the verb is looked at,
 * so a store that fails to open gives status 1 even for a malformed request. Reads print to `out`
 * and stop there; `set` and `delete` change the open store and then take their status from the
 * `save` lambda. Status 2 means the request itself was wrong, 1 that the store failed or the key
 * was absent.
 */
#include "apps/ridgeline/profile_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "build_config.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings.h"

namespace {
std::string kindOf(const engine::Settings::Value& v) {
    if (std::holds_alternative<std::int32_t>(v)) return "int";
    if (std::holds_alternative<float>(v)) return "float";
    return "string";
}

// The value as a shell script would want it: no kind, no quotes.
std::string plain(const engine::Settings::Value& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        char buf[48];
        // Nine significant digits are enough to read any float back to the same bits, so 0.1f
        // prints as 0.100000001 and can be given to `set` unchanged.
        std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));
        return buf;
    }
    return std::get<std::string>(v);
}

std::string show(const engine::Settings::Value& v) {
    if (std::holds_alternative<std::string>(v)) return "string \"" + plain(v) + "\"";
    return kindOf(v) + " " + plain(v);
}
}  // namespace

int runProfileCommand(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    std::filesystem::path dir = engine::Platform::defaultDataDirectory(build_config::appId);
    // Recognised only as the first argument and with a value after it. A lone `--data-dir` stays
    // in `args`, matches no verb and ends in the usage text.
    if (args.size() >= 2 && args[0] == "--data-dir") {
        dir = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    auto usage = [&] {
        err << "usage: ridgeline profile [--data-dir DIR] list|get KEY|set KEY int|float|string VALUE|delete "
               "KEY\n";
        return 2;
    };
    if (args.empty()) return usage();
    try {
        engine::Settings settings(dir);
        if (!settings.openError().empty()) {
            err << "ridgeline: " << settings.openError() << "\n";
            return 1;
        }
        auto save = [&] {
            if (settings.flush(true)) return 0;
            err << "ridgeline: cannot save the profile in " << engine::Settings::fileIn(dir).string() << "\n";
            return 1;
        };
        const std::string& verb = args[0];
        if (verb == "list" && args.size() == 1) {
            // Sorted here so the listing has one fixed order whatever order the store keeps.
            std::vector<std::string> keys;
            for (auto& [k, v] : settings.all()) keys.push_back(k);
            std::sort(keys.begin(), keys.end());
            for (auto& k : keys) out << k << " = " << show(settings.all().at(k)) << "\n";
            return 0;
        }
        if (verb == "get" && args.size() == 2) {
            auto it = settings.all().find(args[1]);
            // Like `git config --get`: the value alone, and status 1 with no output for a key
            // that is not stored.
            if (it == settings.all().end()) return 1;
            out << plain(it->second) << "\n";
            return 0;
        }
        // The key is not looked up first, so the status tells only whether the save worked.
        if (verb == "delete" && args.size() == 2) {
            settings.deleteKey(args[1]);
            return save();
        }
        if (verb == "set" && args.size() == 4) {
            const std::string &key = args[1], &kind = args[2], &value = args[3];
            try {
                // `used` catches trailing text: "12x" parses as 12 with used = 2, but the value
                // has 3 characters, so it is refused.
                std::size_t used = 0;
                if (kind == "int") {
                    long long v = std::stoll(value, &used);
                    if (used != value.size() || v < std::numeric_limits<std::int32_t>::min() ||
                        v > std::numeric_limits<std::int32_t>::max())
                        throw std::invalid_argument("range");
                    settings.setInt(key, static_cast<std::int32_t>(v));
                } else if (kind == "float") {
                    float v = std::stof(value, &used);
                    // std::stof accepts "nan" and "inf", so finiteness needs its own test.
                    if (used != value.size() || !std::isfinite(v)) throw std::invalid_argument("float");
                    settings.setFloat(key, v);
                } else if (kind == "string") {
                    settings.setString(key, value);
                } else {
                    // Returns before `save`, so an unknown kind stores nothing.
                    return usage();
                }
            } catch (const std::logic_error&) {
                err << "'" << value << "' is not a valid " << kind << "\n";
                return 2;
            }
            return save();
        }
        return usage();
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
}
