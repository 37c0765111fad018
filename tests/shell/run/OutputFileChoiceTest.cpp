/*
 * Tests when the output file is offered for viewing and how a chosen output name is stored.
 * OutputFileToView returns a path and sets EditOutMode to 1 only when no calculation runs and the
 * named file exists. Otherwise it leaves EditOutMode at 0 and shows exactly one message box
 * through the recording diagnostics.
 */
#include "shell/run/OutputFileChoice.h"

#include "../../ScratchFolder.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {
namespace {

using OutputFileView = testing::ScratchFolder;

TEST_F(OutputFileView, IsOfferedOnlyForAnExistingFileOutsideARun) {
    // The file on disk is spelled "Wall.out" while the state names "WALL.OUT", so the first case
    // expects a match regardless of case and a path with the disk's spelling.
    Put("Wall.out", "x");
    struct Case {
        const char* outputName;
        bool running;
        bool shown;
        const char* box;
    } cases[] = {
        {"WALL.OUT", false, true, nullptr},
        {"WALL.OUT", true, false, "Stop calculation to view output file"},
        {"OTHER.OUT", false, false, "Output file OTHER.OUT not found."},
    };
    for (const Case& c : cases) {
        State state;
        // The output name is looked up in the folder of the current problem file, here the scratch
        // folder.
        SetCurrentFileName(state.Files, (folder / "wall.dat").string());
        state.Files.OutputFileName = c.outputName;
        state.Flags.CalculationRunning = c.running;
        platform::RecordingDiagnostics diagnostics;
        const auto path = OutputFileToView(state, diagnostics);
        EXPECT_EQ(path.has_value(), c.shown) << c.outputName << c.running;
        EXPECT_EQ(state.Flags.EditOutMode, c.shown ? 1 : 0);
        if (c.shown) {
            EXPECT_EQ(*path, folder / "Wall.out");
        }
        ASSERT_EQ(diagnostics.Boxes.size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(diagnostics.Boxes[0].Text, c.box);
        }
    }
}

TEST(OutputFileName, ChosenFileIsKeptWithoutItsFolder) {
    // Only the last path component is kept, so a file picked from another folder is named without
    // it.
    EXPECT_EQ(OutputFileNameFromChoice("/home/p/other/Results.out"), "Results.out");
}

}  // namespace
}  // namespace fento
