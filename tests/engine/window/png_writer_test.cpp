// Screenshots: written like every other output, never through what is planted at the path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "engine/testing/scratch_files.h"
#include "engine/window/sdl_window.h"

namespace fs = std::filesystem;

TEST(PngWriter, WritesThroughTheSafeRoutineOnly) {
    auto dir = engine::testing::scratchDirectory("png-writer");
    std::ofstream(dir / "victim") << "victim";
    // The fixed name the screenshot once wrote first, planted as a link to someone's file.
    fs::create_symlink(dir / "victim", dir / "shot.png.tmp");
    const std::vector<std::uint8_t> rgba(4 * 3 * 2, 200);
    ASSERT_TRUE(engine::window::writePng(dir / "shot.png", rgba, 3, 2));
    EXPECT_EQ(engine::testing::fileBytes(dir / "shot.png").substr(1, 3), "PNG");
    EXPECT_EQ(engine::testing::fileBytes(dir / "victim"), "victim");

    ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0644), 0);
    EXPECT_FALSE(engine::window::writePng(dir / "pipe.png", rgba, 3, 2));
    EXPECT_TRUE(fs::is_fifo(dir / "pipe.png"));
    EXPECT_FALSE(engine::window::writePng(dir / "small.png", rgba, 3, 3)) << "fewer pixels than the size";
    fs::remove_all(dir);
}
