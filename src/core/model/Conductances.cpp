/*
 * Builds the thermal network of the finite-difference model from the cell maps.
 * ComputeFaceResistances fills CellCap and the face resistances, ApplyResistancePlanes adds plane
 * resistances to those, and ResistancesToConductances turns every face into W/K.
 * ComputeStableTimeStep then compares each material cell's CellCap with its six conductances.
 * SetSteadyPseudoCapacity uses the step that ComputeStableTimeStep stored in Run.StableTimeStep.
 * Every function reads and writes the arrays of state.Grid in place.
 */
#include "core/model/Conductances.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/CellModel.h"
#include "core/Helpers.h"
#include "core/model/MeshGeometry.h"

namespace fento {

namespace {


}  // namespace

// Needs CellOwnerBox and CellKind already filled, since both the capacities and CellConductivity
// read them.
void ComputeFaceResistances(State& state) {
    NumericalGrid& g = state.Grid;
    const ProblemTables& p = state.Problem;
    // A cell takes the capacity of the box whose material it has, the same box that gives
    // its conductivity; a later shaped box does not pass its capacity to cells outside its shape.
    g.CellCap.Fill(0.0f);
    for (int i = 1; i <= g.Nx; ++i)
        for (int j = 1; j <= g.Ny; ++j)
            for (int k = 1; k <= g.Nz; ++k) {
                const int owner = g.CellOwnerBox(i, j, k);
                if (owner == 0) continue;
                g.CellCap(i, j, k) = static_cast<float>(static_cast<double>(p.Boxes[owner].Capacity) *
                                                        g.CellDX[i] * g.CellDY[j] * g.CellDZ[k]);
            }

    // Faces run from 0 to N, so the outer faces of cells 1 and N also get a value. The widths at
    // index 0 and N+1 are 0, so that half adds nothing. Example: two cells 0.01 m wide with λ 1
    // and 2 give 0.005/1 + 0.005/2 = 0.0075 m²·K/W.
    for (int i = 0; i <= g.Nx; ++i)
        for (int j = 0; j <= g.Ny; ++j)
            for (int k = 0; k <= g.Nz; ++k) {
                const double lambda = CellConductivity(state, i, j, k);
                const std::size_t n = g.CondX.Index(i, j, k);
                g.CondX[n] = static_cast<float>(
                    g.CellDX[i] / (2 * lambda) +
                    g.CellDX[i + 1] / (2.0 * CellConductivity(state, i + 1, j, k)));
                g.CondY[n] = static_cast<float>(
                    g.CellDY[j] / (2 * lambda) +
                    g.CellDY[j + 1] / (2.0 * CellConductivity(state, i, j + 1, k)));
                g.CondZ[n] = static_cast<float>(
                    g.CellDZ[k] / (2 * lambda) +
                    g.CellDZ[k + 1] / (2.0 * CellConductivity(state, i, j, k + 1)));
            }
}

void ApplyResistancePlanes(State& state) {
    ProblemTables& p = state.Problem;
    NumericalGrid& g = state.Grid;
    for (int n = 1; n <= p.ResistancePlaneCount; ++n) {
        TResistancePlaneRecord& plane = p.ResistancePlanes[n];
        SetCellRange(plane, state.Mesh);
        CellArray<float>* cond = &g.CondX;
        // By default the plane is normal to x, and its faces are layer CellI1−1 of CondX, between
        // cells CellI1−1 and CellI1. The y and z branches below move that single layer to j or k
        // instead.
        int i1 = plane.CellI1 - 1, i2 = plane.CellI1 - 1;
        int j1 = plane.CellJ1, j2 = plane.CellJ2, k1 = plane.CellK1, k2 = plane.CellK2;
        if (plane.I1 != plane.I2 && plane.J1 == plane.J2) {
            cond = &g.CondY;
            i1 = plane.CellI1, i2 = plane.CellI2, j1 = j2 = plane.CellJ1 - 1;
        } else if (plane.I1 != plane.I2 && plane.K1 == plane.K2) {
            cond = &g.CondZ;
            i1 = plane.CellI1, i2 = plane.CellI2, k1 = k2 = plane.CellK1 - 1;
        }
        // The resistance adds to the two cell halves already stored, so planes on the same faces
        // sum.
        for (int i = i1; i <= i2; ++i)
            for (int j = j1; j <= j2; ++j)
                for (int k = k1; k <= k2; ++k) (*cond)(i, j, k) += plane.Resistance;
    }
}

void ResistancesToConductances(State& state) {
    NumericalGrid& g = state.Grid;
    // A face of zero area conducts nothing, also where its resistance is 0 (no cells at all).
    const auto conductance = [](double area, float resistance) {
        return area == 0 ? 0.0f : static_cast<float>(area / resistance);
    };
    // Example: a face resistance of 0.0075 over an area of 0.01 × 0.01 m gives 1e-4 / 0.0075 ≈
    // 0.0133 W/K. Faces in a row or column with index 0 have a zero width factor, so their area is
    // zero.
    for (int i = 0; i <= g.Nx; ++i)
        for (int j = 0; j <= g.Ny; ++j)
            for (int k = 0; k <= g.Nz; ++k) {
                const std::size_t n = g.CondX.Index(i, j, k);
                g.CondX[n] = conductance(static_cast<double>(g.CellDY[j]) * g.CellDZ[k], g.CondX[n]);
                g.CondY[n] = conductance(static_cast<double>(g.CellDX[i]) * g.CellDZ[k], g.CondY[n]);
                g.CondZ[n] = conductance(static_cast<double>(g.CellDX[i]) * g.CellDY[j], g.CondZ[n]);
            }
}

double CellConductanceSum(const NumericalGrid& g, int i, int j, int k) {
    const double sum = static_cast<double>(g.CondX(i - 1, j, k)) + g.CondX(i, j, k) +
                       g.CondY(i, j - 1, k) + g.CondY(i, j, k) + g.CondZ(i, j, k - 1) +
                       g.CondZ(i, j, k);
    // The floor keeps the division in ComputeStableTimeStep finite for a cell whose faces conduct
    // nothing.
    return std::max(sum, 1e-20);
}

void ComputeStableTimeStep(State& state, platform::Diagnostics& diagnostics) {
    const NumericalGrid& g = state.Grid;
    float smallest = 1e15f;
    int si = 0, sj = 0, sk = 0;
    for (int i = 1; i <= g.Nx; ++i)
        for (int j = 1; j <= g.Ny; ++j)
            for (int k = 1; k <= g.Nz; ++k) {
                if (!IsMaterial(g.CellKind(i, j, k))) continue;
                const auto dt = static_cast<float>(std::fabs(
                    g.CellCap(i, j, k) * 0.999001 / CellConductanceSum(g, i, j, k)));
                // Strict less-than keeps the first cell in i, j, k order among equal steps.
                // Example: CellCap 100 J/K with ΣK 0.5 W/K gives 200 × 0.999001 ≈ 199.8 s.
                if (dt < smallest) {
                    smallest = dt;
                    si = i, sj = j, sk = k;
                }
            }
    state.Run.StableTimeStep = smallest;
    std::string line = "Stable time-step=" + FormatValue(smallest, true) + " s. ";
    if (smallest > 60) line += "(" + SecondsToTimeStr(smallest) + ")";
    // The position is printed relative to the first used cell of each axis.
    line += " (i,j,k)=(" + std::to_string(si - g.MinUsedI) + "," + std::to_string(sj - g.MinUsedJ) +
            "," + std::to_string(sk - g.MinUsedK) + ")";
    diagnostics.InfoLogLine(line);
}

void SetSteadyPseudoCapacity(State& state) {
    NumericalGrid& g = state.Grid;
    // Overwrites the capacities that ComputeFaceResistances set, so it has to run after
    // ComputeStableTimeStep, whose step came from those capacities.
    const double step = state.Run.StableTimeStep;
    for (int i = 1; i <= g.Nx; ++i)
        for (int j = 1; j <= g.Ny; ++j)
            for (int k = 1; k <= g.Nz; ++k)
                if (IsMaterial(g.CellKind(i, j, k)))
                    g.CellCap(i, j, k) = static_cast<float>(step * CellConductanceSum(g, i, j, k));
}

}  // namespace fento
