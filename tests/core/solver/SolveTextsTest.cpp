/*
 * Checks the solver's display texts: the stop-criterion label for the chosen criterion, the
 * transient progress percentage, and the meter reading (colour, position and scale) for an error
 * value.
 */
#include <gtest/gtest.h>

#include "core/solver/SolveTexts.h"

using namespace fento;

TEST(SolveTexts, CriterionTextNamesTheSelectedCriterion) {
    SolverSettings solver;
    EXPECT_EQ(StopCriterionText(solver), "Error Q < 0.01%");
    solver.StopOnFlows = 0;
    solver.StopOnTemps = 1;
    // A fraction of 0.001 prints as 0.1%, so the text shows the criterion times 100.
    solver.TempCriterion = 0.001f;
    EXPECT_EQ(StopCriterionText(solver), "Error T < 0.1%");
    solver.StopOnTemps = 0;
    solver.StopOnIterations = 1;
    EXPECT_EQ(StopCriterionText(solver), "Iter = 100000");
    // StopOnIterations is still set here, so the internal flow sum takes precedence over it.
    solver.StopOnInternalFlowSum = 1;
    EXPECT_EQ(StopCriterionText(solver), "Sum int Q < 0.001 W");
}

TEST(SolveTexts, TransientProgress) {
    EXPECT_EQ(TransientProgressText(3600, 3600, true), " 100%");
    // The flag adds only a leading space.
    EXPECT_EQ(TransientProgressText(0, 3600, false), "<0.01%");
    EXPECT_EQ(TransientProgressText(0, 3600, true), " <0.01%");
    EXPECT_EQ(TransientProgressText(1800, 3600, true), " 50%");
}

TEST(SolveTexts, MeterScalesByTheSizeOfTheError) {
    struct Case {
        float v;
        int color, position;
        const char* scale;
    };
    // The position is the error as a percentage of its scale, capped at 100: 0.0025 on the 1%
    // scale gives 25, and 2.0 on the 100% scale gives 100.
    const Case cases[] = {
        {2.0f, 0x0000FF, 100, "100%"},  {0.5f, 0x0000FF, 50, "100%"},
        {0.05f, 0x00FFFF, 50, "10%"},   {0.01f, 0x00FF00, 100, "1%"},
        {0.0025f, 0x00FF00, 25, "1%"},  {-0.5f, 0x00FF00, 100, "1%"},  // negative: full green bar
    };
    for (const Case& c : cases) {
        const MeterReading reading = ReadMeter(c.v);
        EXPECT_EQ(reading.Color, c.color) << c.v;
        EXPECT_EQ(reading.Position, c.position) << c.v;
        EXPECT_EQ(reading.Scale, c.scale) << c.v;
    }
}
