// The L3D calculation and its report (the rest of AutoMesh is in AutoMesh.cpp).

#include <cmath>
#include <string>

#include "core/Helpers.h"
#include "preproc/automesh/AutoMesh.h"

namespace fento {

namespace {

std::string Number(int value) { return std::to_string(value); }

// Puts the BC values and the mesh density back however the calculation ends, an exception
// included, and gives the start button back.
class CouplingRestore {
public:
    CouplingRestore(State& state, PreprocSettings& settings, AutoMeshDriver& driver)
        : state_(state), settings_(settings), driver_(driver), density_(settings.CellsInAllDir) {
        for (int k = 1; k <= MaxBCTypes; ++k) values_[k - 1] = state.Problem.BCTypeDefs[k].Value;
    }
    CouplingRestore(const CouplingRestore&) = delete;
    CouplingRestore& operator=(const CouplingRestore&) = delete;
    ~CouplingRestore() {
        const bool refresh = !finished_;
        Restore();
        try {
            if (refresh) driver_.RefreshBCWindow();
            driver_.EnableStart(true);
        } catch (...) {
            // Nothing of the restore itself is lost; the windows catch up at their next show.
        }
    }
    // The normal end: the values back and the boundary-condition window showing them.
    void Finish() {
        Restore();
        finished_ = true;
        driver_.RefreshBCWindow();
    }

private:
    void Restore() {
        for (int k = 1; k <= MaxBCTypes; ++k) {
            TBCTypeDef& type = state_.Problem.BCTypeDefs[k];
            if (type.FluxFlag == 0) type.Value = values_[k - 1];
        }
        settings_.CellsInAllDir = density_;
    }

