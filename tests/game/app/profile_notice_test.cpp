// A profile that could not be read is kept aside by the store; the main menu says so once.
#include "game/app/profile_notice.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/file_faults.h"
#include "engine/settings/settings.h"
#include "tests/game/app/menu_world.h"

using menu_test::MenuWorld;

TEST(ProfileNotice, TheMenuTellsThePlayerOnceThatTheProfileWasKeptAside) {
    menu_test::TempDir home;
    std::ofstream(home.path() / "settings.db", std::ios::binary) << std::string(4096, '\x7f');
    MenuWorld m(home.path());
    m.open();
    ProfileNotice& notice = m.get<ProfileNotice>();
    ASSERT_TRUE(MenuWorld::active(notice.panel));
    EXPECT_NE(notice.message->text.find("settings.db.damaged-"), std::string::npos) << notice.message->text;
    m.click("ProfileNotice.OnCloseNotice");
    EXPECT_FALSE(MenuWorld::active(notice.panel));
    m.open();  // back to the menu later in the same run
    EXPECT_FALSE(MenuWorld::active(m.get<ProfileNotice>().panel));

    MenuWorld fresh;
    fresh.open();
    EXPECT_FALSE(MenuWorld::active(fresh.get<ProfileNotice>().panel)) << "nothing to tell";
}

// A profile on a disk that refuses writes: the menu still shows what is stored, and says
// once that progress is only kept for now.
TEST(ProfileNotice, TheMenuTellsThePlayerOnceThatTheProfileCannotBeSaved) {
    menu_test::TempDir home;
    {
        engine::Settings stored(home.path());
        stored.setInt("gold", 777);
    }
    engine::ScopedFileFault readOnly(engine::FileFault::ReadOnly, "settings.db");
    MenuWorld m(home.path());
    m.open();
    EXPECT_EQ(m.world.engine().settings().getInt("gold"), 777);
    ProfileNotice& notice = m.get<ProfileNotice>();
    ASSERT_TRUE(MenuWorld::active(notice.panel));
    EXPECT_NE(notice.message->text.find("cannot be saved"), std::string::npos) << notice.message->text;
    m.click("ProfileNotice.OnCloseNotice");
    m.world.frames(3);
    EXPECT_FALSE(MenuWorld::active(notice.panel));
    m.open();
    EXPECT_FALSE(MenuWorld::active(m.get<ProfileNotice>().panel)) << "told once a run";
}
