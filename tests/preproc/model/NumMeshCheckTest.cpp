/*
 * Tests CheckMeshCounts with a limit of 130. Each count must be between 1 and 130. Counts are
 * checked in the order x, y, z, all, and only the first failure is reported, with its field index
 * 0 to 3 and its message.
 */
#include <gtest/gtest.h>

#include "preproc/model/NumMeshCheck.h"

using namespace fento;

TEST(NumMeshCheck, FirstFailingCountInDialogOrder) {
    struct Case {
        long long X, Y, Z, All;
        int Field;  // -1: all pass
        const char* Message;
    };
    // The third case fails in x, y and z, but only x is reported.
    const Case cases[] = {
        {130, 130, 130, 20, -1, ""},
        {1, 1, 1, 1, -1, ""},
        {0, 131, 131, 0, 0, "Number of cells in x-dir must be greater than zero"},
        {131, 0, 1, 1, 0, "Number of cells in x-dir must not be greater than 130"},
        {1, -5, 1, 1, 1, "Number of cells in y-dir must be greater than zero"},
        {1, 1, 131, 20, 2, "Number of cells in z-dir must not be greater than 130"},
        {1, 1, 1, 0, 3, "Number of cells must be greater than zero"},
        {1, 1, 1, 131, 3, "Number of cells must not be greater than 130."},
    };
    for (const Case& c : cases) {
        // When no count fails, the result is empty.
        const auto failure = CheckMeshCounts(c.X, c.Y, c.Z, c.All, 130);
        if (c.Field < 0) {
            EXPECT_FALSE(failure) << c.X << " " << c.Y << " " << c.Z << " " << c.All;
            continue;
        }
        ASSERT_TRUE(failure) << c.Message;
        EXPECT_EQ(failure->Field, c.Field);
        EXPECT_EQ(failure->Message, c.Message);
    }
}
