#pragma once
// The six boundary face lists of the internal-corner cells. An entry names the corner cell;
// the list names where its surface cell lies (XMin: at I−1, XMax: at I+1, and so on). Each list
// holds at most MaxFaceEntries entries; entries beyond are not stored and the grid's
// FaceListsTruncated is set.

#include "core/State.h"

namespace fento {

enum class FaceSide { XMin, YMin, ZMin, XMax, YMax, ZMax };
inline constexpr FaceSide AllFaceSides[] = {FaceSide::XMin, FaceSide::YMin, FaceSide::ZMin,
                                            FaceSide::XMax, FaceSide::YMax, FaceSide::ZMax};

struct FaceListRef {
    FaceList& List;
    int& Count;
};
FaceListRef FaceListOf(NumericalGrid& grid, FaceSide side);

// Empties the six lists and clears FaceListsTruncated.
void ClearFaceLists(NumericalGrid& grid);

// Appends an entry for the corner cell (i, j, k); false when the list is full.
bool AppendFaceEntry(NumericalGrid& grid, FaceSide side, int i, int j, int k);

// Gives the entries of a list boundary-condition type t (1..10) and the surface that set it
// (0 for the default type): Kind and Value of the type (the present function value for the
// function kind); a temperature type is marked in use. Without a cell every entry, else the
// entries of that corner cell.
void AssignFaceBC(State& state, FaceSide side, int type, int surface);
void AssignFaceBC(State& state, FaceSide side, int type, int surface, int i, int j, int k);

// Every entry of the six lists gets type 1.
void AssignDefaultFaceBC(State& state);

// Every corner-cell entry whose face lies in a boundary-condition surface gets the type of
// that surface (the corner cell on the low side of the plane first, else the one on its high
// side); a later surface overrides an earlier one.
void AssignPlaneFaceBC(State& state);

}  // namespace fento