    State& state_;
    PreprocSettings& settings_;
    AutoMeshDriver& driver_;
    int density_;
    std::array<double, MaxBCTypes> values_{};
    bool finished_ = false;
};

}  // namespace

AutoMeshEnd AutoMesh::CalculateCouplingMatrix() {
    driver_.EnableStart(false);
    driver_.PrepareCellMap();
    CouplingRestore restore(state_, settings_, driver_);
    l3dUsed_.clear();
    l3d_ = {};
    l3dStar_ = {};
    const ProblemTables& problem = state_.Problem;
    for (int k = 1; k <= problem.BCTypeDefCount && k <= MaxBCTypes; ++k)
        if (problem.BCTypeDefs[k].FluxFlag == 0 && problem.BCTypeDefs[k].InUse) l3dUsed_.push_back(k);
    const int count = static_cast<int>(l3dUsed_.size());
    for (int row = 0; row < count; ++row) {
        Memo("");
        Memo("CALCULATION OF L3D FOR BC " + Number(l3dUsed_[row]));
        if (count == 2 && row == 1) {
            SymmetricCouplingRow(row);
        } else if (!CalculateCouplingRow(row)) {
            // Ended early: the values are put back and no report is written.
            state_.Flags.AutoMeshRunning = 0;
            return AutoMeshEnd::Stopped;
        }
        Memo("");
        Memo(std::string(44, '_'));
    }
    state_.Flags.L3DCalculated = 1;
    restore.Finish();
    WriteL3DReport();
    return AutoMeshEnd::Finished;
}

// The second of exactly two types: its row is the negated first row, by symmetry and the heat
// balance, from the flows of the last calculation.
void AutoMesh::SymmetricCouplingRow(int row) {
    const int q = l3dUsed_[row];
    Memo("");
    Memo("Thermal coupling coefficients (symmetry)");
    Memo("for BC number " + Number(q) + ":");
    for (std::size_t column = 0; column < l3dUsed_.size(); ++column) {
        const int r = l3dUsed_[column];
        const TBCTypeDef& type = state_.Problem.BCTypeDefs[r];
        if (type.Q != 0)
            Memo("   " + Number(q) + ":" + Number(r) + " " + FormatValue(-type.Q, false) + "  " +
                 FormatValue(-type.QStar, false) + "(*)");
        l3d_[row][column] = -type.Q;
        l3dStar_[row][column] = -type.QStar;
    }
    Memo("(*) estimated better values");
}

bool AutoMesh::CalculateCouplingRow(int row) {
    const int q = l3dUsed_[row];
    ProblemTables& problem = state_.Problem;
    for (int r : l3dUsed_) problem.BCTypeDefs[r].Value = 0;
    problem.BCTypeDefs[q].Value = 1;
    if (state_.Flags.AutoMeshRunning) driver_.RefreshBCWindow();
    // The calculation runs unattended: the update that starts each row releases the lock the
    // previous row's runs left, as the levels' own updates do, instead of asking.
    state_.Flags.AutoMeshRunning = 1;
    const bool ready = InitAutoMesh();
    state_.Flags.AutoMeshRunning = 0;
    if (!ready || state_.Shell.StopRequested) return false;
    // A row from a stopped or failed sequence is no coupling coefficient: it ends the whole
    // calculation rather than enter the matrix.
    if (!EndedByCriterion(RunMeshLevels())) return false;
    Memo("");
    Memo("Thermal coupling coefficients");
    Memo("for BC number " + Number(q) + ":");
    for (std::size_t column = 0; column < l3dUsed_.size(); ++column) {
        const int r = l3dUsed_[column];
        const TBCTypeDef& type = problem.BCTypeDefs[r];
        if (type.Q != 0)
            Memo("   " + Number(q) + ":" + Number(r) + " " + FormatValue(type.Q, false) + "  " +
                 FormatValue(type.QStar, false) + "(*)");
        l3d_[row][column] = type.Q;
        l3dStar_[row][column] = type.QStar;
    }
    Memo("(*) estimated better values");
    return true;
}

void AutoMesh::WriteL3DReport() {
    std::array<double, MaxBCTypes + 1> t{};
    for (int k = 1; k <= MaxBCTypes; ++k) t[k] = state_.Problem.BCTypeDefs[k].Value;
    bool unitValues = true;
    for (int q : l3dUsed_) unitValues = unitValues && (t[q] == 0 || t[q] == 1);
    if (unitValues)
        for (double& value : t) value *= 20;

    const std::size_t count = l3dUsed_.size();
    // Σ_j matrix[i][j]·T[r_j], accumulated in single precision.
    const auto rowSum = [&](const Matrix& matrix, std::size_t i) {
        float sum = 0;
        for (std::size_t j = 0; j < count; ++j)
            sum = static_cast<float>(sum + static_cast<double>(matrix[i][j]) * t[l3dUsed_[j]]);
        return sum;
    };
    const auto writeMatrix = [&](const Matrix& matrix) {
        std::string heading = "  BC       ";
        for (int q : l3dUsed_) heading += Number(q) + "        ";
        Memo(heading);
        for (std::size_t i = 0; i < count; ++i) {
            std::string line = "   " + Number(l3dUsed_[i]) + ":";
            for (std::size_t j = 0; j < count; ++j) line += "  " + FormatValue(matrix[i][j], false);
            Memo(line);
        }
    };

    Memo("");
    Memo("Thermal coupling matrix L3D [W/K]:");
    Memo("");
    writeMatrix(l3d_);
    Memo("");
    Memo("  L3D* [W/K] (estimated better values):");
    Memo("");
    writeMatrix(l3dStar_);
    Memo("");
    Memo("Heat flow Q[n] through boundaries with BC[n]:");
    for (int q : l3dUsed_) {
        std::string line = "  Q[" + Number(q) + "]=";
        for (std::size_t j = 0; j < count; ++j) {
            const int r = l3dUsed_[j];
            line += (j > 0 ? "+" : "") + std::string("T[") + Number(r) + "]*L3D[" + Number(q) + "," +
                    Number(r) + "]";
        }
        Memo(line);
    }
    Memo("");
    Memo("Example. Assume the following temperatures:");
    Memo("   BC      T");
    for (int q : l3dUsed_) Memo("   " + Number(q) + ":" + FormatValue(t[q], false) + " " + "\u00B0C");
    Memo("");
    Memo("The heat flows becomes using L3D(*):");
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = "  Q[" + Number(l3dUsed_[i]) + "]=";
        for (std::size_t j = 0; j < count; ++j)
            line += (j > 0 ? "+" : "") + FormatValue(t[l3dUsed_[j]], true) + "*" +
                    FormatValue(l3dStar_[i][j], true);
        Memo(line + "=" + FormatValue(rowSum(l3dStar_, i), true) + " W");
    }
    Memo("");
    Memo("Heat flows using:     L3D     L3D(*)");
    for (std::size_t i = 0; i < count; ++i)
        Memo("  Q[" + Number(l3dUsed_[i]) + "]=            " + FormatValue(rowSum(l3d_, i), false) +
             "  " + FormatValue(rowSum(l3dStar_, i), false));
    Memo("");
}

}  // namespace fento
