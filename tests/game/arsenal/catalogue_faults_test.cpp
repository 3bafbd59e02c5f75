// The catalogue and the gold under hostile conditions: files that are not files, disks that
// refuse, and kills in the middle of a purchase. Gold is never taken for a weapon the file
// does not record, and an existing catalogue is never lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>

#include "engine/platform/file_faults.h"
#include "engine/platform/files.h"
#include "engine/testing/scratch_files.h"
#include "game/arsenal/catalogue_store.h"
#include "game/arsenal/weapon_data.h"
#include "game/data/profile_keys.h"
#include "game/data/weapon_text.h"
#include "tests/game/app/menu_world.h"

using namespace ridgeline;
using engine::FileFault;
using menu_test::MenuWorld;
namespace fs = std::filesystem;

namespace {

// The menu on `home` with the arsenal open from the main menu.
struct Arsenal : MenuWorld {
    explicit Arsenal(int gold) { start(gold); }
    Arsenal(int gold, const fs::path& existing) : MenuWorld(existing) { start(gold); }
    void start(int gold) {
        settings().setInt(keys::gold, gold);
        open();
        click("MainUIController.OnArsenal");
    }
    WeaponData& data() { return get<WeaponData>(); }
    void buy(const char* select) {
        click(select);
        click("WeaponData.OnBuyWeapon");
        click("WeaponData.OnYesPermission");
    }
};

bool integrityOk(const fs::path& dir) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(engine::Settings::fileIn(dir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
        ok = sqlite3_step(st) == SQLITE_ROW &&
             std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return ok;
}

// What the weapons in the file cost in the built-in catalogue, beyond the free ones.
int pricePaidFor(const WeaponAbstract& file) {
    const WeaponAbstract prices = arsenal::readCatalogueXml(builtInWeaponText());
    int paid = 0;
    auto add = [&](const std::vector<Weapons>& owned, const std::vector<Weapons>& priced) {
        for (std::size_t i = 0; i < owned.size() && i < priced.size(); ++i)
            if (owned[i].buy && !priced[i].buy) paid += priced[i].price;
    };
    add(file.weapons.rifleWeapons, prices.weapons.rifleWeapons);
    add(file.weapons.shotWeapons, prices.weapons.shotWeapons);
    return paid;
}

int temporariesIn(const fs::path& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir))
        n += e.path().filename().string().rfind(".Weapons.xml.", 0) == 0;
    return n;
}

}  // namespace

