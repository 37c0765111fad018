/*
 * Checks the main window's caption, memory estimate and directory defaults, which are plain string
 * functions of a path and the grid limit.
 */
#include <gtest/gtest.h>

#include "shell/MainFrame.h"

using namespace fento;

TEST(MainFrame, CaptionNamesTheGridLimitAndTheFile) {
    // The caption shows the grid limit in each of the three directions and the file's upper-cased
    // base name, with five spaces on each side.
    EXPECT_EQ(CaptionText("/home/a/wall.q7p", 130), "FENTO 6.03 (130x130x130)     WALL.Q7P     ");
    EXPECT_EQ(CaptionText("UNTITLED.Q7P", 370), "FENTO 6.03 (370x370x370)     UNTITLED.Q7P     ");
    EXPECT_EQ(SolvingCaptionText("/tmp/Bridge.dat"), "FENTO - solving BRIDGE.DAT ");
}

TEST(MainFrame, MemoryEstimateOfTheGridLimit) {
    EXPECT_EQ(MemoryEstimateText(130), "87 MB");
    EXPECT_EQ(MemoryEstimateText(370), "217 MB");
}

TEST(MainFrame, StartupDirectoryGetsOneTrailingSeparator) {
    EXPECT_EQ(WithTrailingSeparator("/home/a"), "/home/a/");
    // A path that already ends in a separator comes back unchanged, so the root stays "/".
    EXPECT_EQ(WithTrailingSeparator("/"), "/");
}

TEST(MainFrame, NewWindowTakesItsDirectoriesFromTheCurrentOne) {
    State state;
    ApplyMainWindowDefaults(state, "/work/run");
    EXPECT_EQ(state.Files.StartDir, "/work/run/");
    EXPECT_EQ(state.Shell.TemplateDirectory, "/work/run/");
    EXPECT_EQ(state.Shell.MemoryEstimateText, MemoryEstimateText());
}
