// The automatic mesh refinement and L3D on a fake problem: a few boundary-condition types
// coupled by conductances (W/K) whose flows on a mesh of density n differ from the converged
// ones by the factor (1 + Coarseness/n²), i.e. Q(N) = Q* + C·N^(−2/3) in cells N = n³, the
// model the two-level estimate assumes.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "core/Helpers.h"
#include "preproc/automesh/AutoMesh.h"
#include "preproc/automesh/MeshExtrapolation.h"

namespace fento {
namespace {

class FakeProblem : public AutoMeshDriver {
public:
    FakeProblem(State& state, PreprocSettings& settings) : state_(state), settings_(settings) {
        SetDefaultBCTypeDefs(state.Problem);
        settings.UseMesh = 0;
    }

    // Conductance between types a and b (W/K).
    void Couple(int a, int b, double g) {
        conductance_[a][b] = conductance_[b][a] = g;
        state_.Problem.BCTypeDefCount = static_cast<std::uint8_t>(
            std::max<int>(state_.Problem.BCTypeDefCount, std::max(a, b)));
    }

    void Update() override {
        // A locked pre-processor asks to be released; the person keeps it locked.
        if (Locked) {
            ++LockQuestions;
            return;
        }
        ++Updates;
        // A drawing that stops the update at a check exports nothing: the model stays.
        failed_ = UpdateStops && UpdateStops(Updates);
        if (failed_) return;
        state_.Mesh.SegmentCountX = 3, state_.Mesh.SegmentCountY = 2, state_.Mesh.SegmentCountZ = 1;
        density_ = settings_.CellsInAllDir;
        values_ = {};
        for (int k = 1; k <= MaxBCTypes; ++k) values_[k] = state_.Problem.BCTypeDefs[k].Value;
    }
    bool RunSteady() override {
        ++Runs;
        RunDensities.push_back(density_);
        if (BeforeRun) BeforeRun(Runs);
        const int n = density_;
        state_.Grid.Nx = state_.Grid.Ny = state_.Grid.Nz = n;
        state_.Run.ComputationalCellCount = n * n * n;
        state_.Run.IterationCount = 100;
        state_.Output.Clock.ElapsedSeconds = 1;
        float sum = 0;
        for (int k = 1; k <= MaxBCTypes; ++k) {
            double q = 0;
            for (int j = 1; j <= MaxBCTypes; ++j) q += conductance_[k][j] * (values_[k] - values_[j]);
            state_.Problem.BCTypeDefs[k].Q = static_cast<float>(q * (1 + Coarseness / (n * n)));
            sum += state_.Problem.BCTypeDefs[k].Q;
        }
        state_.Run.NetSetFlow = sum;
        return true;
    }
    bool PreprocessorLocked() const override { return Locked; }
    bool UpdateFailed() const override { return failed_; }
    int InputLineCount() const override { return Updates > 0 ? 20 : 0; }
    void PrepareCellMap() override {
        for (int k = 1; k <= MaxBCTypes; ++k)
            state_.Problem.BCTypeDefs[k].InUse = std::any_of(
                conductance_[k].begin(), conductance_[k].end(), [](double g) { return g != 0; });
    }
    void AddMemoLine(const std::string& line) override { Memo.push_back(line); }
    int MemoLineCount() const override { return static_cast<int>(Memo.size()); }
    void ClearMemo() override { Memo.clear(); }
    void EnableStart(bool enabled) override { StartEnabled = enabled; }
    void ReceivePendingStop() override {
        ++StopPolls;
        if (PendingStop) PendingStop(StopPolls);
    }

    bool Contains(const std::string& line) const {
        return std::find(Memo.begin(), Memo.end(), line) != Memo.end();
    }

    double Coarseness = 1.0;
    int Updates = 0, Runs = 0;
    bool Locked = false;
    int LockQuestions = 0;
    std::vector<int> RunDensities;
    std::vector<std::string> Memo;
    bool StartEnabled = true;
    std::function<void(int run)> BeforeRun;
    // Whether the update of this count (the initialisation's is the first) stops at a check.
    std::function<bool(int update)> UpdateStops;
    // Called each time the sequence lets a waiting stop in, with the count of such calls.
    std::function<void(int poll)> PendingStop;
    int StopPolls = 0;

private:
    State& state_;
    PreprocSettings& settings_;
    std::array<std::array<double, MaxBCTypes + 1>, MaxBCTypes + 1> conductance_{};
    std::array<double, MaxBCTypes + 1> values_{};
    int density_ = 0;
    bool failed_ = false;
};

struct AutoMeshFixture : ::testing::Test {
    State state;
    PreprocSettings settings;
    platform::RecordingDiagnostics diagnostics;
    FakeProblem problem{state, settings};
    AutoMesh mesh{state, settings, diagnostics, problem};
};

TEST_F(AutoMeshFixture, ASequenceRefinesUntilTheFlowsSettleAndForcesLevelsUpToDensity25) {
    problem.Couple(2, 3, 2.0);  // 2 W/K, inside 1 °C, outside 0 °C
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::Finished);

