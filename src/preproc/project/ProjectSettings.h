#pragma once
// The settings block of a project file: the program's settings written after the drawing
// stream, so that a project carries its boundary-condition types, numerical-mesh and drawing
// settings, solver and output options, time function, screen-update mode, record columns,
// material file, notes, point-probe and line-curve settings.
//
// The block starts with its format version (a single). Groups of items were added over the
// versions; a group is in the file when the version has reached the group's gate. The program
// writes every group at ProjectSettingsVersion. Little-endian; a short text of capacity c is a
// length byte and c Windows-1252 character bytes.
//
// ProjectSettings holds the block's items as plain values. Reading starts from the present
// settings (GatherProjectSettings) and overwrites the items of the groups the file holds, so
// that the items of later groups keep their present values.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/ProblemTables.h"
#include "platform/BinaryStream.h"

namespace fento {

inline constexpr float ProjectSettingsVersion = 3921.0f;
inline constexpr std::int32_t ProjectCompileNumber = 2009;

// Gates: the first version that holds a group.
inline constexpr float GateBCTypes = 3901, GatePreproc = 3902, GateSolver = 3903,
                       GateDrawingUnit = 3904, GateExpansionYZ = 3905, GateProgramTag = 3907,
                       GateScreenUpdate = 3909, GateRefMark = 3910, GateRecord = 3911,
                       GateAnalysisType = 3912, GateMaterialFile = 3913, GateNotes = 3915,
                       GateProbe = 3916, GateFlowSum = 3917, GateLineCurve = 3918,
                       GateOptimize = 3919, GateUnitTwoBytes = 3920, GateFunctionResistance = 3921;

// The versions a block may carry: the first gate (and the version without groups before it)
// up to versions of later programs, whose further groups follow the ones read here.
inline constexpr float OldestProjectSettingsVersion = 3900, NewestProjectSettingsVersion = 9999;

struct ProjectRecordColumn {
    std::int32_t Kind = RecordKindTempPoint;  // 0..3
    std::string SurfaceText;                  // kind 1, UTF-8, at most 100 characters
    float PointX = 0, PointY = 0, PointZ = 0; // kinds 2 and 3, m
    bool operator==(const ProjectRecordColumn&) const = default;
};

struct ProjectSettings {
    float Version = ProjectSettingsVersion;
    std::string ProgramTag = "FENTO";  // UTF-8, at most 10 characters
    std::int32_t CompileNumber = ProjectCompileNumber;
    float RelaxationCoeff = 1.95f;

    // Boundary-condition type definitions 1..BCTypeDefCount (BCTypeDefs[0] is type 1).
    std::uint8_t BCTypeDefCount = 3;
    std::array<TBCTypeDef, MaxBCTypes> BCTypeDefs{};

    // The pre-processor: scale, Settings-menu ticks, numerical mesh.
    float DrawingScaleFactor = 10;
    bool SnapToGrid = true, UpdateOnChanges = true, WriteTextDuringDrag = false,
         ShowMaterialPanel = true, StickyObjects = false;
    std::int32_t CellsInXDir = 0, CellsInYDir = 0, CellsInZDir = 0, CellsInAllDir = 0;
    float ExpansionX = 1.1f;
    std::int32_t UseMesh = 0, ExpGroup = 0;

    // Solver and output.
    std::int32_t StopCriterion = 1;  // 1 flows, 2 temperatures, 3 iterations, 4 internal flows
    float FlowCriterion = 0, TempCriterion = 0;
    std::int32_t MaxIterations = 0;
    double StopTime = 0;
    std::int32_t ScreenUpdateIterations = 0, ScreenUpdateCpuSeconds = 0, OutputStep = 0;
    std::int32_t WriteToFile = 0;     // 1: "Write to file" ticked
    std::int32_t RewriteOutput = 1;   // 1: rewrite at the start, else append
    std::string OutputFileName;       // UTF-8, at most 100 characters
    std::int32_t FunctionType = 1;    // 1 sinusoidal, 2 step-wise constant, 3 step-wise linear
    std::string FunctionFileName;     // UTF-8, at most 100 characters
    float F1 = 0, F2 = 0;
    double T0 = 0, Tp = 0;

    std::int16_t DrawingUnit = 0;  // 0 m, 1 cm, 2 mm, 3 inch, 4 yard, 5 foot
    float ExpansionY = 1.1f, ExpansionZ = 1.1f;
    std::int32_t ScreenUpdateMode = 1;
    double ScreenUpdateSimInterval = 3600;
    // The reference mark in the (x,y) view and in the (x,z) view, drawing units.
    std::int32_t RefMarkX = 0, RefMarkY = 0, RefMarkXzX = 0, RefMarkZ = 0;

    // Records.
    std::int32_t RecordingOn = 0;  // 1: the record window's "Enabled" box is ticked
    std::int32_t ChartColumn = 1;
    std::vector<ProjectRecordColumn> RecordColumns{ProjectRecordColumn{}};  // 1..25

    std::uint8_t LastAnalysisType = 0;
    std::string MaterialFileName;  // UTF-8, file name without folder, upper case
    std::string Notes;             // UTF-8
    std::array<float, 3> ProbePoint{};  // x, y, z of the point probe, m
    float InternalFlowSumCriterion = 0.001f;
    std::int32_t TempLineNumber = 1, TempLinePoints = 100;
    std::array<float, 6> TempLineEnds{};  // x1, y1, z1, x2, y2, z2, m
    std::int32_t OptimizeRelaxation = 1;

    bool operator==(const ProjectSettings&) const = default;
};

// A block that cannot be read: past the end, a count or text length beyond its limits, an
// unknown kind letter or column kind, a version that is no number of a block, a stop time that
// is no usable time (core/SettingLimits.h), bytes left after
// the last item of a block of this program's version or an older one.
class ProjectSettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends the block of version ProjectSettingsVersion.
void WriteProjectSettings(const ProjectSettings& settings, platform::BinaryWriter& writer);

// Reads a block into settings, which holds the present values before. echo receives the lines
// the message window shows about what was read. Throws ProjectSettingsError (or
// platform::BinaryReadError) for a block that cannot be read; settings may then hold part of
// the file and is to be dropped.
void ReadProjectSettings(platform::BinaryReader& reader, ProjectSettings& settings,
                         std::vector<std::string>& echo);

}  // namespace fento
