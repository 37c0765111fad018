/*
 * Calls HandleApplicationException three times with a counting observer and recorded diagnostics,
 * and checks what the first error already stops and what only later errors do.
 */
#include <gtest/gtest.h>

#include "shell/ApplicationErrorHandler.h"

using namespace fento;

namespace {
// Counts each callback. Unchecking also clears updateOnChanges, so later calls to
// UpdateOnChangesChecked find the item already off.
struct Observer : ApplicationErrorObserver {
    bool updateOnChanges = true;
    int runsEnded = 0, unchecked = 0, restored = 0;
    void EndVisibleRun() override { ++runsEnded; }
    bool UpdateOnChangesChecked() const override { return updateOnChanges; }
    void UncheckUpdateOnChanges() override {
        updateOnChanges = false;
        ++unchecked;
    }
    void RestoreMenusAndCursor() override { ++restored; }
};
}  // namespace

TEST(ApplicationErrorHandler, EndsTheRunAndSwitchesOffTextUpdatesOnceFromTheSecondError) {
    State state;
    state.Flags.AutoMeshRunning = 1;
    platform::RecordingDiagnostics diagnostics;
    Observer observer;

    HandleApplicationException(state, diagnostics, "Range check error", observer);
    EXPECT_EQ(diagnostics.MessageLines, (std::vector<std::string>{"ERROR:", "  Range check error"}));
    EXPECT_TRUE(state.Run.StopCalculation);
    EXPECT_TRUE(state.Shell.StopRequested);
    EXPECT_FALSE(state.Flags.AutoMeshRunning);
    EXPECT_EQ(observer.runsEnded, 1);
    EXPECT_TRUE(diagnostics.Boxes.empty());

    // The expected counts show the box and the uncheck happening once over the second and third
    // errors, while menus and cursor are restored after every one of the three errors.
    HandleApplicationException(state, diagnostics, "second", observer);
    HandleApplicationException(state, diagnostics, "third", observer);
    EXPECT_EQ(state.Shell.ExceptionCount, 3);
    EXPECT_EQ(observer.unchecked, 1);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text,
              "The Item \"Settings/Update on changes\" in the pre-processor will be disabled.");
    EXPECT_EQ(observer.restored, 3);
}
