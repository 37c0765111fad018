/*
 * Fills the cell maps from the problem's boxes and places the boundary surfaces and heat sources
 * on the grid. BoxesIntoCells (the solver map CellKind) and BuildPostCellMap (PostCellKind) follow
 * one sequence. They fit the arrays, decide through the grid key whether start temperatures are
 * written, and mark each box's range by its shape in box order, so later boxes win. They then cut
 * the empty boxes, mark the surface cells and set the cell ranges of the surfaces and sources. The
 * helpers at the end read the finished maps: the conductivity of a cell, a box's display colour
 * and the number of computational cells.
 */
#include "core/model/CellModel.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/model/BoxShape.h"
#include "core/model/MeshGeometry.h"

namespace fento {

namespace {

// The grid as a key: cell counts and the bits of every cell width (FNV-1a), never 0.
std::uint64_t GridKey(const NumericalGrid& g) {
    // The cell counts and widths are fed in byte by byte, low byte first, so a change in any width
    // bit or cell count changes the input that is hashed.
    std::uint64_t key = 14695981039346656037ull;
    const auto mix = [&key](std::uint32_t value) {
        for (int byte = 0; byte < 4; ++byte) {
            key ^= (value >> (8 * byte)) & 0xFFu;
            key *= 1099511628211ull;
        }
    };
    const auto widths = [&](const CellLineArray& cells, int n) {
        mix(static_cast<std::uint32_t>(n));
        for (int i = 1; i <= n; ++i) mix(std::bit_cast<std::uint32_t>(cells[i]));
    };
    widths(g.CellDX, g.Nx);
    widths(g.CellDY, g.Ny);
    widths(g.CellDZ, g.Nz);
    // 0 is kept free because TakeStartTemperatures reads a stored key of 0 as "no grid recorded
    // yet".
    return key == 0 ? 1 : key;
}

// Whether this placement sets the start temperatures: when they are not valid, and when the
// field was placed on another grid (a validation that changed the mesh carries the cells'
// values over by index, which makes no field of the new grid). Records the grid in force.
// The set flows of the field replaced describe cells that no longer hold it: the sets window
// and the line curve say that nothing is calculated until a run evaluates the new field, and
// the next run starts that field at time 0 (StartFieldPlaced).
bool TakeStartTemperatures(State& state) {
    NumericalGrid& g = state.Grid;
    const std::uint64_t key = GridKey(g);
    // A first placement (stored key 0) never counts as another grid, so only TemperaturesValid
    // decides in that case.
    const bool otherGrid = g.TemperatureGridKey != 0 && g.TemperatureGridKey != key;
    g.TemperatureGridKey = key;
    const bool start = state.Flags.TemperaturesValid == 0 || otherGrid;
    if (start) {
        state.Run.SetFlowsAvailable = 0;
        state.Run.StartFieldPlaced = 1;
    }
    return start;
}

double StartTemperature(const State& state, const TBoxRecord& box) {
    // Within an auto-mesh run that reuses old temperatures, every box starts at MeanBCTemp, which
    // BuildPostCellMap derives from the temperature conditions, instead of at its own StartTemp.
    if (state.Flags.UseOldTemperatures && state.Flags.AutoMeshRunning) return state.Run.MeanBCTemp;
    return box.StartTemp;
}

template <class Visit>
void ForRange(const TMeshRange& r, Visit visit) {
    for (int i = r.CellI1; i <= r.CellI2; ++i)
        for (int j = r.CellJ1; j <= r.CellJ2; ++j)
            for (int k = r.CellK1; k <= r.CellK2; ++k) visit(i, j, k);
}

// SetCellRange is called here as well, so the empty boxes' ranges follow the current mesh.
void ClearEmptyBoxes(State& state, CellArray<std::uint8_t>& kinds) {
    for (int e = 1; e <= state.Problem.EmptyBoxCount; ++e) {
        TEmptyBoxRecord& box = state.Problem.EmptyBoxes[e];
        SetCellRange(box, state.Mesh);
        ForRange(box, [&](int i, int j, int k) { kinds(i, j, k) = CellVoid; });
    }
}

// Cell ranges of the surfaces, then heat-source volumes (material from the solver map).
void PlaceSurfacesAndSources(State& state) {
    ProblemTables& p = state.Problem;
    const NumericalGrid& g = state.Grid;
    for (int s = 1; s <= p.BCSurfaceCount; ++s) SetCellRange(p.BCSurfaces[s], state.Mesh);
    for (int h = 1; h <= p.HeatSourceCount; ++h) {
        THeatSourceRecord& source = p.HeatSources[h];
        SetCellRange(source, state.Mesh);
        // Only material cells count towards MaterialVolume, while BoxVolume covers the whole
        // range.
        double material = 0;
        ForRange(source, [&](int i, int j, int k) {
            if (IsMaterial(g.CellKind(i, j, k)))
                material += static_cast<double>(g.CellDX[i]) * g.CellDY[j] * g.CellDZ[k];
        });
        double sx = 0, sy = 0, sz = 0;
        for (int i = source.CellI1; i <= source.CellI2; ++i) sx += g.CellDX[i];
        for (int j = source.CellJ1; j <= source.CellJ2; ++j) sy += g.CellDY[j];
        for (int k = source.CellK1; k <= source.CellK2; ++k) sz += g.CellDZ[k];
        source.MaterialVolume = material;
        source.BoxVolume = sx * sy * sz;
        // A range with no width gets volume 1 and no power, so the density is 0 and there is no
        // division by zero. Example: widths summing to 0.2, 0.1 and 0.5 m give 0.01 m³, and 50 W
        // then gives 5000 W/m³.
        if (source.BoxVolume <= 0) {
            source.BoxVolume = 1;
            source.Power = 0;
        }
        source.PowerDensity = source.Power / source.BoxVolume;
    }
}

}  // namespace

void MarkSurfaceCells(const NumericalGrid& g, CellArray<std::uint8_t>& kinds) {
    // The loop reads the neighbour at ±1 along each axis, so the arrays must hold the layers at
    // index 0 and N+1. The stride along k is 1, which is why n advances by one in the inner loop.
    const std::size_t sj = kinds.StrideJ(), si = kinds.StrideI();
    std::uint8_t* v = kinds.Data();
    for (int i = 1; i <= g.Nx; ++i)
        for (int j = 1; j <= g.Ny; ++j) {
            std::size_t n = kinds.Index(i, j, 1);
            for (int k = 1; k <= g.Nz; ++k, ++n) {
                if (v[n] == CellVoid) continue;
                // Marking in place does not disturb the test: a cell turned into a surface cell is
                // still not void, so it does not change its neighbours' result.
                if (v[n - si] == CellVoid || v[n + si] == CellVoid || v[n - sj] == CellVoid ||
                    v[n + sj] == CellVoid || v[n - 1] == CellVoid || v[n + 1] == CellVoid)
                    v[n] = CellSurface;
            }
        }
}

bool BoxesIntoCells(State& state) {
    NumericalGrid& g = state.Grid;
    FitCellArrays(g);
    // Owners restart at 0 on every placement; CellConductivity returns 0 for a material cell whose
    // owner is 0.
    g.CellOwnerBox.Fill(0);
    const bool setTemperatures = TakeStartTemperatures(state);
    for (int b = 1; b <= state.Problem.BoxCount; ++b) {
        TBoxRecord& box = state.Problem.Boxes[b];
        SetCellRange(box, state.Mesh);
        SetBoxGeometry(box, g);
        const BoxShapeTest shape(box, g);
        const double start = StartTemperature(state, box);
        const auto owner = static_cast<std::uint16_t>(b);
        ForRange(box, [&](int i, int j, int k) {
            const std::size_t n = g.CellKind.Index(i, j, k);
            // A later box overwrites the kind and owner set by an earlier one. A cell of the range
            // that lies outside the shape keeps its earlier kind, but still takes this box's start
            // temperature.
            if (shape.Contains(i, j, k)) {
                g.CellKind[n] = CellInterior;
                g.CellOwnerBox[n] = owner;
            }
            if (setTemperatures) g.CellTemp[n] = start;
        });
    }
    // Set after the loop, so a later call writes temperatures again only when the grid key
    // changes.
    state.Flags.TemperaturesValid = 1;
    // Run after all boxes, so an empty box clears material whichever box placed it. Running it
    // before the surface marking makes the faces it cuts into surface cells.
    ClearEmptyBoxes(state, g.CellKind);
    MarkSurfaceCells(g, g.CellKind);
    PlaceSurfacesAndSources(state);
    return setTemperatures;
}

void BuildPostCellMap(State& state) {
    NumericalGrid& g = state.Grid;
    FitCellArrays(g);
    g.PostCellKind.Fill(CellVoid);

    // MeanBCTemp is the midpoint of the largest and smallest temperature-condition values: 20 and
    // −10 °C give 5 °C. With no temperature type, the starting values cancel out and give 0.
    float largest = -1e10f, smallest = 1e10f;
    for (int t = 1; t <= state.Problem.BCTypeCount && t <= MaxBCTypes; ++t) {
        const TBCTypeRecord& type = state.Problem.BCTypes[t];
        if (type.Kind != BCKindTemperature) continue;
        if (type.Value > largest) largest = type.Value;
        if (type.Value < smallest) smallest = type.Value;
    }
    state.Run.MeanBCTemp = (largest + smallest) / 2;

    const bool setTemperatures = TakeStartTemperatures(state);
    for (int b = 1; b <= state.Problem.BoxCount; ++b) {
        TBoxRecord& box = state.Problem.Boxes[b];
        SetCellRange(box, state.Mesh);
        SetBoxGeometry(box, g);
        const BoxShapeTest shape(box, g);
        const double start = StartTemperature(state, box);
        ForRange(box, [&](int i, int j, int k) {
            const std::size_t n = g.PostCellKind.Index(i, j, k);
            // A box with ColorIndex 0 clears its whole range to void in the display map, whatever
            // its shape.
            if (box.ColorIndex == 0) g.PostCellKind[n] = CellVoid;
            else if (shape.Contains(i, j, k)) g.PostCellKind[n] = CellInterior;
            if (setTemperatures) g.CellTemp[n] = start;
        });
    }
    state.Flags.TemperaturesValid = 1;
    ClearEmptyBoxes(state, g.PostCellKind);
    MarkSurfaceCells(g, g.PostCellKind);
    PlaceSurfacesAndSources(state);
}

bool CellInBoxShape(const State& state, int b, int i, int j, int k) {
    return CellInBoxShape(state.Problem.Boxes[b], state.Grid, i, j, k);
}

float CellConductivity(const State& state, int i, int j, int k) {
    const NumericalGrid& g = state.Grid;
    const std::size_t n = g.CellKind.Index(i, j, k);
    // The value 1e15 makes HalfResistance of a void or ghost cell vanish.
    if (!IsMaterial(g.CellKind[n])) return 1e15f;
    const int owner = g.CellOwnerBox[n];
    return owner == 0 ? 0.0f : state.Problem.Boxes[owner].Conductivity;
}

int BoxDisplayColor(const State& state, int b) {
    const TBoxRecord& box = state.Problem.Boxes[b];
    // A colour of 255 means the colour comes from the legend entry whose value matches the
    // conductivity within 1e-6. Only entries 1 to 15 are searched, and entry 0 is the fallback.
    if (box.Color != 255) return box.Color;
    const DisplaySettings& d = state.Display;
    for (int k = 1; k <= d.LegendCount && k <= 15; ++k)
        if (std::fabs(static_cast<double>(d.LegendValues[k]) - box.Conductivity) < 1e-6) return d.LegendColors[k];
    return d.LegendColors[0];
}

void CountCells(State& state, platform::Diagnostics& diagnostics, bool log) {
    const NumericalGrid& g = state.Grid;
    int count = 0;
    if (!g.CellKind.Empty())
        for (int i = 1; i <= g.Nx; ++i)
            for (int j = 1; j <= g.Ny; ++j)
                for (int k = 1; k <= g.Nz; ++k)
                    if (IsMaterial(g.CellKind(i, j, k))) ++count;
    state.Run.ComputationalCellCount = count;
    if (!log) return;
    const InputMesh& m = state.Mesh;
    const auto used = [](const MeshMapArray& map, int segments, int lo, int hi) {
        // The number reported for each axis is MeshCell at the highest used index minus MeshCell
        // at the lowest, taken through that axis's mesh map.
        return std::to_string(MeshCell(map, segments, hi) - MeshCell(map, segments, lo));
    };
    diagnostics.InfoLogLine("Number of computational cells=" + std::to_string(count) + ", Nx=" +
                            used(m.MeshMapX, m.SegmentCountX, g.MinUsedI, g.MaxUsedI) + " Ny=" +
                            used(m.MeshMapY, m.SegmentCountY, g.MinUsedJ, g.MaxUsedJ) + " Nz=" +
                            used(m.MeshMapZ, m.SegmentCountZ, g.MinUsedK, g.MaxUsedK));
}

}  // namespace fento
