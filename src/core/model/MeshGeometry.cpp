/*
 * Builds the numerical grid from the input mesh in a fixed order: MakeIndexMaps turns segment cell
 * counts into cumulative line-to-cell maps and cell counts, MakeCellWidths fills per-cell widths
 * through those maps, and MakeCellCentres derives centres, extents and the reference point from
 * the widths. AxisOf bundles references to one axis's input and grid fields, so each step is
 * written once per axis and writes straight into State. CellIndexAt and SetCellRange read the
 * finished maps, centres and widths. FitCellArrays resizes the per-cell arrays to the new counts.
 */
#include "core/model/MeshGeometry.h"

#include <cmath>
#include <string>

#include "core/Helpers.h"

namespace fento {

// Any axis number other than 2 or 3, 0 and 4 included, falls through to x. The struct holds
// references, so writing through it changes the state.
GridAxis AxisOf(State& state, int axis) {
    InputMesh& m = state.Mesh;
    NumericalGrid& g = state.Grid;
    if (axis == 2)
        return {m.SegmentCountY, m.SegmentCellsY, m.SegmentLengthY, m.SegmentExpansionY,
                m.MeshMapY,      g.Ny,            g.CellDY,         g.CellYC,
                g.TotalLengthY,  g.UsedLengthY,   g.ModelExtentY,   g.RefPointY,
                g.MinUsedJ,      g.MaxUsedJ};
    if (axis == 3)
        return {m.SegmentCountZ, m.SegmentCellsZ, m.SegmentLengthZ, m.SegmentExpansionZ,
                m.MeshMapZ,      g.Nz,            g.CellDZ,         g.CellZC,
                g.TotalLengthZ,  g.UsedLengthZ,   g.ModelExtentZ,   g.RefPointZ,
                g.MinUsedK,      g.MaxUsedK};
    return {m.SegmentCountX, m.SegmentCellsX, m.SegmentLengthX, m.SegmentExpansionX,
            m.MeshMapX,      g.Nx,            g.CellDX,         g.CellXC,
            g.TotalLengthX,  g.UsedLengthX,   g.ModelExtentX,   g.RefPointX,
            g.MinUsedI,      g.MaxUsedI};
}

int MeshCell(const MeshMapArray& meshMap, int segmentCount, int line) {
    if (line < 0 || line > segmentCount || !MeshMapArray::InRange(line)) return 0;
    return meshMap[line];
}

void SetCellRange(TMeshRange& range, const InputMesh& mesh) {
    // Lower bounds add 1 because MeshMap[line] is the last cell before that line; e.g. MeshMap {0,
    // 4, 10} with I1=1 and I2=2 gives cells 5..10.
    range.CellI1 = MeshCell(mesh.MeshMapX, mesh.SegmentCountX, range.I1) + 1;
    range.CellI2 = MeshCell(mesh.MeshMapX, mesh.SegmentCountX, range.I2);
    range.CellJ1 = MeshCell(mesh.MeshMapY, mesh.SegmentCountY, range.J1) + 1;
    range.CellJ2 = MeshCell(mesh.MeshMapY, mesh.SegmentCountY, range.J2);
    range.CellK1 = MeshCell(mesh.MeshMapZ, mesh.SegmentCountZ, range.K1) + 1;
    range.CellK2 = MeshCell(mesh.MeshMapZ, mesh.SegmentCountZ, range.K2);
}

void MakeIndexMaps(State& state, platform::Diagnostics& diagnostics, bool log) {
    // The sums are formed aside first: a refused mesh must not leave maps that point past the
    // arrays of the grid in force.
    long long sums[3] = {0, 0, 0};
    bool tooMany = false;
    // An axis with a bad segment count skips only its own sum, so its logged count stays 0 while
    // the other axes are still checked.
    for (int axis = 1; axis <= 3; ++axis) {
        GridAxis a = AxisOf(state, axis);
        if (a.SegmentCount < 0 || a.SegmentCount > MaxSegments) {
            tooMany = true;
            continue;
        }
        for (int s = 1; s <= a.SegmentCount; ++s) {
            // A negative count marks failure but is still summed, so the logged total shows it.
            if (a.SegmentCells[s] < 0) tooMany = true;
            sums[axis - 1] += a.SegmentCells[s];
        }
        if (sums[axis - 1] > MaxCells) tooMany = true;
    }
    // Only set here, never cleared; PrepareMeshAndConductances clears it before calling.
    if (tooMany) state.Run.PreparationFailed = 1;

    if (!tooMany) {
        for (int axis = 1; axis <= 3; ++axis) {
            GridAxis a = AxisOf(state, axis);
            // E.g. segment cells 4 and 6 give MeshMap {0, 4, 10} and CellCount 10.
            a.MeshMap[0] = 0;
            for (int s = 1; s <= a.SegmentCount; ++s)
                a.MeshMap[s] = a.MeshMap[s - 1] + a.SegmentCells[s];
            a.CellCount = a.MeshMap[a.SegmentCount];
        }
    }

    // Only a mesh that is too large is told about here; the flag may carry other failures.
    if (tooMany && log) {
        // MaxCells is one limit for every axis, hence one string for all three maxima.
        const std::string n = std::to_string(MaxCells);
        diagnostics.InfoLogLine("ERROR: Too many cells for this version!!!");
        diagnostics.InfoLogLine("Number of computational cells is:Nx=" + std::to_string(sums[0]) +
                                " Ny=" + std::to_string(sums[1]) + " Nz=" + std::to_string(sums[2]));
        diagnostics.InfoLogLine("MaxNx=" + n + " MaxNy=" + n + " MaxNz=" + n);
        diagnostics.Notify(platform::MessageKind::Warning, "ERROR: Too many cells for this version!");
    }
}

namespace {

// Widths of one axis; returns the cell with the smallest width (1 when none is below 1e15).
int MakeAxisWidths(GridAxis a) {
    // a holds references, so these resets clear the grid's own lengths and widths before the sums
    // below.
    a.UsedLength = 0;
    a.TotalLength = 0;
    a.Width.Fill(0.0f);
    int smallestCell = 1;
    float smallest = 1e15f;
    for (int s = 1; s <= a.SegmentCount; ++s) {
        const float r = a.SegmentExpansion[s];
        const int n = a.SegmentCells[s];
        const float length = a.SegmentLength[s];
        // Geometric series: n cells growing by r with first width w fill L = w(1−rⁿ)/(1−r); e.g.
        // L=0.7, n=3, r=2 gives widths 0.1, 0.2, 0.4. r equal to 1 takes the uniform branch, where
        // that formula would divide by zero.
        float w = (r == 1.0f)
                      ? static_cast<float>(static_cast<double>(length) / n)
                      : static_cast<float>((1.0 - r) * static_cast<double>(length) /
                                           (1.0 - std::exp(n * std::log(static_cast<double>(r)))));
        // Cells of segment s run from MeshMap[s−1]+1 to MeshMap[s]; the MaxCells bound keeps the
        // writes inside the width array.
        for (int c = a.MeshMap[s - 1] + 1; c <= a.MeshMap[s] && c <= MaxCells; ++c) {
            a.Width[c] = w;
            a.TotalLength += w;
            // Only segments up to MaxUsed count toward UsedLength, which MakeCellCentres later
            // measures from the reference point.
            if (s <= a.MaxUsed) a.UsedLength += w;
            // Strict comparison keeps the first cell on ties.
            if (w < smallest) {
                smallest = w;
                smallestCell = c;
            }
            w = w * r;
        }
    }
    return smallestCell;
}

}  // namespace

void MakeCellWidths(State& state, platform::Diagnostics& diagnostics, bool log) {
    // Needs the maps from MakeIndexMaps, since widths are written through MeshMap.
    const int cx = MakeAxisWidths(AxisOf(state, 1));
    const int cy = MakeAxisWidths(AxisOf(state, 2));
    const int cz = MakeAxisWidths(AxisOf(state, 3));
    if (!log) return;
    const NumericalGrid& g = state.Grid;
    diagnostics.InfoLogLine("Smallest cell width : dx[" + std::to_string(cx) +
                            "]=" + FormatValue(g.CellDX[cx], false) + " dy[" +
                            std::to_string(cy) + "]=" + FormatValue(g.CellDY[cy], false) +
                            " dz[" + std::to_string(cz) + "]=" + FormatValue(g.CellDZ[cz], false));
}

namespace {

void MakeAxisCentres(GridAxis a) {
    const int n = a.CellCount;
    a.Centre.Fill(0.0f);
    // Cell 1's low face is at 0, so its centre is half its width; each next centre adds two half
    // widths, e.g. widths 0.1 and 0.2 give centres 0.05 and 0.2.
    a.Centre[1] = a.Width[1] / 2;
    for (int i = 1; i <= n - 1; ++i)
        a.Centre[i + 1] = a.Centre[i] + a.Width[i] / 2 + a.Width[i + 1] / 2;
}

// The largest of an export or cut-out bound is pulled back to the model extent.
void LimitToExtent(float& bound, float extent) {
    // A bound of 0 counts as unset and takes the full extent.
    if (bound == 0 || bound > extent) bound = extent;
}

}  // namespace

void MakeCellCentres(State& state) {
    for (int axis = 1; axis <= 3; ++axis) MakeAxisCentres(AxisOf(state, axis));

    if (state.Flags.DrawingHasObjects == 0) {
        for (int axis = 1; axis <= 3; ++axis) {
            GridAxis a = AxisOf(state, axis);
            // The extent is the high face of the last cell.
            a.ModelExtent = a.Centre[a.CellCount] + a.Width[a.CellCount] / 2;
        }
        DisplaySettings& d = state.Display;
        const NumericalGrid& g = state.Grid;
        LimitToExtent(d.MatlabXMax, g.ModelExtentX);
        LimitToExtent(d.MatlabYMax, g.ModelExtentY);
        LimitToExtent(d.MatlabZMax, g.ModelExtentZ);
        LimitToExtent(d.CutOutXMax, g.ModelExtentX);
        LimitToExtent(d.CutOutYMax, g.ModelExtentY);
        LimitToExtent(d.CutOutZMax, g.ModelExtentZ);
    }

    for (int axis = 1; axis <= 3; ++axis) {
        GridAxis a = AxisOf(state, axis);
        // MinUsed keeps its start value 10000 while no box defines it; the point is then 0.
        a.RefPoint = CellLineArray::InRange(a.MinUsed)
                         ? a.Centre[a.MinUsed] + a.Width[a.MinUsed] / 2
                         : 0.0f;
        a.UsedLength = a.UsedLength - a.RefPoint;
    }
}

int CellIndexAt(const NumericalGrid& grid, int axis, float x) {
    const CellLineArray* centre = nullptr;
    const CellLineArray* width = nullptr;
    int n = 0;
    switch (axis) {
        case 1: centre = &grid.CellXC, width = &grid.CellDX, n = grid.Nx; break;
        case 2: centre = &grid.CellYC, width = &grid.CellDY, n = grid.Ny; break;
        case 3: centre = &grid.CellZC, width = &grid.CellDZ, n = grid.Nz; break;
        default: return 0;
    }
    // The factor just under 1 puts a coordinate lying exactly on a high face into the cell below
    // it, not into the next one.
    const double target = 0.999999 * static_cast<double>(x);
    auto reached = [&](int c) {
        return target <= static_cast<double>((*centre)[c]) + static_cast<double>((*width)[c]) / 2;
    };
    // High faces never decrease, so the first cell that reaches the target is found by bisection.
    int lo = 1, hi = n;  // the answer lies in lo..hi (hi stands for "not before the last cell")
    // With n below 1, lo already exceeds hi and 1 is returned without reading the arrays.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (reached(mid)) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

void FitCellArrays(NumericalGrid& grid) {
    // An array fits only when it is non-empty and its three sizes equal Nx, Ny and Nz.
    const auto fits = [&](const auto& array) {
        return !array.Empty() && array.Nx() == grid.Nx && array.Ny() == grid.Ny &&
               array.Nz() == grid.Nz;
    };
    // All nine arrays are kept only when every one fits; a single mismatch reallocates them all.
    if (fits(grid.CellKind) && fits(grid.PostCellKind) && fits(grid.CellTemp) &&
        fits(grid.CondX) && fits(grid.CondY) && fits(grid.CondZ) && fits(grid.CellCap) &&
        fits(grid.CellFlow) && fits(grid.CellOwnerBox))
        return;
    grid.AllocateCellArrays(true);
    grid.ConductancesPrepared = 0;  // the new arrays hold no conductances
}

}  // namespace fento