// A FIFO blocked the menu forever and a link to /dev/zero read a gigabyte: only regular files
// of catalogue size are read, and the menu goes on with a logged error.
TEST(CatalogueFaults, FilesThatAreNotCataloguesAreRefusedAtOnce) {
    const std::function<void(const fs::path&)> make[] = {
        [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
        [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
        [](const fs::path& f) { std::ofstream(f) << std::string(arsenal::maxCatalogueBytes + 1, ' '); },
        [](const fs::path& f) { fs::create_directory(f); },
    };
    for (const auto& m : make) {
        MenuWorld w;
        w.open();
        fs::remove(w.catalogueFile());
        m(w.catalogueFile());
        const int errors = engine::log().errorCount();
        const auto started = std::chrono::steady_clock::now();
        EXPECT_FALSE(w.get<WeaponData>().storeSetup());
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 1.0);
        EXPECT_EQ(engine::log().errorCount(), errors + 1);
        EXPECT_TRUE(fs::exists(fs::symlink_status(w.catalogueFile()))) << "what was there is left alone";
    }
}

// Each way the disk can refuse the save (or the profile the debit): the purchase does not
// happen, the old file is there byte for byte, one error is logged and the screen goes on.
TEST(CatalogueFaults, APurchaseTheDisksRefuseCostsNothingAndKeepsTheOldFile) {
    const std::pair<FileFault, const char*> faults[] = {
        {FileFault::DiskFull, "Weapons.xml"},    {FileFault::ReadOnly, "Weapons.xml"},
        {FileFault::RenameFails, "Weapons.xml"}, {FileFault::FsyncFails, "Weapons.xml"},
        {FileFault::DiskFull, "settings.db"},    {FileFault::ReadOnly, "settings.db"},
    };
    for (const auto& [fault, where] : faults) {
        SCOPED_TRACE(where + std::string(" fault ") + std::to_string(static_cast<int>(fault)));
        Arsenal a(400);
        const std::string before = engine::testing::fileBytes(a.catalogueFile());
        const int errors = engine::log().errorCount();
        {
            engine::ScopedFileFault injected(fault, where);
            a.buy("WeaponData.OnRifle2");
        }
        EXPECT_EQ(a.settings().getInt(keys::gold), 400);
        EXPECT_FALSE(a.settings().hasKey(keys::PendingPurchase));
        EXPECT_EQ(engine::testing::fileBytes(a.catalogueFile()), before);
        EXPECT_EQ(engine::log().errorCount(), errors + 1);
        EXPECT_FALSE(a.data().weapons.weapons.rifleWeapons[1].buy);
        EXPECT_TRUE(MenuWorld::active(a.data().buy)) << "still for sale";
        EXPECT_EQ(temporariesIn(a.home), 0);
        // The disk is back: the purchase goes through and both stores agree after a restart.
        a.buy("WeaponData.OnRifle2");
        EXPECT_EQ(a.settings().getInt(keys::gold), 0);
        MenuWorld restarted(a.home);
        restarted.open();
        EXPECT_EQ(restarted.settings().getInt(keys::gold), 0);
        EXPECT_TRUE(restarted.get<WeaponData>().weapons.weapons.rifleWeapons[1].buy);
    }
}

TEST(CatalogueFaults, ATruncatedReadLeavesTheCatalogueAndTheFileAsTheyWere) {
    Arsenal a(0);
    const WeaponAbstract before = a.data().weapons;
    const std::string bytes = engine::testing::fileBytes(a.catalogueFile());
    const int errors = engine::log().errorCount();
    {
        engine::ScopedFileFault shortRead(FileFault::TruncatedRead, "Weapons.xml");
        EXPECT_FALSE(a.data().storeSetup());
    }
    EXPECT_EQ(engine::log().errorCount(), errors + 1);
    EXPECT_EQ(a.data().weapons, before);
    EXPECT_EQ(engine::testing::fileBytes(a.catalogueFile()), bytes);
}

// The game is killed at each step of a purchase; the next start finds gold and ownership
// agreeing (refunded before the file holds the weapon, kept after) and no temporary file.
TEST(CatalogueFaults, AKillAtAnyStepOfAPurchaseIsSettledAtTheNextStart) {
    const std::pair<FileFault, bool> steps[] = {
        {FileFault::KillBeforeWrite, false},
        {FileFault::KillBeforeRename, false},
        {FileFault::KillAfterRename, true},
    };
    for (const auto& [step, owned] : steps) {
        SCOPED_TRACE(static_cast<int>(step));
        menu_test::TempDir home;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Arsenal a(400, home.path());
            engine::ScopedFileFault kill(step, "Weapons.xml");
            a.buy("WeaponData.OnRifle2");
            _exit(3);  // not reached: the kill comes first
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        MenuWorld next(home.path());
        next.open();
        const WeaponAbstract file = arsenal::readCatalogueXml(engine::readWholeFile(next.catalogueFile()));
        EXPECT_EQ(file.weapons.rifleWeapons[1].buy, owned);
        EXPECT_EQ(next.settings().getInt(keys::gold), owned ? 0 : 400);
        EXPECT_FALSE(next.settings().hasKey(keys::PendingPurchase));
        EXPECT_EQ(temporariesIn(home.path()), 0);
    }
}

// A player buying weapon after weapon is killed at random moments, 30 times: the catalogue
// always parses, the profile passes SQLite's integrity check, and after the next start the
// gold is exactly the starting gold less what the owned weapons cost.
TEST(CatalogueFaults, SurvivesKillsAtRandomMomentsDuringPurchases) {
    constexpr int startingGold = 10000;
    auto spree = [](const fs::path& home, int reportFd) {
        Arsenal a(startingGold, home);
        char ready = 'r';
        if (write(reportFd, &ready, 1) != 1) _exit(4);
        a.buy("WeaponData.OnRifle2");
        a.buy("WeaponData.OnRifle3");
        a.click("WeaponData.OnSecondaryWeapons");
        a.buy("WeaponData.OnShotGun2");
        a.buy("WeaponData.OnShotGun3");
        char done = 'd';
        if (write(reportFd, &done, 1) != 1) _exit(4);
        _exit(0);
    };
    // How long the four purchases take here (the shortest of three runs), to spread the
    // kills over them.
    double spreeSeconds = 1e9;
    for (int run = 0; run < 3; ++run) {
        menu_test::TempDir home;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        if (child == 0) spree(home.path(), fds[1]);
        close(fds[1]);
        char c = 0;
        ASSERT_EQ(read(fds[0], &c, 1), 1);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(read(fds[0], &c, 1), 1);
        spreeSeconds = std::min(
            spreeSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        close(fds[0]);
        waitpid(child, nullptr, 0);
    }
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> when(0.0, spreeSeconds);
    int interrupted = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        menu_test::TempDir home;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) spree(home.path(), fds[1]);
        close(fds[1]);
        char c = 0;
        ASSERT_EQ(read(fds[0], &c, 1), 1);
        usleep(static_cast<useconds_t>(when(rng) * 1e6));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        interrupted += WIFSIGNALED(status);

        const std::string text = engine::readWholeFile(home.path() / arsenal::catalogueFileName);
        EXPECT_NO_THROW(arsenal::readCatalogueXml(text));
        EXPECT_TRUE(integrityOk(home.path()));
        MenuWorld next(home.path());
        next.open();
        const WeaponAbstract file = arsenal::readCatalogueXml(engine::readWholeFile(next.catalogueFile()));
        EXPECT_EQ(next.settings().getInt(keys::gold), startingGold - pricePaidFor(file));
        EXPECT_FALSE(next.settings().hasKey(keys::PendingPurchase));
    }
    EXPECT_GE(interrupted, 10) << "most kills should land during the purchases (" << spreeSeconds << " s)";
}
