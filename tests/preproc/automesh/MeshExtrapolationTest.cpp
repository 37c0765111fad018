#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Helpers.h"
#include "preproc/automesh/AutoMesh.h"
#include "preproc/automesh/MeshExtrapolation.h"

namespace fento {
namespace {

TEST(MeshDensity, GrowsByTheFactorRoundedHalfToEvenUpToTheLimit) {
    int cells = 4;
    std::vector<int> sequence{cells};
    for (int level = 0; level < 6; ++level) sequence.push_back(cells = NextMeshDensity(cells, 1.5f, 130));
    EXPECT_EQ(sequence, (std::vector<int>{4, 6, 9, 14, 21, 32, 48}));
    struct Case {
        int Cells;
        float Factor;
        int Limit, Next;
    } cases[] = {
        {3, 1.5f, 130, 4},     // 4.5: the even neighbour is below
        {5, 1.5f, 130, 8},     // 7.5: the even neighbour is above
        {100, 1.5f, 130, 130}, // limited
        {100, 2.0f, 370, 200},
        {130, 1.3f, 130, 130}, // at the limit it stays there
    };
    for (const Case& c : cases) EXPECT_EQ(NextMeshDensity(c.Cells, c.Factor, c.Limit), c.Next) << c.Cells;
}

TEST(MeshExtrapolation, TwoLevelsGiveTheFlowOfAnInfinitelyFineMeshOrSayWhyNot) {
    const float untouched = -7.0f;
    struct Case {
        int Na, Nb;
        double Qa, Qb;
        float QStar;
        std::string Text;
    } cases[] = {
        // Q* = (400·11 − 100·10) / (400 − 100)
        {1000, 8000, 10, 11, 11.333333f, FormatValue(11.333333333, false)},
        {0, 8000, 10, 11, untouched, "Unable to solve (zero cells)"},
        {1000, -1, 10, 11, untouched, "Unable to solve (zero cells)"},
        {8000, 1000, 10, 11, untouched, " no good"},
        {1000, 1000, 10, 11, untouched, " no good"},
    };
    for (const Case& c : cases) {
        float qStar = untouched;
        std::string text;
        ExtrapolateTwoLevels(c.Na, c.Nb, c.Qa, c.Qb, qStar, text);
        EXPECT_EQ(text, c.Text) << c.Na << " " << c.Nb;
        EXPECT_NEAR(qStar, c.QStar, 1e-5) << c.Na << " " << c.Nb;
    }
}

TEST(MeshExtrapolation, ThreeLevelsFindTheExponentOrSayThatTheyCannot) {
    // Q(N) = 5 + 2·N^(−2/3): the three-level estimate finds p = 2 and Q* = 5.
    const auto flow = [](int n) { return 5.0 + 2.0 * std::pow(n, -2.0 / 3.0); };
    struct Case {
        int Na, Nb, Nc;
        double Qa, Qb, Qc;
        std::string Text;
    } cases[] = {
        {1000, 8000, 27000, flow(1000), flow(8000), flow(27000), FormatValue(5.0, false)},
        {0, 8000, 27000, 1, 2, 3, "Unable to solve (zero cells)"},
        {1000, 8000, 0, 1, 2, 3, "Unable to solve (zero cells)"},
        // The middle flow beyond the last: the exponent equation has no sign change.
        {1000, 8000, 27000, 10, 12, 11, "Unable to solve"},
        // Three equal flows: the equation has no value anywhere, so there is no estimate.
        {1000, 8000, 27000, 4, 4, 4, "Unable to solve"},
        // Equal cell counts.
        {1000, 1000, 1000, 10, 11, 12, "Unable to solve"},
    };
    for (const Case& c : cases) {
        std::string text = "old";
        ExtrapolateThreeLevels(1, c.Na, c.Nb, c.Nc, c.Qa, c.Qb, c.Qc, text);
        EXPECT_EQ(text, c.Text) << c.Qa << " " << c.Qb << " " << c.Qc;
    }
}

TEST(MeshExtrapolation, TheRootFinderFindsBracketedRootsAndRefusesTheRest) {
    double root = -1;
    EXPECT_TRUE(FindRootBrent([](double x) { return x * x - 2; }, 0, 2, 1e-12, 100, root));
    EXPECT_NEAR(root, std::sqrt(2.0), 1e-11);
    EXPECT_TRUE(FindRootBrent([](double x) { return x - 1; }, 1, 3, 1e-12, 100, root));
    EXPECT_EQ(root, 1.0);  // a zero at an end counts as bracketed

    root = -1;
    EXPECT_FALSE(FindRootBrent([](double x) { return x * x + 1; }, -1, 2, 1e-12, 100, root));
    EXPECT_FALSE(FindRootBrent([](double x) { return std::cbrt(x - 0.3); }, 0, 1, 1e-300, 3, root));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(FindRootBrent([nan](double) { return nan; }, 0, 1, 1e-12, 100, root));
    // A function without a value inside the bracket.
    EXPECT_FALSE(FindRootBrent([nan](double x) { return x > 0.2 && x < 0.8 ? nan : x - 0.5; }, 0, 1,
                               1e-12, 100, root));
    EXPECT_EQ(root, -1);
}

}  // namespace
}  // namespace fento