    // d falls below 1 % from density 14 on, but levels up to 25 force another.
    EXPECT_EQ(problem.RunDensities, (std::vector<int>{4, 6, 9, 14, 21, 32}));
    EXPECT_EQ(mesh.StartCells(), 4);
    EXPECT_EQ(mesh.MeshLevel(), 6);
    EXPECT_EQ(settings.CellsInAllDir, 48);  // left at the next level's density
    EXPECT_FALSE(state.Flags.AutoMeshRunning);
    EXPECT_TRUE(problem.StartEnabled);
    EXPECT_EQ(std::count(problem.Memo.begin(), problem.Memo.end(),
                         "(Criteria OK but forcing another level.)"),
              2);
    const float q21 = static_cast<float>(2 * (1 + 1.0 / 441));
    const float q32 = static_cast<float>(2 * (1 + 1.0 / 1024));
    const double lastDiff = std::fabs(1.0 - static_cast<double>(q21) / q32) * 100;
    const std::vector<std::string> tail(problem.Memo.end() - 3, problem.Memo.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"", "Finished!",
                                              "Max diff. between solutions d=" +
                                                  FormatValue(lastDiff, true) + "%."}));
    // The two-level estimate is exact for this problem: the converged flows.
    EXPECT_NEAR(state.Problem.BCTypeDefs[2].QStar, 2.0, 1e-5);
    EXPECT_NEAR(state.Problem.BCTypeDefs[3].QStar, -2.0, 1e-5);
}

TEST_F(AutoMeshFixture, EachLevelWritesItsCountsFlowsAndGuesses) {
    problem.Couple(2, 3, 2.0);
    mesh.StartCalc();
    const auto& memo = problem.Memo;
    ASSERT_GE(memo.size(), 14u);
    const float q4 = static_cast<float>(2 * (1 + 1.0 / 16)), q6 = static_cast<float>(2 * (1 + 1.0 / 36));
    const std::vector<std::string> firstLevels(memo.begin(), memo.begin() + 14);
    const double d6 = std::fabs(1.0 - static_cast<double>(q4) / q6) * 100;
    float guess = 0;
    std::string guessText;
    ExtrapolateTwoLevels(64, 216, q4, q6, guess, guessText);
    std::string outsideGuessText;
    ExtrapolateTwoLevels(64, 216, -q4, -q6, guess, outsideGuessText);
    EXPECT_EQ(firstLevels,
              (std::vector<std::string>{
                  "Start number for max cells: [4]",
                  "",
                  "Level 1: iter=100, N=64 (4,4,4) [4]",
                  "  BC   Q [W]      d [%]  Guessed Q* [W]",
                  "   2 " + FormatValue(q4, false) + "    " +
                      FormatValue(std::fabs(1.0 - 1.0 / q4) * 100, false) + "         ",
                  "   3 " + FormatValue(-q4, false) + "    " +
                      FormatValue(std::fabs(1.0 + 1.0 / q4) * 100, false) + "         ",
                  " sum:" + FormatValue(0, false) + " max:" +
                      FormatValue(std::fabs(1.0 + 1.0 / q4) * 100, true) + "  CPU:" +
                      SecondsToTimeStr(1) + " (total:" + SecondsToTimeStr(1) + ")",
                  "",
                  "Level 2: iter=100, N=216 (6,6,6) [6]",
                  "  BC   Q [W]      d [%]  Guessed Q* [W]",
                  "   2 " + FormatValue(q6, false) + "    " + FormatValue(d6, false) + "         " +
                      guessText,
                  "   3 " + FormatValue(-q6, false) + "    " + FormatValue(d6, false) + "         " +
                      outsideGuessText,
                  " sum:" + FormatValue(0, false) + " max:" + FormatValue(d6, true) + "  CPU:" +
                      SecondsToTimeStr(1) + " (total:" + SecondsToTimeStr(2) + ")",
                  "",
              }));
}

