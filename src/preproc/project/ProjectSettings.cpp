#include "preproc/project/ProjectSettings.h"

#include <cmath>

#include "core/Helpers.h"
#include "core/SettingLimits.h"
#include "preproc/drawing/ShortString.h"
#include "preproc/drawing/StreamText.h"

namespace fento {

using platform::BinaryReader;
using platform::BinaryWriter;

namespace {

inline constexpr std::size_t TagCapacity = 10;
inline constexpr std::size_t NameCapacity = 100;

std::string Value(double x) { return FormatValue(x, true); }

template <std::size_t Capacity>
void WriteShortText(BinaryWriter& writer, const std::string& text) {
    ShortString<Capacity> bytes;
    bytes.SetText(text);
    writer.WriteBytes(std::string_view(reinterpret_cast<const char*>(bytes.Bytes.data()),
                                       bytes.Bytes.size()));
}

template <std::size_t Capacity>
std::string ReadShortText(BinaryReader& reader) {
    ShortString<Capacity> bytes;
    const std::string raw = reader.ReadBytes(bytes.Bytes.size());
    std::copy(raw.begin(), raw.end(), bytes.Bytes.begin());
    if (!bytes.IsValid()) throw ProjectSettingsError("a text is longer than its field");
    return bytes.Text();
}

void WriteNotes(BinaryWriter& writer, const std::string& notes) {
    std::u16string units = Utf8ToUtf16(notes);
    units.push_back(u'\0');
    writer.WriteI32(static_cast<std::int32_t>(2 * units.size()));
    WriteUtf16Chars(writer, units);
}

// n bytes follow; the text is the UTF-16 characters up to the first zero or n div 2 of them.
std::string ReadNotes(BinaryReader& reader) {
    const std::int32_t count = reader.ReadI32();
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining())
        throw ProjectSettingsError("the notes do not fit the file");
    const std::string bytes = reader.ReadBytes(static_cast<std::size_t>(count));
    std::u16string units;
    for (std::size_t n = 0; n + 1 < bytes.size(); n += 2) {
        const char16_t unit = static_cast<char16_t>(static_cast<std::uint8_t>(bytes[n]) |
                                                    static_cast<std::uint8_t>(bytes[n + 1]) << 8);
        if (unit == u'\0') break;
        units.push_back(unit);
    }
    return Utf16ToUtf8(units);
}

void ReadBCTypes(BinaryReader& reader, ProjectSettings& s, std::vector<std::string>& echo) {
    const std::uint8_t count = reader.ReadU8();
    if (count < 1 || count > MaxBCTypes)
        throw ProjectSettingsError("the number of boundary-condition types is out of range");
    s.BCTypeDefCount = count;
    echo.push_back("Num bc types :" + std::to_string(count));
    for (int n = 0; n < count; ++n) {
        TBCTypeDef& def = s.BCTypeDefs[static_cast<std::size_t>(n)];
        const char letter = static_cast<char>(reader.ReadU8());
        if (letter < 'A' || letter > 'D')
            throw ProjectSettingsError("a boundary-condition type has an unknown kind");
        def.KindLetter = letter;
        if (letter == 'A') {
            def.Value = reader.ReadF64();
            echo.push_back("  Const flow, q=" + Value(def.Value));
            def.FluxFlag = 1, def.ConstantFlag = 1;
        } else if (letter == 'B') {
            def.Value = reader.ReadF64();
            def.SurfaceResistance = reader.ReadF32();
            echo.push_back("  Const temp, T=" + Value(def.Value) + ", R=" +
                           Value(def.SurfaceResistance));
            def.FluxFlag = 0, def.ConstantFlag = 1;
        } else if (letter == 'D') {
            echo.push_back("  funct temp");
            def.FluxFlag = 0, def.ConstantFlag = 0;
        }
    }
}

void ReadPreproc(BinaryReader& reader, ProjectSettings& s, std::vector<std::string>& echo) {
    s.DrawingScaleFactor = reader.ReadF32();
    echo.push_back("Scale factor =" + Value(s.DrawingScaleFactor));
    s.SnapToGrid = reader.ReadU8() != 0;
    if (s.SnapToGrid) echo.push_back("Snap to grid");
    s.UpdateOnChanges = reader.ReadU8() != 0;
    if (s.UpdateOnChanges) echo.push_back("Update on change");
    s.WriteTextDuringDrag = reader.ReadU8() != 0;
    if (s.WriteTextDuringDrag) echo.push_back("Update editor also during resize/move");
    s.ShowMaterialPanel = reader.ReadU8() != 0;
    s.StickyObjects = reader.ReadU8() != 0;
    s.CellsInXDir = reader.ReadI32();
    s.CellsInYDir = reader.ReadI32();
    s.CellsInZDir = reader.ReadI32();
    s.CellsInAllDir = reader.ReadI32();
    s.ExpansionX = reader.ReadF32();
    s.UseMesh = reader.ReadI32();
    s.ExpGroup = reader.ReadI32();
    // The cell counts are taken as stored: the numerical mesh gives every interval at least
    // one cell, and the numerical-mesh dialog names a count it does not accept. The item
    // indices choose the dialog's radio buttons: only what the program writes is taken.
    if (s.UseMesh < 0 || s.UseMesh > 1 || s.ExpGroup < 0 || s.ExpGroup > 2)
        throw ProjectSettingsError("a numerical-mesh choice is out of range");
}

void ReadSolver(BinaryReader& reader, ProjectSettings& s, std::vector<std::string>& echo) {
    s.StopCriterion = reader.ReadI32();
    echo.push_back(" Stop crit type =" + std::to_string(s.StopCriterion) + " (1=Q 2=T 3=ITER)");
    s.FlowCriterion = reader.ReadF32();
    s.TempCriterion = reader.ReadF32();
    s.MaxIterations = reader.ReadI32();
    s.StopTime = reader.ReadF64();
    // A run towards a time that is no number (or one far beyond any run) would never end.
    if (!IsUsableTime(s.StopTime)) throw ProjectSettingsError("the stop time is not a usable time");
    reader.ReadU8();  // reserved
    s.ScreenUpdateIterations = reader.ReadI32();
    echo.push_back("Screen update step =" + std::to_string(s.ScreenUpdateIterations));
    s.ScreenUpdateCpuSeconds = reader.ReadI32();
    echo.push_back("Screen update time step =" + std::to_string(s.ScreenUpdateCpuSeconds));
    s.OutputStep = reader.ReadI32();
    s.WriteToFile = reader.ReadI32();
    if (s.WriteToFile == 1) echo.push_back("Write to file");
    s.RewriteOutput = reader.ReadI32();
    if (s.RewriteOutput == 1) echo.push_back("Rewrite file");
    s.OutputFileName = ReadShortText<NameCapacity>(reader);
    echo.push_back("Output file name=" + s.OutputFileName);
    const std::int32_t type = reader.ReadI32();
    if (type >= 1 && type <= 3) s.FunctionType = type;
    echo.push_back("Func type=" + std::to_string(type));
    s.FunctionFileName = ReadShortText<NameCapacity>(reader);
    echo.push_back("Func file name=" + s.FunctionFileName);
    s.F1 = reader.ReadF32();
    echo.push_back("  f1=" + Value(s.F1));
    s.F2 = reader.ReadF32();
    echo.push_back("  f2=" + Value(s.F2));
    s.T0 = reader.ReadF64();
    echo.push_back("  t0=" + Value(s.T0));
    s.Tp = reader.ReadF64();
    echo.push_back("  tp=" + Value(s.Tp));
}

void ReadDrawingUnit(BinaryReader& reader, ProjectSettings& s, std::vector<std::string>& echo) {
    const std::int16_t unit = s.Version >= GateUnitTwoBytes ? reader.ReadI16()
                                                            : static_cast<std::int16_t>(reader.ReadU8());
    static const char* const names[] = {"  Unit= m", " Unit= cm", " Unit= mm", "  Unit= inch",
                                        "  Unit= yard", "  Unit= foot"};
    if (unit < 0 || unit > 5) return;  // another value changes nothing
    s.DrawingUnit = unit;
    echo.push_back(names[unit]);
}

void ReadRecord(BinaryReader& reader, ProjectSettings& s) {
    s.RecordingOn = reader.ReadI32();
    s.ChartColumn = reader.ReadI32();
    const std::int32_t count = reader.ReadI32();
    if (count < 1 || count > MaxRecordColumns)
        throw ProjectSettingsError("the number of record columns is out of range");
    s.RecordColumns.assign(static_cast<std::size_t>(count), ProjectRecordColumn{});
    for (ProjectRecordColumn& column : s.RecordColumns) {
        column.Kind = reader.ReadI32();
        if (column.Kind == RecordKindFlowList) {
            column.SurfaceText = ReadShortText<NameCapacity>(reader);
        } else if (column.Kind == RecordKindTempPoint || column.Kind == RecordKindFluxPoint) {
            column.PointX = reader.ReadF32();
            column.PointY = reader.ReadF32();
            column.PointZ = reader.ReadF32();
        } else if (column.Kind != RecordKindFlowAll) {
            throw ProjectSettingsError("a record column has an unknown kind");
        }
    }
}

}  // namespace

