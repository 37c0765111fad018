/*
 * Writes two info-log tables for the full preparation. One gives each box's size, summed from the
 * input segment lengths between its mesh lines, with its material values. The other gives a column
 * of cell widths per axis across the used range, with their sums. Both read mesh maps and widths
 * built by MeshGeometry, so they must run after the widths exist.
 */
#include "core/model/PreparationLog.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/Helpers.h"
#include "core/model/MeshGeometry.h"

namespace fento {

namespace {

// Sum of the segment lengths between two input-mesh lines, in single precision.
float SegmentSpan(const SegmentFloats& lengths, int segmentCount, int first, int last) {
    float sum = 0;
    for (int s = std::max(first + 1, 1); s <= std::min(last, segmentCount); ++s) sum += lengths[s];
    return sum;
}

}  // namespace

void LogBoxTable(const State& state, platform::Diagnostics& diagnostics) {
    const InputMesh& m = state.Mesh;
    diagnostics.InfoLogLine("Box      DX        DY        DZ       Lambda    Vol.cap     Temp ");
    for (int b = 1; b <= state.Problem.BoxCount; ++b) {
        const TBoxRecord& box = state.Problem.Boxes[b];
        const float dx = SegmentSpan(m.SegmentLengthX, m.SegmentCountX, box.I1, box.I2);
        const float dy = SegmentSpan(m.SegmentLengthY, m.SegmentCountY, box.J1, box.J2);
        const float dz = SegmentSpan(m.SegmentLengthZ, m.SegmentCountZ, box.K1, box.K2);
        diagnostics.InfoLogLine(std::to_string(b) + "    " + FormatValue(dx, false) + "   " +
                                FormatValue(dy, false) + "    " + FormatValue(dz, false) +
                                "     " + FormatValue(box.Conductivity, false) + "   " +
                                FormatValue(box.Capacity, false) + "   " +
                                FormatValue(box.StartTemp, false));
    }
}

void LogCellWidths(const State& state, platform::Diagnostics& diagnostics) {
    const InputMesh& m = state.Mesh;
    const NumericalGrid& g = state.Grid;
    // The first used cell is the last cell before MinUsed's mesh line; rows count from there, so
    // row m reads width first+m.
    const int x0 = MeshCell(m.MeshMapX, m.SegmentCountX, g.MinUsedI);
    const int y0 = MeshCell(m.MeshMapY, m.SegmentCountY, g.MinUsedJ);
    const int z0 = MeshCell(m.MeshMapZ, m.SegmentCountZ, g.MinUsedK);
    // Never past the grid, whatever the used range says.
    const auto rows = [](int last, int first, int cells) {
        // Rows are last minus first, capped at cells minus first and never negative; e.g. last 12,
        // first 4 and 10 cells give 6 rows.
        return std::max(0, std::min(last - first, cells - first));
    };
    const int nx = rows(MeshCell(m.MeshMapX, m.SegmentCountX, g.MaxUsedI), x0, g.Nx);
    const int ny = rows(MeshCell(m.MeshMapY, m.SegmentCountY, g.MaxUsedJ), y0, g.Ny);
    const int nz = rows(MeshCell(m.MeshMapZ, m.SegmentCountZ, g.MaxUsedK), z0, g.Nz);
    diagnostics.InfoLogLine("Min used i=" + std::to_string(x0) + "  j=" + std::to_string(y0) +
                            "  k=" + std::to_string(z0));
    diagnostics.InfoLogLine("------- Computational cells -------");
    diagnostics.InfoLogLine(" m      dx[m]         dy[m]        dz[m]");
    float sx = 0, sy = 0, sz = 0;
    const auto column = [](const CellLineArray& widths, int first, int m, int n, float& sum,
                           const char* blank) {
        // An axis with fewer rows than the longest prints blanks so later columns stay aligned;
        // only printed widths enter the sum.
        if (m > n) return std::string(blank);
        sum += widths[first + m];
        return FormatValue(widths[first + m], false) + "       ";
    };
    // The table runs as long as the longest axis.
    for (int row = 1; row <= std::max({nx, ny, nz}); ++row) {
        char number[16];
        std::snprintf(number, sizeof number, "%2d", row);
        std::string line = std::string(number) + "   ";
        line += column(g.CellDX, x0, row, nx, sx, "              ");
        line += column(g.CellDY, y0, row, ny, sy, "              ");
        line += column(g.CellDZ, z0, row, nz, sz, "               ");
        diagnostics.InfoLogLine(line);
    }
    diagnostics.InfoLogLine("Sum=" + FormatValue(sx, false) + "       " + FormatValue(sy, false) +
                            "        " + FormatValue(sz, false));
}

}  // namespace fento