TEST_F(AutoMeshFixture, AllLevelsRunUpToTheGridLimitAndEndThere) {
    problem.Couple(2, 3, 2.0);
    mesh.MaxDiff = 0;  // "All levels"
    mesh.MeshFactor = 2;
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::FinishedLastLevel);
    ASSERT_FALSE(problem.RunDensities.empty());
    EXPECT_EQ(problem.RunDensities.back(), MaxCells);
    EXPECT_EQ(std::count(problem.RunDensities.begin(), problem.RunDensities.end(), MaxCells), 1);
    EXPECT_TRUE(problem.Contains("Finished last level!"));
    EXPECT_EQ(settings.CellsInAllDir, MaxCells);
}

TEST_F(AutoMeshFixture, AStoppedLevelIsRepeatedOnItsMeshByTheNextStart) {
    problem.Couple(2, 3, 2.0);
    problem.BeforeRun = [this](int run) {
        if (run == 3) state.Shell.StopRequested = 1;
    };
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::Stopped);
    EXPECT_TRUE(mesh.ResumeLevel());
    EXPECT_FALSE(state.Flags.AutoMeshRunning);
    EXPECT_TRUE(problem.StartEnabled);
    EXPECT_EQ(problem.RunDensities, (std::vector<int>{4, 6, 9}));
    const int updates = problem.Updates;
    const std::size_t memoLines = problem.Memo.size();

    problem.BeforeRun = {};
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::Finished);
    // The stopped level runs again without an update; the history of the first two levels is
    // kept, so the sequence goes on where it was.
    EXPECT_EQ(problem.RunDensities, (std::vector<int>{4, 6, 9, 9, 14, 21, 32}));
    EXPECT_EQ(problem.Updates, updates + 3);
    EXPECT_EQ(problem.Memo[memoLines + 1], "Level 3: iter=100, N=729 (9,9,9) [9]");
    EXPECT_EQ(mesh.MeshLevel(), 6);
}

// A stop that comes while no level runs (a batch job's signal) ends the sequence before the next
// level's run: before its update when it came after a run, after it when it came during the
// update. The next start then goes on as after a stopped level.
TEST_F(AutoMeshFixture, AStopBetweenLevelsEndsTheSequenceBeforeTheNextRun) {
    const struct {
        int poll;           // the sequence looks twice per level: before and after its update
        int updates;        // updates up to the stop, the first one of the initialisation
        int densityAtStop;  // CellsInAllDir the sequence stopped at
    } cases[] = {
        {5, 3, 9},  // after the second level's run
        {6, 4, 9},  // during the third level's update
    };
    for (const auto& c : cases) {
        State freshState;
        PreprocSettings freshSettings;
        platform::RecordingDiagnostics freshDiagnostics;
        FakeProblem fake{freshState, freshSettings};
        AutoMesh sequence{freshState, freshSettings, freshDiagnostics, fake};
        fake.Couple(2, 3, 2.0);
        fake.PendingStop = [&](int poll) {
            if (poll == c.poll) freshState.Shell.StopRequested = 1;
        };
        EXPECT_EQ(sequence.StartCalc(), AutoMeshEnd::Stopped) << c.poll;
        EXPECT_EQ(fake.RunDensities, (std::vector<int>{4, 6})) << c.poll;
        EXPECT_EQ(fake.Updates, c.updates) << c.poll;
        EXPECT_EQ(freshSettings.CellsInAllDir, c.densityAtStop) << c.poll;
        EXPECT_FALSE(freshState.Flags.AutoMeshRunning);
        EXPECT_TRUE(fake.StartEnabled);

        fake.PendingStop = {};
        EXPECT_EQ(sequence.StartCalc(), AutoMeshEnd::Finished) << c.poll;
        EXPECT_EQ(fake.RunDensities, (std::vector<int>{4, 6, 9, 14, 21, 32})) << c.poll;
    }
}

// A level whose update stops at a check (a box of a material not in the list) has no mesh of
// its density: the sequence ends before a run of the previous model is reported as that level.
// Once the drawing updates again, the next start updates and goes on at that level. Reset does
// not update a second time into the same notice.
TEST_F(AutoMeshFixture, ALevelWhoseUpdateStopsEndsTheSequenceWithoutItsRun) {
    problem.Couple(2, 3, 2.0);
    problem.UpdateStops = [](int update) { return update == 4; };  // the third level's
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::Failed);
    EXPECT_EQ(problem.RunDensities, (std::vector<int>{4, 6}));
    EXPECT_FALSE(problem.Contains("Finished!"));
    EXPECT_TRUE(std::none_of(problem.Memo.begin(), problem.Memo.end(),
                             [](const std::string& line) { return line.starts_with("Level 3"); }));
    EXPECT_FALSE(state.Flags.AutoMeshRunning);
    EXPECT_TRUE(problem.StartEnabled);

    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::Finished);
    EXPECT_EQ(problem.RunDensities, (std::vector<int>{4, 6, 9, 14, 21, 32}));
    EXPECT_EQ(mesh.MeshLevel(), 6);

    problem.UpdateStops = [](int) { return true; };
    const int updates = problem.Updates;
    diagnostics.ScriptedAnswers = {platform::ButtonNo};  // keep the text
    mesh.Reset();
    EXPECT_EQ(problem.Updates, updates + 1);
}

