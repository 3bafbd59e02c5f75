#pragma once
// The player's culture for dates and times (ICU underneath). Time stamps the game keeps are
// written in the culture's general format, short date, a space, long time ("12/23/2026
// 10:00:00 AM" in en_US, "23.12.2026 10:00:00" in de_DE), and read back with the same
// culture; a stamp written in another culture may not read back.
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/wall_clock.h"

namespace engine {

class Culture {
public:
    // en_US.
    Culture();
    // An ICU locale name ("de_DE", "ja_JP", "ar_EG"); check it with isKnown first: an
    // unknown name gets ICU's root formats.
    explicit Culture(const std::string& name);

    // The culture the environment asks for: LC_ALL, else LC_TIME, else LANG ("de_DE.UTF-8"
    // reads as de_DE); "C", "POSIX", unset or unknown give en_US.
    static Culture fromEnvironment();
    // The locale name within an environment value, or nothing for "C", "POSIX" or "".
    static std::optional<std::string> localeFromEnvironmentValue(const std::string& value);
    // Whether ICU has formats of its own for this locale (its language at least).
    static bool isKnown(const std::string& name);

    const std::string& name() const;
    // The pattern behind formatGeneral, in ICU's notation.
    std::string generalPattern() const;

    // In the local time zone, to the second.
    std::string formatGeneral(WallTime t) const;
    // Nothing unless the whole text is a general date and time of this culture.
    std::optional<WallTime> parseGeneral(const std::string& text) const;

    // "2026-12-23T10:00:00" in the local time zone, or with a trailing "Z" in UTC.
    static std::optional<WallTime> parseIso(const std::string& text);

private:
    struct Formats;
    struct FromEnvironment {};
    Culture(std::string name, FromEnvironment);
    const Formats& formats() const;

    // Built on first use: ICU's locale data costs milliseconds and megabytes at start, and
    // a battle never writes a date. Copies made before then build their own.
    mutable std::string name_;
    mutable bool nameChecked_ = true;
    mutable std::shared_ptr<const Formats> formats_;
};

}  // namespace engine
