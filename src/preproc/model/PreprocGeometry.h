#pragma once
// What the geometry update derives from the drawing: the table of drawn boxes, the corner
// points, the drawing's extent and counters, and the input mesh per axis. Coordinates are
// drawing units (signed 32-bit integers held as doubles where the mesh needs them).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace fento {

// Limits of a drawing that the update checks.
inline constexpr int MaxDrawnBoxes = 500;         // material boxes of every kind
inline constexpr int DrawnBoxWarningCount = 450;  // above it the limit is near
inline constexpr int MaxModBoxes = 10;            // internal modification areas
inline constexpr int MaxDrawnEmptyBoxes = 20;
inline constexpr int MaxDrawnHeatSources = 100;
inline constexpr int MaxBCBoxes = 30;
inline constexpr int MaxMeshLines = 131;  // input-mesh lines per axis: 130 segments

// Reserved material names that make a material box something else.
inline constexpr const char* EmptyBoxName = "EMPTY BOX (FENTO)";
inline constexpr const char* HeatSourceName = "HEAT SOURCE (FENTO)";
inline constexpr const char* ModBoxPrefix = "MOD:";

enum class DrawnBoxKind { Material, Modification, Empty, HeatSource };

// The kind that a material name (Windows-1252 bytes, compared exactly) gives a box.
DrawnBoxKind BoxKindOfName(std::string_view rawName);

// One material box of the drawing. X1 is the smaller x, Y1 the larger y, Z1 the larger z;
// indices count x from the smallest and y, z from the largest coordinate.
struct TDrawnBoxRecord {
    double X1 = 0, Y1 = 0, Z1 = 0;
    double X2 = 0, Y2 = 0, Z2 = 0;
    std::uint8_t I1 = 0, J1 = 0, K1 = 0;
    std::uint8_t I2 = 0, J2 = 0, K2 = 0;
    std::int32_t MaterialIndex = -1;  // in the material list; -1: not found
    std::uint8_t Visible = 1;         // shown in the post-processors
    float StartTemp = 0;              // °C
    float HeatSource = 0;             // W
    DrawnBoxKind Kind = DrawnBoxKind::Material;  // from the material list's name
};

struct CornerPoint {
    std::int32_t X = 0, Y = 0, Z = 0;
};

// The input mesh of one axis.
struct MeshAxis {
    // The distinct coordinates in index order: ascending along x, descending along y and z
    // (index 0 is the largest y or z). Lines.size() is the line count D.
    std::vector<double> Lines;
    int MinUsed = 10000, MaxUsed = 0;  // line indices used by the material boxes
    float UsedExtent = 0;              // drawing units between MinUsed and MaxUsed

    int LineCount() const { return static_cast<int>(Lines.size()); }
    // Index of the line at coordinate c, or -1.
    int IndexOf(double c) const;
    // Drawing units between lines a and b (index order).
    double Distance(int a, int b) const;
};

struct PreprocGeometry {
    std::vector<TDrawnBoxRecord> DrawnBoxes;  // at most MaxDrawnBoxes, drawing order, "MOD:" last
    // Material boxes of the drawing (may exceed MaxDrawnBoxes); -1 when there is none.
    int DrawnBoxCount = 0;
    int DrawnModBoxCount = 0, DrawnEmptyBoxCount = 0, DrawnHeatSourceCount = 0;
    int DrawnBCBoxCount = 0;

    // Two per material box (low, high corner), two per boundary-condition box, one per
    // expansion point inside the drawing extent.
    std::vector<CornerPoint> CornerPoints;
    std::int32_t DrawingMinX = 10000, DrawingMaxX = -10000;
    std::int32_t DrawingMinY = 10000, DrawingMaxY = -10000;
    std::int32_t DrawingMinZ = 10000, DrawingMaxZ = -10000;
    int ExpansionPointCount = 0;

    std::array<MeshAxis, 3> Mesh;  // x, y, z
    // Line indices of the expansion point that decides the split (the last one drawn).
    int ExpansionPointI = 0, ExpansionPointJ = 0, ExpansionPointK = 0;
    float AutoExpansionFactor = 1;  // factor of the automatic expansion-point mesh
    float FirstCellWidth = 0;       // drawing units, at the expansion point (automatic mesh)

    bool UpdateFailed = false;  // the last update stopped at a check; nothing was exported
    // What stopped it, as a clause ("the material Brick is not in the material list"); empty
    // when it did not stop.
    std::string UpdateFailure;
};

}  // namespace fento