TEST_F(AutoMeshFixture, L3DOfTwoTypesTakesTheSecondRowBySymmetry) {
    problem.Couple(2, 3, 2.0);
    state.Problem.BCTypeDefs[2].Value = 20, state.Problem.BCTypeDefs[3].Value = -10;
    settings.CellsInAllDir = 17;
    mesh.CalculateL3D = true;
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::Finished);

    ASSERT_EQ(mesh.L3DUsed(), (std::vector<int>{2, 3}));
    EXPECT_NEAR(mesh.L3D(0, 0), 2.0 * (1 + 1.0 / (32 * 32)), 1e-5);
    EXPECT_EQ(mesh.L3D(1, 0), -mesh.L3D(0, 0));
    EXPECT_EQ(mesh.L3D(1, 1), -mesh.L3D(0, 1));
    EXPECT_NEAR(mesh.L3DStar(0, 0), 2.0, 1e-5);
    EXPECT_NEAR(mesh.L3DStar(1, 1), 2.0, 1e-5);
    EXPECT_NEAR(mesh.L3DStar(0, 1), -2.0, 1e-5);
    // One full sequence only; values and density back as they were.
    EXPECT_EQ(problem.RunDensities.front(), 4);
    EXPECT_EQ(std::count(problem.RunDensities.begin(), problem.RunDensities.end(), 4), 1);
    EXPECT_EQ(state.Problem.BCTypeDefs[2].Value, 20);
    EXPECT_EQ(state.Problem.BCTypeDefs[3].Value, -10);
    EXPECT_EQ(settings.CellsInAllDir, 17);
    EXPECT_TRUE(state.Flags.L3DCalculated);
    EXPECT_TRUE(problem.StartEnabled);
    EXPECT_TRUE(problem.Contains("Thermal coupling coefficients (symmetry)"));
    EXPECT_TRUE(problem.Contains("Thermal coupling matrix L3D [W/K]:"));
    EXPECT_TRUE(problem.Contains("  BC       2        3        "));
    // The example uses the present values, not unit ones.
    EXPECT_TRUE(problem.Contains("   2:" + FormatValue(20, false) + " \u00B0C"));
    EXPECT_TRUE(problem.Contains("  Q[2]=T[2]*L3D[2,2]+T[3]*L3D[2,3]"));
    EXPECT_TRUE(problem.Contains("  Q[2]=20*" + FormatValue(mesh.L3DStar(0, 0), true) + "+-10*" +
                                 FormatValue(mesh.L3DStar(0, 1), true) + "=" +
                                 FormatValue(static_cast<float>(20.0 * mesh.L3DStar(0, 0) -
                                                                10.0 * mesh.L3DStar(0, 1)),
                                             true) +
                                 " W"));
}

TEST_F(AutoMeshFixture, L3DOfThreeTypesIsSymmetricAndEachRowBalances) {
    problem.Couple(2, 3, 2.0);
    problem.Couple(2, 4, 0.5);
    problem.Couple(3, 4, 1.25);
    mesh.CalculateL3D = true;
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::Finished);
    ASSERT_EQ(mesh.L3DUsed(), (std::vector<int>{2, 3, 4}));
    for (int i = 0; i < 3; ++i) {
        float sum = 0;
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(mesh.L3D(i, j), mesh.L3D(j, i), 1e-5) << i << j;
            EXPECT_NEAR(mesh.L3DStar(i, j), mesh.L3DStar(j, i), 1e-5) << i << j;
            sum += mesh.L3D(i, j);
        }
        EXPECT_NEAR(sum, 0, 1e-5) << i;
    }
    EXPECT_NEAR(mesh.L3DStar(1, 2), -1.25, 1e-5);
    // Unit values (1 °C and 0 °C of the defaults) give the example at 20 °C.
    EXPECT_TRUE(problem.Contains("   2:" + FormatValue(20, false) + " \u00B0C"));
    EXPECT_TRUE(problem.Contains("   3:" + FormatValue(0, false) + " \u00B0C"));
    EXPECT_EQ(state.Problem.BCTypeDefs[2].Value, 1);
    EXPECT_EQ(state.Problem.BCTypeDefs[4].Value, 0);
}

