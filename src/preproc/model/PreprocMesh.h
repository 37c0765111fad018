#pragma once
// The input mesh and the numerical mesh of the pre-processor. Every distinct corner coordinate
// of the drawn boxes is a line of the input mesh; each input-mesh interval (segment) then gets
// a number of numerical cells and an expansion factor. Lengths are drawing units unless a name
// says metres. N (maxCells) is the grid limit of the build, passed in so that both limits can
// be exercised.

#include <array>
#include <string>
#include <vector>

#include "preproc/model/PreprocGeometry.h"
#include "preproc/PreprocSettings.h"

namespace fento {

// The distinct values of coordinates in index order: ascending, or descending for the y and z
// axes (whose index 0 is the largest coordinate). Comparisons are exact.
std::vector<double> BuildMeshLines(std::vector<double> coordinates, bool descending);

// The expansion factor for an axis and a number of cells: the manual factor with ExpGroup 2,
// else the table value by cells (2.0 up to 5 cells … 1.01 above 300), its reciprocal with
// ExpGroup 1.
float ExpansionFactor(int expGroup, float manualFactor, int cells);

// Cells and expansion factors of one axis's intervals 1..D-1 (index 0 unused).
struct AxisCells {
    std::vector<int> Cells;
    std::vector<float> Expansion;
    std::vector<double> Length;  // drawing units

    int Total() const;
};

// An axis with one entry per interval of mesh, all 0 cells, factor 1.
AxisCells MakeAxisCells(const MeshAxis& mesh);

// Spreads n cells over intervals a+1..b as one geometric progression with ratio r over the
// whole span (r = 1: in proportion to the lengths); each interval gets at least 1 cell and the
// factor r.
void DistributeCells(AxisCells& axis, int a, int b, int n, double r);

// Divides n cells between the two sides of the expansion point e (clamped to the used range)
// with the factor ExpansionFactor(expGroup, manualFactor, n), finest at the point for r > 1.
// Returns the factor used.
float SplitAtExpansionPoint(AxisCells& axis, const MeshAxis& mesh, int e, int n, int expGroup,
                            float manualFactor);

// The residual of "L2 / L1 = (r^(n-x) - 1) / (r^x - 1)" in single precision.
float SplitResidual(float x, int n, float r, float l1, float l2);

// The number of cells x on the L1 side such that two progressions of ratio r starting with the
// same width at the expansion point fill L1 and L2 with n cells together (bisection between 2
// and n, tolerance 0.1; 2 when the ends do not bracket a root).
float FindSplitByBisection(int n, float r, float l1, float l2);

// Cells per axis with UseMesh 0: Round(CellsInAllDir × extent / largest extent), at most
// CellsInAllDir; N for every axis otherwise.
std::array<int, 3> CellsPerAxis(const PreprocSettings& settings,
                                const std::array<float, 3>& usedExtent, int maxCells);

// Cells of the intervals for a target c along the used range: 1 outside it, Trunc(length × c /
// used extent) inside (at least 1). A total above maxCells is retried with c := maxCells -
// excess - pass (11 passes), and c is lowered further until the total fits: every interval at
// 1 cell always fits, since an axis has at most 130 intervals and maxCells ≥ 130. Returns the
// final c.
int ProportionalCells(AxisCells& axis, const MeshAxis& mesh, int c, int maxCells);

// Lowers the largest interval counts one by one until the total is at most maxCells.
void LimitTotalCells(AxisCells& axis, int maxCells);

// The numerical mesh as the model export builds it.
struct NumericalMeshInput {
    const PreprocSettings* Settings = nullptr;
    std::array<float, 3> ManualExpansion{1.1f, 1.1f, 1.1f};  // ExpansionX/Y/Z
    const PreprocGeometry* Geometry = nullptr;  // mesh axes, expansion point, used ranges
    int MaxCells = 130;
    bool Coarse = false;  // one cell per used interval (dragging without text, no cut-out box)
};

struct NumericalMesh {
    std::array<AxisCells, 3> Axes;
    std::array<int, 3> CellsPerAxis{};  // the targets of UseMesh 0
    float AutoExpansionFactor = 1;
    float FirstCellWidth = 0;  // drawing units (automatic expansion-point mesh)
    std::array<std::string, 3> ChosenExpansionText;  // the factor in use per axis, as shown
};

NumericalMesh BuildNumericalMesh(const NumericalMeshInput& input);

}  // namespace fento
