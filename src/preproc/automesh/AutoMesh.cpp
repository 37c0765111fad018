#include "preproc/automesh/AutoMesh.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Helpers.h"
#include "preproc/automesh/MeshExtrapolation.h"

namespace fento {

namespace {

// Levels up to this density always force another level: their flows are too coarse to judge.
constexpr int ForcedLevelDensity = 25;

const char* const DensityMeshQuestion =
    "The option \"Use (max N) cells for max (Lx, Ly, Lz) and apply density in all directions\" "
    "should be used in the mesh dialogue. Do you want to change to this option and continue?";

std::string Number(long long value) { return std::to_string(value); }

// A stop asked for: by the person, or by a batch job's signal, which also keeps any later run
// from starting.
bool StopAsked(const State& state) {
    return state.Shell.StopRequested || !state.Shell.StopSignalReason.empty();
}

}  // namespace

int NextMeshDensity(int cells, float factor, int maxCells) {
    const double next = std::nearbyint(static_cast<double>(cells) * static_cast<double>(factor));
    if (!(next < maxCells)) return maxCells;  // also a NaN or infinite product
    return static_cast<int>(next);
}

AutoMesh::AutoMesh(State& state, PreprocSettings& settings, platform::Diagnostics& diagnostics,
                   AutoMeshDriver& driver)
    : state_(state), settings_(settings), diagnostics_(diagnostics), driver_(driver) {}

bool AutoMesh::InitAutoMesh() {
    driver_.Update();
    driver_.ShowAutoMeshWindow();
    if (driver_.InputLineCount() <= 1) {
        diagnostics_.Notify(platform::MessageKind::Information, "No input is given.");
        return false;
    }
    meshLevel_ = 0;
    resumeLevel_ = false;
    const InputMesh& mesh = state_.Mesh;
    startCells_ = std::max({mesh.SegmentCountX, mesh.SegmentCountY, mesh.SegmentCountZ, 4});
    settings_.CellsInAllDir = std::min(startCells_, MaxCells);
    driver_.SetCaption("Automatic mesh - initialized");
    const int lines = driver_.MemoLineCount();
    if (lines == 0 || lines > 3) Memo("Start number for max cells: [" + Number(startCells_) + "]");
    return true;
}

AutoMeshEnd AutoMesh::RunMeshLevels() {
    if (state_.Flags.CalculationRunning) {
        Memo("Already running!");
        return AutoMeshEnd::NotRun;
    }
    if (driver_.InputLineCount() <= 1 && !InitAutoMesh()) return AutoMeshEnd::NotRun;
    if (settings_.UseMesh != 0) {
        driver_.ShowMeshDialog(true);
        const platform::Button answer =
            diagnostics_.MessageBox(platform::MessageKind::Confirmation, DensityMeshQuestion,
                                    platform::ButtonYes | platform::ButtonCancel, platform::ButtonYes);
        driver_.ShowMeshDialog(false);
        if (answer != platform::ButtonYes) return AutoMeshEnd::NotRun;
        settings_.UseMesh = 0;
    }
    driver_.ShowPreprocessor();
    state_.Shell.StopRequested = 0;
    if (startCells_ <= 0 && !InitAutoMesh()) return AutoMeshEnd::NotRun;
    driver_.ShowAutoMeshWindow();
    state_.Flags.AutoMeshRunning = 1;
    if (meshLevel_ == 0) history_.fill(BCHistory{});
    double totalTime = 0;
    state_.Shell.StopCriterionAsked = 0;
    if (!CalculateL3D) driver_.EnableStart(false);

    for (;;) {
        driver_.ReceivePendingStop();
        if (StopAsked(state_)) {
            state_.Flags.AutoMeshRunning = 0;
            driver_.EnableStart(true);
            return AutoMeshEnd::Stopped;
        }
        const bool lastLevel = settings_.CellsInAllDir >= MaxCells;
        AutoMeshEnd end = AutoMeshEnd::NotRun;
        if (!RunOneLevel(lastLevel, totalTime, end)) return end;
    }
}

// One pass of the level loop; false when the sequence ends, with end saying how.
bool AutoMesh::RunOneLevel(bool lastLevel, double& totalTime, AutoMeshEnd& end) {
    if (resumeLevel_) {
        resumeLevel_ = false;
    } else {
        driver_.Update();
        // A drawing that could not be updated keeps the model of the level before: its run
        // would be reported as this level's mesh. The sequence ends here; the next start
        // updates again.
        if (driver_.UpdateFailed()) {
            state_.Flags.AutoMeshRunning = 0;
            driver_.EnableStart(true);
            end = AutoMeshEnd::Failed;
            return false;
        }
        if (!lastLevel) ++meshLevel_;
        // A level is a run of its own on a new mesh: its iterations, and with them the
        // iteration limit of the stop criterion, count from 0. A repeated level goes on with
        // the count of its stopped run.
        state_.Run.IterationCount = 0;
    }
    driver_.SetCaption("Automatic mesh - " + Number(settings_.CellsInAllDir));
    // A stop that came during the update ends the sequence before this level's run starts.
    driver_.ReceivePendingStop();
    const bool stoppedBefore = StopAsked(state_);
    const bool ran = !stoppedBefore && driver_.RunSteady();
    const bool stopped = StopAsked(state_);
    if (stopped || !ran) {
        // A level that was stopped, or whose run never took place, is repeated on the same
        // mesh by the next start.
        state_.Flags.AutoMeshRunning = 0;
        resumeLevel_ = true;
        driver_.EnableStart(true);
        end = ran || stopped ? AutoMeshEnd::Stopped : AutoMeshEnd::Failed;
        return false;
    }
    RunState& run = state_.Run;
    if (run.ComputationalCellCount <= 0) run.ComputationalCellCount = 4;
    const double elapsed = state_.Output.Clock.ElapsedSeconds;
    totalTime += elapsed;

    const NumericalGrid& grid = state_.Grid;
    const int density = settings_.CellsInAllDir;
    Memo("");
    Memo("Level " + Number(meshLevel_) + ": iter=" + Number(run.IterationCount) +
         ", N=" + Number(run.ComputationalCellCount) + " (" + Number(grid.Nx) + "," +
         Number(grid.Ny) + "," + Number(grid.Nz) + ")" + " [" + Number(density) + "]");
    Memo("  BC   Q [W]      d [%]  Guessed Q* [W]");
    double maxDiff = 0;
    for (int k = 1; k <= MaxBCTypes; ++k) {
        TBCTypeDef& type = state_.Problem.BCTypeDefs[k];
        const double q = type.Q;
        if (q == 0) continue;
        BCHistory& history = history_[k - 1];
        std::string guess;
        if (history.QA == 0) {
            history.QA = q;
            history.NA = run.ComputationalCellCount;
        } else if (history.QB == 0) {
            history.QB = q;
            history.NB = run.ComputationalCellCount;
        }
        if (history.QB != 0) {
            ExtrapolateTwoLevels(history.NA, history.NB, history.QA, history.QB, type.QStar, guess);
            history.QA = history.QB;
            history.NA = history.NB;
            history.QB = 0;
        }
        const double d = std::fabs(1.0 - history.PrevQ / q);
        maxDiff = std::max(maxDiff, d);
        Memo("   " + Number(k) + " " + FormatValue(q, false) + "    " + FormatValue(d * 100, false) +
             "         " + guess);
        history.PrevQ = q;
    }
    settings_.CellsInAllDir = NextMeshDensity(density, MeshFactor, MaxCells);
    Memo(" sum:" + FormatValue(run.NetSetFlow, false) + " max:" + FormatValue(maxDiff * 100, true) +
         "  CPU:" + SecondsToTimeStr(elapsed) + " (total:" + SecondsToTimeStr(totalTime) + ")");

    if (!lastLevel) {
        if (maxDiff >= MaxDiff) return true;
        if (density <= ForcedLevelDensity) {
            Memo("(Criteria OK but forcing another level.)");
            return true;
        }
    }
    Memo("");
    Memo(lastLevel ? "Finished last level!" : "Finished!");
    Memo("Max diff. between solutions d=" + FormatValue(maxDiff * 100, true) + "%.");
    state_.Flags.AutoMeshRunning = 0;
    if (!CalculateL3D) driver_.EnableStart(true);
    end = lastLevel ? AutoMeshEnd::FinishedLastLevel : AutoMeshEnd::Finished;
    return false;
}

AutoMeshEnd AutoMesh::StartCalc() {
    if (state_.Flags.CalculationRunning) {
        Memo("**********");
        return AutoMeshEnd::NotRun;
    }
    if (CalculateL3D) {
        const TBCTypeDef& first = state_.Problem.BCTypeDefs[1];
        if (!(first.FluxFlag == 1 && first.ConstantFlag && first.Value == 0)) {
            diagnostics_.Notify(platform::MessageKind::Information,
                                "L3D is checked. The default boundary condition (BC[1]) must be "
                                "adiabatic (Q=0)!");
            return AutoMeshEnd::NotRun;
        }
    }
    state_.Shell.StopRequested = 0;
    if (!CalculateL3D) return RunMeshLevels();
    return CalculateCouplingMatrix();
}

void AutoMesh::Reset() {
    if (state_.Flags.CalculationRunning) {
        Memo("Stop calculation before resetting!");
        return;
    }
    if (driver_.MemoLineCount() > 1) {
        const platform::Button answer = diagnostics_.MessageBox(
            platform::MessageKind::Confirmation,
            "Mesh will be set to smallest possible. Do you also want to clear the text?",
            platform::ButtonYes | platform::ButtonNo | platform::ButtonCancel, platform::ButtonYes);
        if (answer == platform::ButtonCancel) return;
        if (answer == platform::ButtonYes) driver_.ClearMemo();
    }
    // A new sequence at the smallest mesh, as the question says, also when no sequence runs.
    // The update of the initialisation has asked to release a locked pre-processor: kept
    // locked, it is not asked again; stopped at a check (an unknown material), it would stop
    // at it again with the same notice.
    if (InitAutoMesh() && !driver_.PreprocessorLocked() && !driver_.UpdateFailed()) driver_.Update();
    state_.Flags.AutoMeshRunning = 0;
    resumeLevel_ = false;
}

}  // namespace fento