TEST_F(AutoMeshFixture, L3DPutsTheValuesBackWhenStoppedOrFailingAndWritesNoReport) {
    problem.Couple(2, 3, 2.0);
    problem.Couple(3, 4, 1.0);
    state.Problem.BCTypeDefs[2].Value = 21, state.Problem.BCTypeDefs[3].Value = -5;
    state.Problem.BCTypeDefs[4].Value = 7;
    settings.CellsInAllDir = 33;
    mesh.CalculateL3D = true;
    const auto expectRestored = [&] {
        EXPECT_EQ(state.Problem.BCTypeDefs[2].Value, 21);
        EXPECT_EQ(state.Problem.BCTypeDefs[3].Value, -5);
        EXPECT_EQ(state.Problem.BCTypeDefs[4].Value, 7);
        EXPECT_EQ(settings.CellsInAllDir, 33);
        EXPECT_FALSE(state.Flags.L3DCalculated);
        EXPECT_FALSE(state.Flags.AutoMeshRunning);
        EXPECT_TRUE(problem.StartEnabled);
        EXPECT_FALSE(problem.Contains("Thermal coupling matrix L3D [W/K]:"));
    };

    // A stop in the second row's sequence.
    problem.BeforeRun = [this](int run) {
        if (run == 9) state.Shell.StopRequested = 1;
    };
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::Stopped);
    expectRestored();

    // A stop in the last row's sequence: no half row in a finished matrix.
    const int runsOfTwoRows = 12;
    problem.Runs = 0;
    problem.BeforeRun = [this](int run) {
        if (run == runsOfTwoRows + 2) state.Shell.StopRequested = 1;
    };
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::Stopped);
    expectRestored();

    // An error inside a run.
    problem.Runs = 0;
    problem.BeforeRun = [](int run) {
        if (run == 4) throw std::runtime_error("disk full");
    };
    EXPECT_THROW(mesh.StartCalc(), std::runtime_error);
    state.Flags.AutoMeshRunning = 0;  // as the application's error handler does
    expectRestored();
}

TEST_F(AutoMeshFixture, StartAndResetRefuseWhatTheyCannotDo) {
    problem.Couple(2, 3, 2.0);
    state.Problem.BCTypeDefs[1].Value = 3;  // BC 1 not adiabatic
    mesh.CalculateL3D = true;
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::NotRun);
    ASSERT_EQ(diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(diagnostics.Boxes[0].Text,
              "L3D is checked. The default boundary condition (BC[1]) must be adiabatic (Q=0)!");
    EXPECT_EQ(problem.Runs, 0);

    state.Flags.CalculationRunning = 1;
    mesh.StartCalc();
    mesh.Reset();
    EXPECT_EQ(problem.Memo, (std::vector<std::string>{"**********", "Stop calculation before resetting!"}));
    state.Flags.CalculationRunning = 0;

    // The numerical mesh must use the density option; Cancel stops, Yes switches to it.
    mesh.CalculateL3D = false;
    settings.UseMesh = 1;
    diagnostics.ScriptedAnswers = {platform::ButtonCancel};
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::NotRun);
    EXPECT_EQ(settings.UseMesh, 1);
    diagnostics.ScriptedAnswers = {platform::ButtonYes};
    EXPECT_EQ(mesh.StartCalc(), AutoMeshEnd::Finished);
    EXPECT_EQ(settings.UseMesh, 0);

    // Reset: Cancel keeps everything; No keeps the text and starts afresh at the smallest mesh.
    diagnostics.ScriptedAnswers = {platform::ButtonCancel};
    mesh.Reset();
    EXPECT_EQ(mesh.MeshLevel(), 6);
    diagnostics.ScriptedAnswers = {platform::ButtonNo};
    const std::size_t lines = problem.Memo.size();
    mesh.Reset();
    EXPECT_EQ(mesh.MeshLevel(), 0);
    EXPECT_EQ(settings.CellsInAllDir, 4);
    EXPECT_GE(problem.Memo.size(), lines);
    diagnostics.ScriptedAnswers = {platform::ButtonYes};
    mesh.Reset();
    EXPECT_EQ(problem.Memo, (std::vector<std::string>{"Start number for max cells: [4]"}));

    // A locked pre-processor that the person keeps locked is asked about once.
    problem.AddMemoLine("text");
    problem.Locked = true;
    diagnostics.ScriptedAnswers = {platform::ButtonNo};
    mesh.Reset();
    EXPECT_EQ(problem.LockQuestions, 1);
}

}  // namespace
}  // namespace fento
