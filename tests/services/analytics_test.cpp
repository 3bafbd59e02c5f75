#include "services/analytics/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

TEST(LocalAnalytics, AppendsOneJsonLinePerEventWithEscapedNames) {
    auto dir = std::filesystem::temp_directory_path() /
               ("analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(dir);
    services::analytics::LocalAnalytics a(dir);
    a.logEvent("GameWinv9", {{"Level", 3}, {"Death", 2}});
    a.logEvent("we\"ird\n", {});
    std::ifstream in(a.file());
    std::string l1, l2, l3;
    std::getline(in, l1);
    std::getline(in, l2);
    EXPECT_EQ(l1, R"({"event":"GameWinv9","parameters":{"Level":3,"Death":2}})");
    EXPECT_EQ(l2, R"({"event":"we\"ird\u000a","parameters":{}})");
    EXPECT_FALSE(std::getline(in, l3));
    std::filesystem::remove_all(dir);
}
