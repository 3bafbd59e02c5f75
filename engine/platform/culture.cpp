/*
 * Writes and reads time stamps through ICU, with a pattern joined from a locale's short date and
 * medium time. Formatting and parsing go through formats(), which builds the pattern and its
 * formatter on first use and keeps them; formats() in turn asks name(), which settles a name taken
 * from the environment. The same space replacement runs over the pattern and over text to be read,
 * so the two agree. parseIso stands apart, with a fixed pattern and no culture.
 */
#include "engine/platform/culture.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

std::string toUtf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Empty when the format isn't a SimpleDateFormat, since only that class can give its pattern;
// formats() then puts a fixed pattern in its place.
std::string patternOf(const icu::DateFormat* f) {
    const auto* simple = dynamic_cast<const icu::SimpleDateFormat*>(f);
    if (!simple) return {};
    icu::UnicodeString p;
    simple->toPattern(p);
    return toUtf8(p);
}

// ICU's short dates keep two-digit years in some cultures ("M/d/yy") and minimal ones in
// others ("y/MM/dd", which writes the year 26 as "26"); the general format
// shows the whole year, which also reads back without guessing the century.
std::string widenYear(const std::string& pattern) {
    std::string out;
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        // Text between quotes is literal, so a y there must stay as it is. A doubled quote, ICU's
        // escape for one quote character, flips the flag twice and leaves it unchanged.
        if (c == '\'') quoted = !quoted;
        if (!quoted && c == 'y') {
            std::size_t n = 0;
            while (i + n < pattern.size() && pattern[i + n] == 'y') ++n;
            // "M/d/yy" becomes "M/d/yyyy" and "y/MM/dd" becomes "yyyy/MM/dd"; a run of four or
            // more is kept at its length.
            out += n < 4 ? "yyyy" : pattern.substr(i, n);
            i += n;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Newer ICU data puts a narrow no-break space before "AM"/"PM"; stamps keep the plain space
// that most devices write, and read either.
std::string plainSpaces(const std::string& s) {
    // Copied character by character: replacing in place shrinks the string under GCC's
    // bounds analysis, which then warns about every later copy.
    constexpr std::string_view wides[] = {"\u202F", "\u00A0"};
    std::string out;
    out.reserve(s.size());
    for (std::size_t at = 0; at < s.size();) {
        bool wide = false;
        for (std::string_view w : wides) {
            // The wide spaces take three and two bytes in UTF-8, so whole sequences are compared;
            // near the end substr gives a shorter piece, which can't match.
            if (std::string_view(s).substr(at, w.size()) == w) {
                out.push_back(' ');
                at += w.size();
                wide = true;
                break;
            }
        }
        if (!wide) out.push_back(s[at++]);
    }
    return out;
}

}  // namespace

// The pattern is kept beside the formatter made from it, so both must change together, as the
// fallback in formats() does.
struct Culture::Formats {
    std::string pattern;
    std::unique_ptr<icu::SimpleDateFormat> general;
};

Culture::Culture() : Culture("en_US") {}

Culture::Culture(const std::string& name) : name_(name) {}

// Clears nameChecked_ so that name() tests the name later; the public constructor leaves it true
// and takes its name as given.
Culture::Culture(std::string name, FromEnvironment) : name_(std::move(name)), nameChecked_(false) {}

const std::string& Culture::name() const {
    // Whether ICU knows the environment's culture is asked only once something needs it.
    if (!nameChecked_) {
        nameChecked_ = true;
        if (!isKnown(name_)) name_ = "en_US";
    }
    return name_;
}

const Culture::Formats& Culture::formats() const {
    if (formats_) return *formats_;
    auto formats = std::make_shared<Formats>();
    // Goes through name() rather than name_, so an unknown culture from the environment has
    // already become en_US here.
    const icu::Locale locale(name().c_str());
    std::unique_ptr<icu::DateFormat> date(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
    std::unique_ptr<icu::DateFormat> time(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
    std::string datePattern = date ? widenYear(patternOf(date.get())) : "yyyy-MM-dd";
    std::string timePattern = time ? patternOf(time.get()) : "HH:mm:ss";
    if (datePattern.empty()) datePattern = "yyyy-MM-dd";
    if (timePattern.empty()) timePattern = "HH:mm:ss";
    formats->pattern = plainSpaces(datePattern + " " + timePattern);
    UErrorCode status = U_ZERO_ERROR;
    formats->general = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(formats->pattern),
                                                               locale, status);
    if (U_FAILURE(status)) {
        // ICU calls return at once when handed a failed status, so it has to be cleared before the
        // second attempt.
        status = U_ZERO_ERROR;
        formats->pattern = "yyyy-MM-dd HH:mm:ss";
        formats->general = std::make_unique<icu::SimpleDateFormat>(
            icu::UnicodeString::fromUTF8(formats->pattern), icu::Locale::getRoot(), status);
    }
    // A strict calendar refuses fields out of range: a month of 13 fails instead of rolling over
    // into the next year.
    formats->general->setLenient(false);
    // Stored only once fully set up; copies of the Culture made from here on share this one
    // object.
    formats_ = std::move(formats);
    return *formats_;
}

std::optional<std::string> Culture::localeFromEnvironmentValue(const std::string& value) {
    // "de_DE.UTF-8" is cut at the dot to "de_DE", and "C.UTF-8" to "C", which then counts as no
    // locale. Without a dot or @, find_first_of gives npos and the whole value stays.
    std::string name = value.substr(0, value.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return std::nullopt;
    return name;
}

bool Culture::isKnown(const std::string& name) {
    const icu::Locale wanted(name.c_str());
    if (wanted.isBogus() || std::string(wanted.getLanguage()).empty()) return false;
    int32_t count = 0;
    const icu::Locale* all = icu::Locale::getAvailableLocales(count);
    // Only the language is compared, so a known language with an unlisted region still passes.
    for (int32_t i = 0; i < count; ++i)
        if (std::string(all[i].getLanguage()) == wanted.getLanguage()) return true;
    return false;
}

Culture Culture::fromEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset and the next one is tried, whereas "C"
        // ends the search with en_US even if LANG names a culture.
        if (!value || !*value) continue;
        // The first variable that is set decides, as for the C library.
        auto name = localeFromEnvironmentValue(value);
        if (name) return Culture(std::move(*name), FromEnvironment{});
        return Culture();
    }
    return Culture();
}

std::string Culture::generalPattern() const {
    return formats().pattern;
}

std::string Culture::formatGeneral(WallTime t) const {
    icu::UnicodeString out;
    // UDate is a count of milliseconds since 1970 held in a double, so WallTime's own tick has to
    // be a millisecond for this cast to hold.
    formats().general->format(static_cast<UDate>(t.time_since_epoch().count()), out);
    return toUtf8(out);
}

std::optional<WallTime> Culture::parseGeneral(const std::string& text) const {
    if (text.empty()) return std::nullopt;
    const icu::UnicodeString s = icu::UnicodeString::fromUTF8(plainSpaces(text));
    icu::ParsePosition pos(0);
    UDate d = formats().general->parse(s, pos);
    // ICU stops quietly at the first character it can't use, so text left over after a good stamp
    // shows only as an index short of the length.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != s.length()) return std::nullopt;
    return WallTime(std::chrono::milliseconds(static_cast<long long>(d)));
}

std::optional<WallTime> Culture::parseIso(const std::string& text) {
    std::string body = text;
    const bool utc = !body.empty() && (body.back() == 'Z' || body.back() == 'z');
    // The Z is taken off because the pattern has no place for it: "2026-12-23T10:00:00Z" is parsed
    // as its first 19 characters, with the zone set separately.
    if (utc) body.pop_back();
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat iso(icu::UnicodeString("yyyy-MM-dd'T'HH:mm:ss"), icu::Locale::getRoot(), status);
    if (U_FAILURE(status)) return std::nullopt;
    iso.setLenient(false);
    // The formatter takes ownership of the zone. Without this call it reads in ICU's default zone,
    // the local one.
    if (utc) iso.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    const icu::UnicodeString s = icu::UnicodeString::fromUTF8(body);
    icu::ParsePosition pos(0);
    UDate d = iso.parse(s, pos);
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != s.length()) return std::nullopt;
    return WallTime(std::chrono::milliseconds(static_cast<long long>(d)));
}

}  // namespace engine
