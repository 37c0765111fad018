#pragma once
// The problem tables: one heat-conduction problem as the solver and the windows see it.
// Tables are indexed from 1 and carry a separate count; entries beyond the count are stale.
// Units: metres, seconds, watts, °C; conductivity W/(m·K); volumetric heat capacity J/(m³·K);
// surface resistance m²·K/W; colours 0x00BBGGRR. Texts are UTF-8 in memory.

#include <cstdint>
#include <string>
#include <vector>

#include "core/IndexedArray.h"

namespace fento {

inline constexpr int MaxBoxes = 500;
inline constexpr int MaxEmptyBoxes = 20;
inline constexpr int MaxHeatSources = 100;
inline constexpr int MaxBCTypes = 10;
inline constexpr int MaxBCSurfaces = 180;
inline constexpr int MaxResistancePlanes = 10;
inline constexpr int MaxSets = 180;
inline constexpr int MaxSetSurfaces = 20;
inline constexpr int MaxRecordColumns = 25;
inline constexpr int MaxRecordSurfaces = 250;
inline constexpr int MaxMaterialNameLength = 50;

// Six input-mesh line indices (I1 J1 K1 I2 J2 K2) and the numerical cell bounds that the
// preparation derives from them: first cell = MeshMap[I1] + 1, last cell = MeshMap[I2].
// For a plane the range along its normal is empty (first = last + 1).
struct TMeshRange {
    int I1 = 0, J1 = 0, K1 = 0, I2 = 0, J2 = 0, K2 = 0;
    int CellI1 = 0, CellI2 = 0, CellJ1 = 0, CellJ2 = 0, CellK1 = 0, CellK2 = 0;
    bool operator==(const TMeshRange&) const = default;
};

// A material box. When boxes overlap, the later box wins.
struct TBoxRecord : TMeshRange {
    float Conductivity = 0;  // W/(m·K), 1e-20..1e15
    float Capacity = 0;      // J/(m³·K), 1e-20..1e15
    float StartTemp = 0;     // °C
    int ColorIndex = 0;      // 0: not shown by the post-processors; else shown
    int Color = 255;         // display colour; 255: no colour of its own
    std::string MaterialName;  // empty until a text or the export names it
    std::uint8_t CylZ = 0;    // "*CYLZ": elliptic cylinder along z
    std::uint8_t CylY = 0;    // "*CYLY": along y
    std::uint8_t CylX = 0;    // "*CYLX": along x
    std::uint8_t Sphere = 0;  // "*SPHERE*": ellipsoid
    float HalfX = 0, HalfY = 0, HalfZ = 0;        // half extents, m
    float CentreX = 0, CentreY = 0, CentreZ = 0;  // m from the low face of cell 1
    bool operator==(const TBoxRecord&) const = default;
};

// Cells of an empty box become void.
struct TEmptyBoxRecord : TMeshRange {
    bool operator==(const TEmptyBoxRecord&) const = default;
};

struct THeatSourceRecord : TMeshRange {
    float Power = 0;            // W, −1e15..1e15
    double BoxVolume = 0;       // m³ of the cell ranges (1.0 when not positive; Power is then 0)
    double MaterialVolume = 0;  // m³ of the material cells inside the range
    double PowerDensity = 0;    // W/m³ = Power / BoxVolume
    bool operator==(const THeatSourceRecord&) const = default;
};

// Boundary-condition kinds of TBCTypeRecord::Kind.
inline constexpr int BCKindHeatFlow = 0;
inline constexpr int BCKindTemperature = 1;
inline constexpr int BCKindTimeFunction = 3;

// A boundary condition as the solver uses it.
struct TBCTypeRecord {
    int Kind = BCKindHeatFlow;    // 0 heat flow density, 1 temperature, 3 time function
    float Value = 0;              // kind 0: q W/m² (positive into the body); kind 1: T °C
    float SurfaceResistance = 0;  // m²·K/W (kinds 1 and 3)
    int FunctionFlag = 0;         // 1 for kind 3
    int Color = 0;
    bool operator==(const TBCTypeRecord&) const = default;
};

// A plane that carries a boundary condition; exactly one index pair is equal.
struct TBCSurfaceRecord : TMeshRange {
    int BCType = 1;  // 1..BCTypeCount
    float Area = 0;  // m²
    bool operator==(const TBCSurfaceRecord&) const = default;
};

struct TResistancePlaneRecord : TMeshRange {
    float Resistance = 0;  // m²·K/W, 0..1e15
    bool operator==(const TResistancePlaneRecord&) const = default;
};

// A set of boundary-condition surfaces and its evaluated results.
struct TSetRecord {
    IndexedArray<int, 1, MaxSetSurfaces> Surfaces{};
    int SurfaceCount = 0;
    float Area = 0;  // m²; a set with Area ≤ 1e-20 gets no flows
    float TMin = 1e15f, TMax = -1e15f;
    int TMinI = 0, TMinJ = 0, TMinK = 0;  // cell of TMin minus MinUsedI/J/K
    int TMaxI = 0, TMaxJ = 0, TMaxK = 0;
    float TMinX = 0, TMinY = 0, TMinZ = 0;  // m, minus RefPointX/Y/Z
    float TMaxX = 0, TMaxY = 0, TMaxZ = 0;
    float Q = 0;  // net heat flow into the body through the set, W
    bool operator==(const TSetRecord&) const = default;
};

// A boundary-condition type definition of the types window and the project file.
struct TBCTypeDef {
    char KindLetter = 'B';  // 'A' constant heat flow, 'B' constant temperature, 'C'/'D' function
    int TypeIndex = 1;
    std::uint8_t ConstantFlag = 1;
    std::int16_t FluxFlag = 0;
    float SurfaceResistance = 0;  // m²·K/W
    double Value = 0;             // q W/m² or T °C
    float Q = 0;                  // W, sum of the set flows of the surfaces of this type
    float QStar = 0;              // W, extrapolated flow
    std::uint8_t InUse = 0;
    bool operator==(const TBCTypeDef&) const = default;
};

// Record column kinds.
inline constexpr int RecordKindFlowAll = 0;
inline constexpr int RecordKindFlowList = 1;
inline constexpr int RecordKindTempPoint = 2;
inline constexpr int RecordKindFluxPoint = 3;

struct TRecordColumn {
    IndexedArray<int, 1, MaxRecordSurfaces> Surfaces{};
    std::string SurfaceText;  // the list as typed, e.g. "1-3 5 7-9"
    int SurfaceCount = 0;
    int Kind = RecordKindTempPoint;
    float PointX = 0, PointY = 0, PointZ = 0;  // m from the reference point
    bool operator==(const TRecordColumn&) const = default;
};

// The one time function: 1 sinusoidal, 2 step-wise constant, 3 step-wise linear.
struct TTimeFunction {
    float Value = 0;  // value at the present simulated time
    char Letter = 'A';
    std::int16_t FunctionType = 1;
    float F1 = 0;     // mean value
    float F2 = 0;     // amplitude
    double T0 = 0;    // phase, s
    double Tp = 0;    // period, s
    bool operator==(const TTimeFunction&) const = default;
};

// A box of the pre-processor export. Field order as the export writes it.
struct TExportBoxRecord {
    std::uint8_t I1 = 0, J1 = 0, I2 = 0, J2 = 0, K1 = 0, K2 = 0;
    int MaterialIndex = 0;  // index in the material list
    std::uint8_t Visible = 0;
    float StartTemp = 0;    // °C
    int BoxNumber = 0;      // running number 1, 2, 3, …
    bool operator==(const TExportBoxRecord&) const = default;
};

struct ProblemTables {
    IndexedArray<TBoxRecord, 1, MaxBoxes> Boxes{};
    int BoxCount = 0;
    IndexedArray<TEmptyBoxRecord, 1, MaxEmptyBoxes> EmptyBoxes{};
    int EmptyBoxCount = 0;
    IndexedArray<THeatSourceRecord, 1, MaxHeatSources> HeatSources{};
    int HeatSourceCount = 0;
    IndexedArray<TBCTypeRecord, 1, MaxBCTypes> BCTypes{};
    int BCTypeCount = 1;
    IndexedArray<TBCSurfaceRecord, 1, MaxBCSurfaces> BCSurfaces{};
    int BCSurfaceCount = 0;
    IndexedArray<TResistancePlaneRecord, 1, MaxResistancePlanes> ResistancePlanes{};
    int ResistancePlaneCount = 0;
    IndexedArray<TSetRecord, 1, MaxSets> Sets{};
    int SetCount = 0;
    IndexedArray<TBCTypeDef, 1, MaxBCTypes> BCTypeDefs{};
    std::uint8_t BCTypeDefCount = 3;
    IndexedArray<TRecordColumn, 1, MaxRecordColumns> RecordColumns{};
    int RecordColumnCount = 1;
    int ChartColumn = 1;
    TTimeFunction TimeFunction{};
    // The function-step list as the lines of its editor (the text of a ".fun" file), UTF-8.
    std::vector<std::string> FunctionStepLines;
    IndexedArray<TExportBoxRecord, 1, MaxBoxes> ExportBoxes{};
    int ExportBoxCount = 0;
};

// The step-list reading state of the time function.
struct StepReadingState {
    int StepCount = 0;  // valid step lines
    int StepIndex = 0;  // steps reached
    float FirstStepTime = 0, FirstStepValue = 0;
    float CurrentStepTime = 0, CurrentStepValue = 0;
    float NextStepTime = 0, NextStepValue = 0;
    std::uint8_t StepsStarted = 0, StepsEnded = 0;
};

// The boundary-condition type definitions that a new problem starts with: 1 adiabatic,
// 2 inside air (1 °C behind 0.13 m²K/W), 3 outside air (0 °C behind 0.04 m²K/W).
void SetDefaultBCTypeDefs(ProblemTables& problem);

}  // namespace fento
