/*
 * Keeps the six boundary face lists of the internal-corner cells and gives their entries boundary
 * conditions. Entries are added with AppendFaceEntry after ClearFaceLists, and occupy indices
 * 1..Count. Every assignment goes through AssignEntry, which copies a type's Kind and Value into
 * the entry, so a later assignment overrides an earlier one. AssignPlaneFaceBC finds entries
 * through a per-list FaceIndex instead of scanning each list.
 */
#include "core/model/FaceLists.h"

#include <unordered_map>

namespace fento {

FaceListRef FaceListOf(NumericalGrid& g, FaceSide side) {
    switch (side) {
        case FaceSide::XMin: return {g.FacesXMin, g.FaceCountXMin};
        case FaceSide::XMax: return {g.FacesXMax, g.FaceCountXMax};
        case FaceSide::YMin: return {g.FacesYMin, g.FaceCountYMin};
        case FaceSide::YMax: return {g.FacesYMax, g.FaceCountYMax};
        case FaceSide::ZMin: return {g.FacesZMin, g.FaceCountZMin};
        // ZMax and any value outside the enum both reach the return below, so every path returns a
        // list.
        case FaceSide::ZMax: break;
    }
    return {g.FacesZMax, g.FaceCountZMax};
}

void ClearFaceLists(NumericalGrid& grid) {
    for (FaceSide side : AllFaceSides) FaceListOf(grid, side).Count = 0;
    grid.FaceListsTruncated = 0;
}

bool AppendFaceEntry(NumericalGrid& grid, FaceSide side, int i, int j, int k) {
    FaceListRef list = FaceListOf(grid, side);
    if (list.Count >= MaxFaceEntries) {
        grid.FaceListsTruncated = 1;
        return false;
    }
    // Count is raised before the store, so the first entry goes to index 1 and Count always names
    // the last stored entry.
    ++list.Count;
    list.List[list.Count] = TBCFaceEntry{i, j, k, 0, 0, 0.0f};
    return true;
}

namespace {

void AssignEntry(State& state, TBCFaceEntry& entry, int type, int surface) {
    if (type < 1 || type > MaxBCTypes) return;  // not a type: the entry keeps its condition
    ProblemTables& p = state.Problem;
    const TBCTypeRecord& bc = p.BCTypes[type];
    entry.Kind = bc.Kind;
    if (bc.Kind == BCKindTemperature) p.BCTypeDefs[type].InUse = 1;
    // Other kinds keep the entry's earlier Value. The function kind copies the time function's
    // present value, which does not follow later changes.
    if (bc.Kind == BCKindHeatFlow || bc.Kind == BCKindTemperature) entry.Value = bc.Value;
    else if (bc.Kind == BCKindTimeFunction) entry.Value = p.TimeFunction.Value;
    entry.BCSurface = surface;
}

}  // namespace

void AssignFaceBC(State& state, FaceSide side, int type, int surface) {
    FaceListRef list = FaceListOf(state.Grid, side);
    for (int e = 1; e <= list.Count; ++e) AssignEntry(state, list.List[e], type, surface);
}

void AssignFaceBC(State& state, FaceSide side, int type, int surface, int i, int j, int k) {
    FaceListRef list = FaceListOf(state.Grid, side);
    // A linear scan of the whole list on every call; AssignPlaneFaceBC uses FaceIndex instead for
    // its many cells.
    for (int e = 1; e <= list.Count; ++e) {
        TBCFaceEntry& entry = list.List[e];
        if (entry.I == i && entry.J == j && entry.K == k) AssignEntry(state, entry, type, surface);
    }
}

void AssignDefaultFaceBC(State& state) {
    for (FaceSide side : AllFaceSides) AssignFaceBC(state, side, 1, 0);
}

namespace {

// The entries of one list by corner cell, so that a plane finds its cells without a scan of
// the whole list per cell.
class FaceIndex {
public:
    FaceIndex(NumericalGrid& grid, FaceSide side) : grid_(grid) {
        FaceListRef list = FaceListOf(grid, side);
        for (int e = 1; e <= list.Count; ++e) {
            const TBCFaceEntry& entry = list.List[e];
            // The pointers stay valid because FaceList allocates its full storage at once. The
            // multimap keeps every entry of a corner cell that appears more than once.
            entries_.emplace(grid.CellKind.Index(entry.I, entry.J, entry.K), &list.List[e]);
        }
    }
    bool Empty() const { return entries_.empty(); }
    void Assign(State& state, int i, int j, int k, int type, int surface) {
        auto [first, last] = entries_.equal_range(grid_.CellKind.Index(i, j, k));
        for (auto it = first; it != last; ++it) AssignEntry(state, *it->second, type, surface);
    }

private:
    NumericalGrid& grid_;
    std::unordered_multimap<std::size_t, TBCFaceEntry*> entries_;
};

struct PlaneAxis {
    FaceSide Low, High;  // lists of the corner cell below and above the plane
    int Di, Dj, Dk;      // step across the plane
};

}  // namespace

void AssignPlaneFaceBC(State& state) {
    NumericalGrid& g = state.Grid;
    ProblemTables& p = state.Problem;
    // The corner cell below an x-plane has its surface cell at I+1, so its entry is in the XMax
    // list. The cell above has it at I−1, in XMin.
    const PlaneAxis axes[3] = {{FaceSide::XMax, FaceSide::XMin, 1, 0, 0},
                               {FaceSide::YMax, FaceSide::YMin, 0, 1, 0},
                               {FaceSide::ZMax, FaceSide::ZMin, 0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        FaceIndex below(g, axes[axis].Low), above(g, axes[axis].High);
        if (below.Empty() && above.Empty()) continue;
        const PlaneAxis& a = axes[axis];
        for (int s = 1; s <= p.BCSurfaceCount; ++s) {
            const TBCSurfaceRecord& surface = p.BCSurfaces[s];
            // A surface that is flat along this axis is a plane normal to it.
            const bool isPlane = (axis == 0 && surface.I1 == surface.I2) ||
                                 (axis == 1 && surface.J1 == surface.J2) ||
                                 (axis == 2 && surface.K1 == surface.K2);
            if (!isPlane) continue;
            // The cell range along the normal is empty: its first cell is the one above the plane.
            const int i1 = surface.CellI1;
            const int i2 = axis == 0 ? surface.CellI1 : surface.CellI2;
            const int j2 = axis == 1 ? surface.CellJ1 : surface.CellJ2;
            const int k2 = axis == 2 ? surface.CellK1 : surface.CellK2;
            for (int i = i1; i <= i2; ++i)
                for (int j = surface.CellJ1; j <= j2; ++j)
                    for (int k = surface.CellK1; k <= k2; ++k) {
                        // Example: an x-plane with CellI1 5 checks corner cell 4 in the XMax list,
                        // otherwise corner cell 5 in the XMin list. Only one side is assigned per
                        // position.
                        if (g.CellKind(i - a.Di, j - a.Dj, k - a.Dk) == CellInternalCorner)
                            below.Assign(state, i - a.Di, j - a.Dj, k - a.Dk, surface.BCType, s);
                        else if (g.CellKind(i, j, k) == CellInternalCorner)
                            above.Assign(state, i, j, k, surface.BCType, s);
                    }
        }
    }
}

}  // namespace fento
