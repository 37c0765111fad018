#pragma once
// One plane cut through the model for the 2-D view: the plane's axes, its cell index, the
// widths and centres of the cut's cells, the material mask and the boxes that the plane cuts.
// 2-D coordinates (u along H, v along V) are metres from the low face of 2-D cell 1; cells are
// numbered 1..D2Nx and 1..D2Ny, with a ghost ring 0 and N+1 in the mask and the box grid.

#include <string>
#include <vector>

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

class PointFieldCache;

// The six items of the cut dialog: (x,y) at lower / upper z, (x,z) at lower / upper y,
// (y,z) at lower / upper x.
inline constexpr int CutItemCount = 6;
extern const char* const CutItemCaptions[CutItemCount];

// Axes of a cut item (1 x, 2 y, 3 z): horizontal H, vertical V and the plane normal P.
struct CutAxes {
    int H = 1, V = 2, P = 3;
};
CutAxes CutAxesOf(int cutItem);
// "(x,y)", "(x,z)" or "(y,z)".
std::string CutPlaneName(int cutItem);
// Letter of an axis: "x", "y" or "z".
const char* AxisLetter(int axis);

// The default coordinate of the plane of a cut item (m from the reference point): the face of
// the cut-out box on the plane's side when cut-out boxes are active, else 0 for a lower item
// and the model length along P for an upper one.
float DefaultCutCoordinate(const State& state, int cutItem);

struct TCutRect {
    int FirstH = 0, LastH = 0, FirstV = 0, LastV = 0;  // 2-D cells of the box
    int BoxNo = 0;                                      // index into Boxes
    int Color = 255;                                    // the colour the box is shown in, 0x00BBGGRR
};

class Cut2D {
public:
    int CutItem = 0;
    CutAxes Axes;
    float Refval = 0;   // plane coordinate along P, m from the reference point
    int Refcell = -1;   // 3-D cell of the plane along P; −1: nothing is drawn
    int D2Nx = 0, D2Ny = 0;
    int CutCellOffsetH = 0, CutCellOffsetV = 0, CutCellOffsetP = 0;
    std::vector<float> CutWidthH, CutWidthV;    // [1..D2Nx], [1..D2Ny], m
    std::vector<float> CutCentreH, CutCentreV;  // from the low face of 2-D cell 1, m
    float TotXLen2d = 0, TotYLen2d = 0;         // m
    float GloMinX2D = 0, GloMinY2D = 0;         // grid coordinate of the low faces, m
    float CutPlaneOrigin = 0;                   // reference point along P, m
    // Grid coordinate along P at which the cut is evaluated (m): Refval + CutPlaneOrigin, or
    // the model's face for a plane typed just beyond it.
    float EvaluationPlane = 0;
    std::vector<TCutRect> CutRects;
    int CutMinUsedH = 0, CutMaxUsedH = 0, CutMinUsedV = 0, CutMaxUsedV = 0;
    // The input mesh along H and V: per segment (index 1..segment count) its length (m) and
    // cell count.
    std::vector<float> CutIntervalLengthH, CutIntervalLengthV;
    std::vector<int> CutIntervalCellsH, CutIntervalCellsV;

    // Builds the cut of the given item at refval (m from the reference point). A failed model
    // preparation or a cut without cells leaves the previous data; a plane outside the model
    // (below 0 or beyond the extent by more than a relative 1e-5) gives Refcell −1 and an
    // empty mask.
    void BuildCut(State& state, int cutItem, float refval);

    bool Mask(int i, int j) const { return maskAt(i, j) != 0; }
    int BoxAt(int i, int j) const { return boxGrid_[index(i, j)]; }

    // The 2-D cell holding (u, v), searched from the guesses in i, j; 0, 0 outside the cut.
    void FindCutCell(float u, float v, int& i, int& j) const;

    // Temperature at the cut point (u, v) (2-D coordinates), evaluated in 2-D cell (i, j) when
    // i, j > 0, else in the cell that holds the point. found is false outside material; the
    // flux densities are left in PointFluxX/Y/Z of the run state. A cache keeps the field's node
    // values for further points of the same picture.
    float CutValueAt(State& state, platform::Diagnostics& diagnostics, bool& found, int i, int j,
                     float u, float v, PointFieldCache* cache = nullptr) const;

    // The model point of a cut point in coordinates from the reference point (x, y, z), the
    // coordinates that the point probe takes.
    void UserPoint(const State& state, float u, float v, float& x, float& y, float& z) const;
    // Along H and V only (what the readout shows as the point's coordinates).
    float UserH(const State& state, float u) const;
    float UserV(const State& state, float v) const;

private:
    int index(int i, int j) const { return i * (D2Ny + 2) + j; }
    unsigned char maskAt(int i, int j) const { return mask_[index(i, j)]; }

    std::vector<unsigned char> mask_;  // [0..D2Nx+1] × [0..D2Ny+1]
    std::vector<int> boxGrid_;
};

}  // namespace fento
