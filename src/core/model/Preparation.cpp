#include "core/model/Preparation.h"

#include <bit>
#include <type_traits>

#include "core/model/BoundaryCells.h"
#include "core/model/CellModel.h"
#include "core/model/Conductances.h"
#include "core/model/FaceLists.h"
#include "core/solver/FunctionUse.h"
#include "core/model/MeshGeometry.h"
#include "core/model/PreparationLog.h"
#include "core/solver/SolverKernels.h"

namespace fento {

namespace {

// FNV-1a over the values fed to it.
class KeyBuilder {
public:
    template <class T>
    void Add(T value) {
        static_assert(std::is_arithmetic_v<T>);
        std::uint64_t bits = 0;
        if constexpr (std::is_same_v<T, float>) bits = std::bit_cast<std::uint32_t>(value);
        else if constexpr (std::is_same_v<T, double>) bits = std::bit_cast<std::uint64_t>(value);
        else bits = static_cast<std::uint64_t>(value);
        for (int byte = 0; byte < 8; ++byte) {
            key_ ^= (bits >> (8 * byte)) & 0xFF;
            key_ *= 0x100000001B3ull;
        }
    }
    void AddRange(const TMeshRange& r) {
        for (int v : {r.I1, r.J1, r.K1, r.I2, r.J2, r.K2}) Add(v);
    }
    std::uint64_t Key() const { return key_; }

private:
    std::uint64_t key_ = 0xCBF29CE484222325ull;
};

void ClearCellKinds(NumericalGrid& grid) {
    if (!grid.CellKind.Empty()) grid.CellKind.Fill(CellVoid);
}

}  // namespace

std::uint64_t ModelInputKey(const State& state) {
    KeyBuilder key;
    const InputMesh& m = state.Mesh;
    for (int count : {m.SegmentCountX, m.SegmentCountY, m.SegmentCountZ}) key.Add(count);
    for (int s = 1; s <= MaxSegments; ++s) {
        key.Add(m.SegmentCellsX[s]), key.Add(m.SegmentCellsY[s]), key.Add(m.SegmentCellsZ[s]);
        key.Add(m.SegmentLengthX[s]), key.Add(m.SegmentLengthY[s]), key.Add(m.SegmentLengthZ[s]);
        key.Add(m.SegmentExpansionX[s]), key.Add(m.SegmentExpansionY[s]);
        key.Add(m.SegmentExpansionZ[s]);
    }
    const ProblemTables& p = state.Problem;
    key.Add(p.BoxCount);
    for (int b = 1; b <= p.BoxCount; ++b) {
        const TBoxRecord& box = p.Boxes[b];
        key.AddRange(box);
        key.Add(box.Conductivity), key.Add(box.Capacity);
        key.Add(box.CylX), key.Add(box.CylY), key.Add(box.CylZ), key.Add(box.Sphere);
    }
    key.Add(p.EmptyBoxCount);
    for (int e = 1; e <= p.EmptyBoxCount; ++e) key.AddRange(p.EmptyBoxes[e]);
    key.Add(p.HeatSourceCount);
    for (int h = 1; h <= p.HeatSourceCount; ++h) key.AddRange(p.HeatSources[h]);
    key.Add(p.BCTypeCount);
    for (int t = 1; t <= MaxBCTypes; ++t) {
        key.Add(p.BCTypes[t].Kind), key.Add(p.BCTypes[t].Value);
        key.Add(p.BCTypes[t].SurfaceResistance);
    }
    key.Add(p.BCSurfaceCount);
    for (int s = 1; s <= p.BCSurfaceCount; ++s) {
        key.AddRange(p.BCSurfaces[s]);
        key.Add(p.BCSurfaces[s].BCType);
    }
    key.Add(p.ResistancePlaneCount);
    for (int r = 1; r <= p.ResistancePlaneCount; ++r) {
        key.AddRange(p.ResistancePlanes[r]);
        key.Add(p.ResistancePlanes[r].Resistance);
    }
    return key.Key();
}

void PrepareMeshAndConductances(State& state, platform::Diagnostics& diagnostics,
                                StepReader* steps, PreparationPurpose purpose) {
    // Every preparation starts afresh: a failure left by an earlier one (a field load's
    // "Only transient simulations ..." among them) is not this one's.
    state.Run.PreparationFailed = 0;
    NumericalGrid& g = state.Grid;
    g.KernelData.reset();
    ClearFaceLists(g);
    state.Run.MaxCellTemp = 0;
    state.Run.MinCellTemp = 0;
    ClearCellKinds(g);
    MakeIndexMaps(state, diagnostics, true);
    if (state.Run.PreparationFailed) return;
    FitCellArrays(g);

    MakeCellWidths(state, diagnostics, true);
    diagnostics.InfoLogLine("Preparing mesh and conductances...");
    MakeCellCentres(state);
    BoxesIntoCells(state);

    // Every step runs even after one of them failed; the caller tests the flag.
    ComputeFaceResistances(state);
    LogBoxTable(state, diagnostics);
    LogCellWidths(state, diagnostics);
    FindInternalCorners(state, diagnostics, true);
    SetDefaultGhosts(state, true);
    ApplyBCPlanes(state, true);
    ApplyResistancePlanes(state);
    ResistancesToConductances(state);
    AssignDefaultFaceBC(state);
    AssignPlaneFaceBC(state);
    ComputeStableTimeStep(state, diagnostics);
    if (state.Solver.AnalysisIsSteady) SetSteadyPseudoCapacity(state);
    if (purpose == PreparationPurpose::Run) CheckFunctionUse(state, diagnostics, steps);

    g.ConductancesPrepared = 1;
    g.ConductanceInputKey = ModelInputKey(state);
    g.KernelData = BuildSolverKernelData(state);
}

void PrepareCellMap(State& state) {
    platform::Diagnostics silent;  // the light preparation writes no info-log lines
    NumericalGrid& g = state.Grid;
    g.KernelData.reset();
    ClearFaceLists(g);
    ClearCellKinds(g);
    MakeIndexMaps(state, silent, false);
    if (state.Run.PreparationFailed) return;
    FitCellArrays(g);

    MakeCellWidths(state, silent, false);
    MakeCellCentres(state);
    const bool startTemperatures = BoxesIntoCells(state);
    // Conductances of the present input stay usable (a run continued after saving the
    // temperature field, for one). Those of an input since changed do not belong to the model
    // shown: where the temperatures are reset with the input, or the cells have just taken
    // their start temperatures, the present input's are made in their place. Face
    // temperatures and flows then read what the first iteration starts from: a face held
    // without surface resistance reads its held temperature, not that of the cell beside it.
    const bool inputChanged = !g.ConductancesPrepared || g.ConductanceInputKey != ModelInputKey(state);
    const bool withConductances =
        inputChanged &&
        (startTemperatures || (state.Flags.AlwaysResetTemperatures && !state.Flags.KeepTemperatures));
    if (withConductances) ComputeFaceResistances(state);
    FindInternalCorners(state, silent, false);
    SetDefaultGhosts(state, withConductances);
    ApplyBCPlanes(state, withConductances);
    if (withConductances) {
        ApplyResistancePlanes(state);
        ResistancesToConductances(state);
    }
    AssignDefaultFaceBC(state);
    AssignPlaneFaceBC(state);
    CountCells(state, silent, false);
    if (withConductances) {
        g.ConductancesPrepared = 1;
        g.ConductanceInputKey = ModelInputKey(state);
    }
}

}  // namespace fento
