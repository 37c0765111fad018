#pragma once
// Heat flows through the boundary-condition surfaces: per set (with the extreme surface
// temperatures), per boundary type, per record column, the heat-balance error, and the set
// areas with the check for overlapping surfaces. Flows W (positive into the body), areas m²,
// temperatures °C.
//
// A boundary face lies between a surface cell (kind 2) and a ghost or internal-corner cell
// (kind 3, 4, 11 or 100). The plane faces of a surface at input-mesh line p along its normal
// are those between cell p and p + 1 (cell numbers) over its in-plane cell ranges.

#include <functional>

#include "core/model/GridAccess.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// Called between surfaces so that a window can let pending events run; may be empty. It must
// not change the model.
using PendingEventsHook = std::function<void()>;

// Sums of face flows: net, of absolute values, and of the positive ones.
struct FlowSums {
    float Total = 0, Absolute = 0, Positive = 0;
};

// Adds the flow into the body through the plane face between low and high cell (neighbours
// along axis; area m², conductance W/K) of surface number surface to sums. Nothing is added
// when the pair is no boundary face.
void AddSurfaceFaceFlow(const State& state, FlowSums& sums, float area, float conductance,
                        int axis, int surface, const CellIndex& low, const CellIndex& high);

// Flow into the body through the face of internal-corner cell corner, set by surface number
// surface, next to material cell material: the first entry of the corner with that surface
// decides (kind 0: area·q; kind 1: conductance·(T − T of the material cell); kind 3 with the
// time-function value). 0 when there is none.
float FaceListFlowOfSurface(const State& state, const FaceList& list, int count, int surface,
                            float area, float conductance, const CellIndex& corner,
                            const CellIndex& material);

// Raises set.TMax and lowers set.TMin by the centre and corner temperatures of the boundary
// face between low and high (neighbours along axis), with the positions (m, from the reference
// point) and surface-cell indices (from MinUsedI/J/K) of the new extremes.
void SetExtremes(State& state, platform::Diagnostics& diagnostics, TSetRecord& set, int axis,
                 const CellIndex& low, const CellIndex& high);

// Totals of one evaluation of all sets with an area above 1e-20.
struct SetFlowTotals {
    float Net = 0;       // W, including the heat sources
    float Absolute = 0;  // W
    float Positive = 0;  // W
    float Area = 0;      // m², sum of the areas of the sets evaluated
};

// The evaluation behind CalcSetFlows and the set report: the set and type flows, with extremes
// when asked, AccumulatedFlow and HeatBalanceError (kept when no set has an area). afterSet,
// when given, is called with each set number evaluated.
SetFlowTotals EvaluateSetFlows(State& state, platform::Diagnostics& diagnostics,
                               bool withExtremes, const std::function<void(int set)>& afterSet,
                               const PendingEventsHook& pendingEvents);

// Evaluates every set: PrevHeatBalanceError := HeatBalanceError, then EvaluateSetFlows and
// NetSetFlow, AbsSetFlowSum, PositiveSetFlow.
void CalcSetFlows(State& state, platform::Diagnostics& diagnostics, bool withExtremes,
                  const PendingEventsHook& pendingEvents = {});

// q := the flow into the body through the surfaces of record column column; AccumulatedFlow
// grows by it.
void CalcRecordFlow(State& state, int column, float& q,
                    const PendingEventsHook& pendingEvents = {});

// Adds width1·width2 to sum when the pair of cells a, b is a boundary face.
void FaceOnBCSurface(const State& state, float& sum, const CellIndex& a, const CellIndex& b,
                     float width1, float width2);

// Area of every set: the boundary faces of its surfaces. One info-log line per set.
void ComputeSetAreas(State& state, platform::Diagnostics& diagnostics);

// The area (m²) shared by boundary surfaces s and t: planes of one axis at the same mesh line,
// over the boundary faces in both; 0 for any other pair.
float SurfaceOverlapArea(const State& state, int s, int t);
// True when any two boundary surfaces share an area: the heat-flow stop criterion then counts
// that area twice and cannot be met.
bool AnySurfaceOverlap(const State& state);

// Warns of pairs of surfaces in the same plane that share boundary faces (their flows would
// count twice): the lines go to the message window and, together, into one warning.
void CheckSurfaceOverlaps(State& state, platform::Diagnostics& diagnostics);

}  // namespace fento