void WriteProjectSettings(const ProjectSettings& s, BinaryWriter& writer) {
    writer.WriteF32(ProjectSettingsVersion);
    WriteShortText<TagCapacity>(writer, s.ProgramTag);
    writer.WriteI32(ProjectCompileNumber);
    writer.WriteF32(s.RelaxationCoeff);

    writer.WriteU8(s.BCTypeDefCount);
    for (int n = 0; n < s.BCTypeDefCount; ++n) {
        const TBCTypeDef& def = s.BCTypeDefs[static_cast<std::size_t>(n)];
        writer.WriteU8(static_cast<std::uint8_t>(def.KindLetter));
        if (def.KindLetter == 'A' || def.KindLetter == 'B') writer.WriteF64(def.Value);
        if (def.KindLetter == 'B') writer.WriteF32(def.SurfaceResistance);
    }

    writer.WriteF32(s.DrawingScaleFactor);
    for (bool tick : {s.SnapToGrid, s.UpdateOnChanges, s.WriteTextDuringDrag, s.ShowMaterialPanel,
                      s.StickyObjects})
        writer.WriteU8(tick ? 1 : 0);
    writer.WriteI32(s.CellsInXDir);
    writer.WriteI32(s.CellsInYDir);
    writer.WriteI32(s.CellsInZDir);
    writer.WriteI32(s.CellsInAllDir);
    writer.WriteF32(s.ExpansionX);
    writer.WriteI32(s.UseMesh);
    writer.WriteI32(s.ExpGroup);

    writer.WriteI32(s.StopCriterion);
    writer.WriteF32(s.FlowCriterion);
    writer.WriteF32(s.TempCriterion);
    writer.WriteI32(s.MaxIterations);
    writer.WriteF64(s.StopTime);
    writer.WriteU8(0);
    writer.WriteI32(s.ScreenUpdateIterations);
    writer.WriteI32(s.ScreenUpdateCpuSeconds);
    writer.WriteI32(s.OutputStep);
    writer.WriteI32(s.WriteToFile);
    writer.WriteI32(s.RewriteOutput);
    WriteShortText<NameCapacity>(writer, s.OutputFileName);
    writer.WriteI32(s.FunctionType);
    WriteShortText<NameCapacity>(writer, s.FunctionFileName);
    writer.WriteF32(s.F1);
    writer.WriteF32(s.F2);
    writer.WriteF64(s.T0);
    writer.WriteF64(s.Tp);

    writer.WriteI16(s.DrawingUnit);
    writer.WriteF32(s.ExpansionY);
    writer.WriteF32(s.ExpansionZ);
    writer.WriteI32(s.ScreenUpdateMode);
    writer.WriteF64(s.ScreenUpdateSimInterval);
    writer.WriteI32(s.RefMarkX);
    writer.WriteI32(s.RefMarkY);
    writer.WriteI32(s.RefMarkXzX);
    writer.WriteI32(s.RefMarkZ);

    writer.WriteI32(s.RecordingOn);
    writer.WriteI32(s.ChartColumn);
    writer.WriteI32(static_cast<std::int32_t>(s.RecordColumns.size()));
    for (const ProjectRecordColumn& column : s.RecordColumns) {
        writer.WriteI32(column.Kind);
        if (column.Kind == RecordKindFlowList) {
            WriteShortText<NameCapacity>(writer, column.SurfaceText);
        } else if (column.Kind == RecordKindTempPoint || column.Kind == RecordKindFluxPoint) {
            writer.WriteF32(column.PointX);
            writer.WriteF32(column.PointY);
            writer.WriteF32(column.PointZ);
        }
    }

    writer.WriteU8(s.LastAnalysisType);
    WriteShortText<NameCapacity>(writer, s.MaterialFileName);
    WriteNotes(writer, s.Notes);
    for (float value : s.ProbePoint) writer.WriteF32(value);
    writer.WriteF32(s.InternalFlowSumCriterion);
    writer.WriteI32(s.TempLineNumber);
    writer.WriteI32(s.TempLinePoints);
    for (float value : s.TempLineEnds) writer.WriteF32(value);
    writer.WriteI32(s.OptimizeRelaxation);
    for (int n = 0; n < s.BCTypeDefCount; ++n) {
        const TBCTypeDef& def = s.BCTypeDefs[static_cast<std::size_t>(n)];
        if (def.KindLetter == 'D') writer.WriteF32(def.SurfaceResistance);
    }
}

