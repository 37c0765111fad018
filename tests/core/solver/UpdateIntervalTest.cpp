/*
 * Tests when the next screen refresh falls for a given refresh interval, and how interval text is
 * checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/solver/UpdateInterval.h"

using namespace fento;

TEST(UpdateInterval, NextRefreshIsTheFirstMultipleAfterThePresentTime) {
    const struct {
        double Now, Interval, Next;
    } cases[] = {
        {7200, 3600, 10800}, {7100, 3600, 7200}, {0, 3600, 3600}, {0.5, 0.25, 0.75},
    };
    for (const auto& c : cases) EXPECT_EQ(NextMultipleAfter(c.Now, c.Interval), c.Next) << c.Now;
}

// At 1e20 one second is lost to double rounding, so the test only asks that the result be finite
// and beyond the present time.
TEST(UpdateInterval, NextRefreshEndsAtTimesFarBeyondTheInterval) {
    const double next = NextMultipleAfter(1e20, 1);
    EXPECT_GT(next, 1e20);
    EXPECT_TRUE(std::isfinite(next));
}

TEST(UpdateInterval, IntervalTextIsAPositiveTimeString) {
    EXPECT_EQ(CheckSimIntervalText("1h30m"), "");
    EXPECT_EQ(CheckSimIntervalText("0.5"), "");
    EXPECT_EQ(CheckSimIntervalText("0"), TimeNotPositiveText);
    EXPECT_EQ(CheckSimIntervalText("-5m"), TimeNotPositiveText);
    EXPECT_EQ(CheckSimIntervalText("5 min"), InvalidTimeStringText);
}
