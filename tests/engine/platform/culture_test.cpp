#include "engine/platform/culture.h"

#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <cstdlib>
#include <optional>
#include <string>

using engine::Culture;
using engine::WallTime;

namespace {

WallTime utc(const char* iso) {
    auto t = Culture::parseIso(std::string(iso) + "Z");
    EXPECT_TRUE(t) << iso;
    return t.value_or(WallTime{});
}

bool contains(const std::string& s, const std::string& part) {
    return s.find(part) != std::string::npos;
}

// Cultures that differ in date order, separators, digits and 12/24-hour clocks.
struct CultureCase {
    const char* name;
    const char* mustContain;  // a mark of the culture's own format, in the afternoon stamp
};
const CultureCase cultures[] = {
    {"en_US", "PM"},            // month first, 12-hour clock
    {"de_DE", "."},             // day first, dots, 24-hour clock
    {"fr_FR", "/"},             // day first, slashes
    {"ja_JP", "/"},             // year first
    {"ar_EG", "\u0662"},        // Arabic-Indic digits (the 2 of the year)
    {"ko_KR", "\uc624\ud6c4"},  // year first, "오후" before the time
    {"hi_IN", "pm"},            // day first, 12-hour clock in lower case
};

TEST(Culture, GeneralStampsReadBackInEveryCulture) {
    // A device clock set far back gives a year under 1000: a culture whose short date shows
    // the year with as few digits as it needs would write 26 as "26", which reads as 2026.
    const char* instants[] = {"2026-12-23T15:04:05", "2027-01-02T00:00:59", "2026-06-09T12:30:00",
                              "2030-10-31T23:59:59", "0026-12-23T10:00:00"};
    for (const CultureCase& c : cultures) {
        ASSERT_TRUE(Culture::isKnown(c.name)) << c.name;
        Culture culture(c.name);
        for (const char* iso : instants) {
            const WallTime t = utc(iso);
            const std::string stamp = culture.formatGeneral(t);
            auto back = culture.parseGeneral(stamp);
            ASSERT_TRUE(back) << c.name << " " << iso << " wrote '" << stamp << "' ("
                              << culture.generalPattern() << ")";
            EXPECT_EQ(back->time_since_epoch().count(), t.time_since_epoch().count())
                << c.name << " " << stamp;
        }
        const std::string afternoon = culture.formatGeneral(utc("2026-12-23T15:04:05"));
        // The whole year and the seconds are always there.
        EXPECT_TRUE(contains(culture.generalPattern(), "yyyy")) << c.name << ": " << culture.generalPattern();
        EXPECT_TRUE(contains(culture.generalPattern(), "ss")) << c.name << ": " << culture.generalPattern();
        (void)afternoon;
    }
}

TEST(Culture, EachCultureWritesItsOwnFormat) {
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    for (const CultureCase& c : cultures) {
        Culture culture(c.name);
        const std::string stamp = culture.formatGeneral(utc("2026-12-23T15:04:05"));
        EXPECT_TRUE(contains(stamp, c.mustContain)) << c.name << ": '" << stamp << "'";
    }
    EXPECT_EQ(Culture("de_DE").formatGeneral(utc("2026-12-23T15:04:05")), "23.12.2026 15:04:05");
    EXPECT_EQ(Culture("ja_JP").formatGeneral(utc("2026-12-23T15:04:05")), "2026/12/23 15:04:05");
    // A plain space before the day period, as devices write it; a no-break one reads too.
    EXPECT_EQ(Culture("en_US").formatGeneral(utc("2026-12-23T15:04:05")), "12/23/2026 3:04:05 PM");
    EXPECT_TRUE(Culture("en_US").parseGeneral("12/23/2026 3:04:05\u202FPM"));
}

TEST(Culture, StampsOfAnotherCultureOrHandEditsDoNotRead) {
    const WallTime t = utc("2026-12-23T15:04:05");
    struct Case {
        const char* writer;
        const char* reader;
    } cases[] = {
        {"en_US", "de_DE"}, {"de_DE", "en_US"}, {"fr_FR", "en_US"}, {"ar_EG", "en_US"}, {"en_US", "ja_JP"}};
    for (const Case& c : cases) {
        const std::string stamp = Culture(c.writer).formatGeneral(t);
        EXPECT_FALSE(Culture(c.reader).parseGeneral(stamp))
            << c.writer << " -> " << c.reader << ": " << stamp;
    }
    Culture us("en_US");
    for (const char* text :
         {"", "tomorrow", "12/23/2026", "13/45/2026 10:00:00 AM", "12/23/2026 10:00:00 AM junk"})
        EXPECT_FALSE(us.parseGeneral(text)) << "'" << text << "'";
}

TEST(Culture, TheEnvironmentNamesTheCulture) {
    struct Case {
        const char* value;
        std::optional<std::string> locale;
    } cases[] = {{"de_DE.UTF-8", "de_DE"}, {"fr_FR@euro", "fr_FR"}, {"ja_JP", "ja_JP"},
                 {"C", std::nullopt},      {"POSIX", std::nullopt}, {"", std::nullopt},
                 {"C.UTF-8", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(Culture::localeFromEnvironmentValue(c.value), c.locale) << c.value;

    EXPECT_FALSE(Culture::isKnown("xx_YY"));
    EXPECT_FALSE(Culture::isKnown(""));

    // LC_ALL decides over LC_TIME, LC_TIME over LANG; "C" and unknown names give en_US.
    struct Env {
        const char* all;
        const char* time;
        const char* lang;
        const char* expected;
    } envs[] = {{"de_DE.UTF-8", "ja_JP.UTF-8", "fr_FR.UTF-8", "de_DE"},
                {nullptr, "ja_JP.UTF-8", "fr_FR.UTF-8", "ja_JP"},
                {nullptr, nullptr, "fr_FR.UTF-8", "fr_FR"},
                {"C", nullptr, "fr_FR.UTF-8", "en_US"},
                {nullptr, nullptr, "xx_YY.UTF-8", "en_US"},
                {nullptr, nullptr, nullptr, "en_US"}};
    auto put = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    const char* names[] = {"LC_ALL", "LC_TIME", "LANG"};
    std::optional<std::string> saved[3];
    for (int i = 0; i < 3; ++i)
        if (const char* v = std::getenv(names[i])) saved[i] = v;
    for (const Env& e : envs) {
        put("LC_ALL", e.all);
        put("LC_TIME", e.time);
        put("LANG", e.lang);
        EXPECT_EQ(Culture::fromEnvironment().name(), e.expected);
    }
    for (int i = 0; i < 3; ++i) put(names[i], saved[i] ? saved[i]->c_str() : nullptr);
}

TEST(Culture, IsoTimesForScripts) {
    EXPECT_EQ(utc("1970-01-01T00:01:00").time_since_epoch().count(), 60000);
    EXPECT_EQ(utc("2026-12-23T10:00:00").time_since_epoch().count(), 1798020000000LL);
    for (const char* bad : {"", "2026-12-23", "2026-12-23 10:00:00", "2026-13-01T00:00:00", "soon"})
        EXPECT_FALSE(Culture::parseIso(bad)) << bad;
    // Without "Z" the time is local, the same local time the stamps are written in.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Berlin"));
    auto local = Culture::parseIso("2026-12-23T10:00:00");
    ASSERT_TRUE(local);
    EXPECT_EQ(Culture("de_DE").formatGeneral(*local), "23.12.2026 10:00:00");
    EXPECT_EQ(local->time_since_epoch().count(), utc("2026-12-23T09:00:00").time_since_epoch().count());
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
}

}  // namespace