void ReadProjectSettings(BinaryReader& reader, ProjectSettings& s, std::vector<std::string>& echo) {
    const float version = reader.ReadF32();
    if (!std::isfinite(version) || version < OldestProjectSettingsVersion ||
        version > NewestProjectSettingsVersion)
        throw ProjectSettingsError("the settings block has no version");
    s.Version = version;
    echo.push_back("Internal version=" + Value(version));
    if (version >= GateProgramTag) {
        s.ProgramTag = ReadShortText<TagCapacity>(reader);
        echo.push_back("Application=" + s.ProgramTag);
        s.CompileNumber = reader.ReadI32();
        echo.push_back("Compile=" + std::to_string(s.CompileNumber));
    }
    s.RelaxationCoeff = reader.ReadF32();
    echo.push_back("Relaxation coeff :" + Value(s.RelaxationCoeff));
    if (version >= GateBCTypes) ReadBCTypes(reader, s, echo);
    if (version >= GatePreproc) ReadPreproc(reader, s, echo);
    if (version >= GateSolver) ReadSolver(reader, s, echo);
    if (version >= GateDrawingUnit) ReadDrawingUnit(reader, s, echo);
    if (version >= GateExpansionYZ) {
        s.ExpansionY = reader.ReadF32();
        echo.push_back("Exp coeff y=" + Value(s.ExpansionY));
        s.ExpansionZ = reader.ReadF32();
        echo.push_back("Exp coeff z=" + Value(s.ExpansionZ));
    }
    if (version >= GateScreenUpdate) {
        s.ScreenUpdateMode = reader.ReadI32();
        s.ScreenUpdateSimInterval = reader.ReadF64();
        echo.push_back("Screen update simulation time =" + Value(s.ScreenUpdateSimInterval));
    }
    if (version >= GateRefMark) {
        s.RefMarkX = reader.ReadI32();
        s.RefMarkY = reader.ReadI32();
        s.RefMarkXzX = reader.ReadI32();
        s.RefMarkZ = reader.ReadI32();
    }
    if (version >= GateRecord) ReadRecord(reader, s);
    if (version >= GateAnalysisType) s.LastAnalysisType = reader.ReadU8();
    if (version >= GateMaterialFile) {
        s.MaterialFileName = ReadShortText<NameCapacity>(reader);
        echo.push_back("Material file=" + s.MaterialFileName);
    }
    if (version >= GateNotes) s.Notes = ReadNotes(reader);
    if (version >= GateProbe)
        for (float& value : s.ProbePoint) value = reader.ReadF32();
    if (version >= GateFlowSum) s.InternalFlowSumCriterion = reader.ReadF32();
    if (version >= GateLineCurve) {
        s.TempLineNumber = reader.ReadI32();
        s.TempLinePoints = reader.ReadI32();
        for (float& value : s.TempLineEnds) value = reader.ReadF32();
    }
    if (version >= GateOptimize) s.OptimizeRelaxation = reader.ReadI32();
    if (version >= GateFunctionResistance)
        for (int n = 0; n < s.BCTypeDefCount; ++n) {
            TBCTypeDef& def = s.BCTypeDefs[static_cast<std::size_t>(n)];
            if (def.KindLetter != 'D') continue;
            echo.push_back("  funct " + std::to_string(n + 1));
            def.SurfaceResistance = reader.ReadF32();
            echo.push_back("     R=" + Value(def.SurfaceResistance));
        }
    // The block is the end of the file. Bytes left over mean that something before them was
    // misread (bytes added inside the notes shift every later item): nothing of it is taken.
    // Blocks of later versions may hold further groups.
    if (version <= ProjectSettingsVersion && reader.Remaining() != 0)
        throw ProjectSettingsError("the settings do not end where the file ends");
    echo.push_back("Done reading file.");
}

}  // namespace fento
