/*
 * Builds the lines of the sets text from the stored results. WriteSetsText returns a single line
 * until set flows exist; otherwise it gives the two sums, then the set table. AddSetTable collects
 * the sets whose area is at or below NoArea, and WriteSetsText lists them after the type flows.
 * Then come the heat sources, and with details the extreme positions. AddDetails skips the same
 * sets as the table, so both cover the same sets.
 */
#include "core/results/SetsText.h"

#include <algorithm>

#include "core/Helpers.h"
#include "core/results/BCTypeText.h"

namespace fento {

namespace {

// A set whose area is at or below this is treated as having no area: it gets no table or detail
// line. This matches the 1e-20 limit of the set evaluation, and the table's Q/Area never divides
// by such an area.
constexpr float NoArea = 1e-20f;

std::string Untrimmed(double x) { return FormatValue(x, false); }
std::string Trimmed(double x) { return FormatValue(x, true); }

std::string Position(float x, float y, float z) {
    return "(" + Trimmed(x) + "," + Trimmed(y) + "," + Trimmed(z) + ")";
}

std::string CellText(int i, int j, int k) {
    return "(" + std::to_string(i) + "," + std::to_string(j) + "," + std::to_string(k) + ")";
}

void AddSetTable(const State& state, std::vector<std::string>& lines, std::vector<int>& withoutArea) {
    lines.push_back("Set    Q[W]  q[W/m²]     Tmin    Tmax");
    // Bounded by both SetCount and MaxSets, so a count above the table's size never indexes past
    // Sets.
    for (int i = 1; i <= state.Problem.SetCount && i <= MaxSets; ++i) {
        const TSetRecord& set = state.Problem.Sets[i];
        if (set.Area <= NoArea) {
            withoutArea.push_back(i);
            continue;
        }
        // Sets 1 to 9 get a leading space so their numbers line up with two-digit ones: set 3
        // gives " 3   …" and set 12 gives "12   …". The second value is the mean flux, for example
        // Q = 5 W over 0.25 m² gives 20 W/m².
        lines.push_back((i <= 9 ? " " : "") + std::to_string(i) + "   " + Untrimmed(set.Q) + " " +
                        Untrimmed(set.Q / set.Area) + "  " + Untrimmed(set.TMin) + " " + Untrimmed(set.TMax));
    }
}

void AddTypeFlows(const State& state, std::vector<std::string>& lines) {
    lines.emplace_back();
    lines.push_back("Heat flow through surfaces of BC type:");
    for (int n = 1; n <= MaxBCTypes; ++n) {
        const float q = state.Problem.BCTypeDefs[n].Q;
        // A type whose flow is exactly 0 gets no line.
        if (q == 0) continue;
        lines.push_back(" " + std::to_string(n) + ": " + Untrimmed(q) + " W   " + FormatBCTypeText(state.Problem, n));
    }
}

void AddDetails(const State& state, std::vector<std::string>& lines) {
    lines.emplace_back();
    lines.push_back("Set             (x, y, z)     (i, j, k)");
    for (int c = 1; c <= state.Problem.SetCount && c <= MaxSets; ++c) {
        const TSetRecord& set = state.Problem.Sets[c];
        if (set.Area <= NoArea) continue;
        lines.push_back(" " + std::to_string(c) + " Tmin=" + Trimmed(set.TMin) + " " +
                        Position(set.TMinX, set.TMinY, set.TMinZ) + " " + CellText(set.TMinI, set.TMinJ, set.TMinK));
        lines.push_back("   Tmax=" + Trimmed(set.TMax) + " " + Position(set.TMaxX, set.TMaxY, set.TMaxZ) + " " +
                        CellText(set.TMaxI, set.TMaxJ, set.TMaxK));
    }
}

}  // namespace

void ListHeatSources(const State& state, std::vector<std::string>& lines) {
    const NumericalGrid& grid = state.Grid;
    lines.push_back("Box with heat source:");
    for (int n = 1; n <= state.Problem.HeatSourceCount && n <= MaxHeatSources; ++n) {
        const THeatSourceRecord& source = state.Problem.HeatSources[n];
        // These start values are replaced by any real temperature. A source with no interior or
        // surface cell in its range prints 1e15 and -1e15.
        double tMin = 1e15, tMax = -1e15;
        if (!grid.CellKind.Empty()) {
            // Clamp to the grid in force: a stale range never reads outside the arrays.
            const int i2 = std::min(source.CellI2, grid.Nx), j2 = std::min(source.CellJ2, grid.Ny),
                      k2 = std::min(source.CellK2, grid.Nz);
            // The lower bounds are raised to 1, so the ghost layer at index 0 is never read.
            for (int i = std::max(source.CellI1, 1); i <= i2; ++i)
                for (int j = std::max(source.CellJ1, 1); j <= j2; ++j)
                    for (int k = std::max(source.CellK1, 1); k <= k2; ++k) {
                        const std::uint8_t kind = grid.CellKind(i, j, k);
                        // Only material cells count; ghost and internal-corner cells inside the
                        // box are skipped.
                        if (kind != CellInterior && kind != CellSurface) continue;
                        const double t = grid.CellTemp(i, j, k);
                        if (t < tMin) tMin = t;
                        if (t > tMax) tMax = t;
                    }
        }
        // The part of the box that lies in material; only that part's power is reported. For
        // example, MaterialVolume 0.5 m³ and BoxVolume 2 m³ give share 0.25; Power 100 W then
        // prints Q=25 W and the note "25% of box (Q=100)".
        const double share = source.MaterialVolume / source.BoxVolume;
        lines.push_back(std::to_string(n) + "  Tmin=" + Trimmed(tMin) + " Tmax=" + Trimmed(tMax) +
                        "  Q=" + Trimmed(source.Power * share) + " W");
        // The note is left out only when nearly all of the box is material, which allows for
        // rounding in the volumes.
        if (share < 0.9999)
            lines.push_back("     (" + Trimmed(100 * share) + "% of box (Q=" + Trimmed(source.Power) +
                            ") belongs to computational volume)");
    }
}

std::vector<std::string> WriteSetsText(const State& state, bool details) {
    const RunState& run = state.Run;
    if (!run.SetFlowsAvailable) return {"Nothing yet calculated"};
    std::vector<std::string> lines;
    lines.push_back("Sum pos flows through sets: " + Untrimmed(run.PositiveSetFlow) + " W");
    lines.push_back("Net heat flow through sets: " + Trimmed(run.NetSetFlow) + " W");
    lines.emplace_back();
    std::vector<int> withoutArea;
    AddSetTable(state, lines, withoutArea);
    // The internal-flow sum is shown only for steady runs that stop on it.
    if (state.Solver.AnalysisIsSteady && state.Solver.StopOnInternalFlowSum)
        lines.push_back("Sum int Q=" + Trimmed(run.SumInternalFlow) + " W");
    // Without sets the per-type flows are not listed.
    if (state.Problem.SetCount <= 0) lines.push_back("No sets defined...");
    else AddTypeFlows(state, lines);
    if (!withoutArea.empty()) {
        std::string line = "Area is zero for the following surfaces:";
        for (int set : withoutArea) line += " " + std::to_string(set);
        lines.push_back(line);
    }
    if (state.Problem.HeatSourceCount > 0) ListHeatSources(state, lines);
    if (details) AddDetails(state, lines);
    return lines;
}

}  // namespace fento
