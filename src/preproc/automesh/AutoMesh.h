#pragma once
// The automatic mesh refinement and the thermal coupling matrix L3D.
//
// A sequence refines the numerical mesh level by level: the mesh density CellsInAllDir (cells
// along the longest side, the same density elsewhere) grows by MeshFactor per level, rounded
// half to even and limited to the grid limit N, and every level runs "<Update>" and a steady
// run. It ends when the flows of all boundary-condition types change by less than MaxDiff from
// one level to the next (levels up to a density of 25 always force another), or after a level
// at N. Each flow is extrapolated to an infinitely fine mesh from its last two levels:
// BCTypeDefs[k].QStar.
//
// L3D: every temperature type in use is held at 1 °C in turn with the others at 0 °C, and the
// converged flows (W/K) form its row; L3DStar holds the extrapolated ones. The BC values and
// the mesh density are put back on every way out.
//
// Results are written as text lines through the driver.

#include <array>
#include <vector>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/automesh/AutoMeshDriver.h"
#include "preproc/PreprocSettings.h"

namespace fento {

// How a run of the level loop or of the whole calculation ended.
enum class AutoMeshEnd {
    NotRun,             // refused (already running, no input, a question cancelled)
    Stopped,            // stopped by a person or an error between or inside levels
    Failed,             // a level's run did not take place
    Finished,           // the flows changed by less than MaxDiff
    FinishedLastLevel,  // a level at the grid limit N was run
};

inline bool EndedByCriterion(AutoMeshEnd end) {
    return end == AutoMeshEnd::Finished || end == AutoMeshEnd::FinishedLastLevel;
}

// The two flows of one BC type kept for the extrapolation, and the flow of the previous level.
struct BCHistory {
    double PrevQ = 1.0;
    double QA = 0, QB = 0;  // older and newer flow, W (0 = empty)
    int NA = 1, NB = 1;     // computational cells of QA and QB
};

// Round(cells × factor) with ties to even, limited to maxCells.
int NextMeshDensity(int cells, float factor, int maxCells);

class AutoMesh {
public:
    AutoMesh(State& state, PreprocSettings& settings, platform::Diagnostics& diagnostics,
             AutoMeshDriver& driver);

    // Settings of the window.
    float MaxDiff = 0.01f;    // fraction; 0: every level up to N
    float MeshFactor = 1.5f;  // density growth per level
    bool CalculateL3D = false;

    // "Start calc": a sequence, or with CalculateL3D the L3D calculation.
    AutoMeshEnd StartCalc();
    // One sequence of levels (continues the present one unless MeshLevel is 0).
    AutoMeshEnd RunMeshLevels();
    // Prepares a new sequence at the smallest density; false when there is no input.
    bool InitAutoMesh();
    // "Reset": a new sequence at the smallest mesh.
    void Reset();
    // The coupling report of the last L3D calculation, with the present BC values as the
    // example temperatures.
    void WriteL3DReport();

    int StartCells() const { return startCells_; }
    int MeshLevel() const { return meshLevel_; }
    bool ResumeLevel() const { return resumeLevel_; }
    const BCHistory& History(int type) const { return history_.at(type - 1); }
    // BC numbers of the rows and columns of L3D, ascending.
    const std::vector<int>& L3DUsed() const { return l3dUsed_; }
    float L3D(int row, int column) const { return l3d_.at(row).at(column); }
    float L3DStar(int row, int column) const { return l3dStar_.at(row).at(column); }

private:
    using Matrix = std::array<std::array<float, MaxBCTypes>, MaxBCTypes>;

    bool RunOneLevel(bool lastLevel, double& totalTime, AutoMeshEnd& end);
    AutoMeshEnd CalculateCouplingMatrix();
    // Row i of L3D for used type q (the full calculation); false when it ended early.
    bool CalculateCouplingRow(int row);
    void SymmetricCouplingRow(int row);
    void Memo(const std::string& line) { driver_.AddMemoLine(line); }

    State& state_;
    PreprocSettings& settings_;
    platform::Diagnostics& diagnostics_;
    AutoMeshDriver& driver_;

    int startCells_ = 0;
    int meshLevel_ = 0;
    bool resumeLevel_ = false;
    std::array<BCHistory, MaxBCTypes> history_{};
    std::vector<int> l3dUsed_;
    Matrix l3d_{}, l3dStar_{};
};

}  // namespace fento
