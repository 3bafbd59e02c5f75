// What the operating system offers: only web addresses reach the browser, and the data
// directory follows the desktop's conventions.
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using engine::Platform;

TEST(Platform, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://store.example.com/app", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},  // the scheme is case-insensitive
        {"https://", false},            // nothing after the scheme
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"--help https://example.com", false},  // could read as an option of the opener
        {"https://example.com/a b", false},
        {"https://example.com/\n--x", false},
        {"https://example.com/\x7f", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform::isWebAddress(c.url), c.web) << c.url;

    engine::HeadlessPlatform platform("ridgeline", "/tmp/unused");
    EXPECT_FALSE(platform.openUrl("file:///etc/passwd"));
    EXPECT_TRUE(platform.openUrl("https://store.example.com/app"));
    EXPECT_EQ(platform.openedUrls(), std::vector<std::string>{"https://store.example.com/app"});
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Platform, DataDirectoryPrefersXdgThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(Platform::defaultDataDirectory("ridgeline"), "/data/xdg/ridgeline");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "");  // set but empty counts as unset
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(Platform::defaultDataDirectory("ridgeline"), "/home/player/.local/share/ridgeline");
    }
}

}  // namespace
