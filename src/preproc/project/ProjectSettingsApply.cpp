// Gathering the settings a project stores, and putting read ones into effect.

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Helpers.h"
#include "core/SettingLimits.h"
#include "platform/FileIO.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/project/ProjectFile.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

using platform::MessageKind;

namespace {

// A file name the project names, without any folder: the project never directs a file
// elsewhere than the folders the program uses.
std::string PlainFileName(std::string_view name) {
    const std::size_t slash = name.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

std::string UpperPlainFileName(const std::string& path) {
    return UpperCaseAscii(PlainFileName(path));
}

constexpr std::string_view FromProject = "the project file";

void ClampCells(std::int32_t& cells, bool used, const std::string& what,
                platform::Diagnostics& diagnostics) {
    if (cells <= MaxCells) return;
    if (used)
        diagnostics.Notify(MessageKind::Information,
                           "The number of cells " + what + " (" + std::to_string(cells) +
                               ") exceeds the maximum number (" + std::to_string(MaxCells) +
                               ") in this compilation of FENTO. The maximum number will now be used.");
    cells = MaxCells;
}

void ApplyBCTypes(const ProjectSettings& s, ProblemTables& problem) {
    problem.BCTypeDefCount = s.BCTypeDefCount;
    for (int n = 1; n <= MaxBCTypes; ++n) {
        TBCTypeDef& def = problem.BCTypeDefs[n];
        const TBCTypeDef& read = s.BCTypeDefs[static_cast<std::size_t>(n - 1)];
        def.KindLetter = read.KindLetter;
        def.Value = read.Value;
        def.SurfaceResistance = read.SurfaceResistance;
        def.FluxFlag = read.FluxFlag;
        def.ConstantFlag = read.ConstantFlag;
    }
}

void ApplyPreproc(const ProjectSettings& s, State& state, PreprocModel& model,
                  platform::Diagnostics& diagnostics) {
    PreprocSettings& p = model.Settings();
    p.DrawingScaleFactor = s.DrawingScaleFactor;
    p.SnapToGrid = s.SnapToGrid;
    model.SetUpdateOnChanges(s.UpdateOnChanges);
    p.WriteTextDuringDrag = s.WriteTextDuringDrag;
    p.ShowMaterialPanel = s.ShowMaterialPanel;
    p.StickyObjects = s.StickyObjects;
    p.UseMesh = s.UseMesh;
    p.ExpGroup = s.ExpGroup;
    std::int32_t all = s.CellsInAllDir, x = s.CellsInXDir, y = s.CellsInYDir, z = s.CellsInZDir;
    ClampCells(all, s.UseMesh == 0, "in each direction", diagnostics);
    ClampCells(x, s.UseMesh == 1, "in x-direction", diagnostics);
    ClampCells(y, s.UseMesh == 1, "in y-direction", diagnostics);
    ClampCells(z, s.UseMesh == 1, "in z-direction", diagnostics);
    p.CellsInAllDir = all, p.CellsInXDir = x, p.CellsInYDir = y, p.CellsInZDir = z;
    state.Mesh.ExpansionX = s.ExpansionX;
}

void ApplySolver(const ProjectSettings& s, State& state, ProjectSettingsHost& host,
                 platform::Diagnostics& diagnostics) {
    SolverSettings& solver = state.Solver;
    solver.StopOnFlows = solver.StopOnTemps = solver.StopOnIterations = 0;
    solver.StopOnInternalFlowSum = 0;
    switch (s.StopCriterion) {
        case 1: solver.StopOnFlows = 1; break;
        case 2: solver.StopOnTemps = 1; break;
        case 4: solver.StopOnInternalFlowSum = 1; break;
        default: solver.StopOnIterations = 1; break;
    }
    // The settings a dialog edits within a range are taken only within it.
    const SolverSettings defaults;
    solver.MaxIterations = s.MaxIterations;
    KeepInRange(solver.MaxIterations, MinIterationLimit, MaxIterationLimit, defaults.MaxIterations,
                "iteration limit", FromProject, diagnostics);
    solver.FlowCriterion = s.FlowCriterion;
    KeepInRange(solver.FlowCriterion, MinStopCriterion, MaxStopCriterion, defaults.FlowCriterion,
                "heat-flow stop criterion", FromProject, diagnostics);
    solver.TempCriterion = s.TempCriterion;
    KeepInRange(solver.TempCriterion, MinStopCriterion, MaxStopCriterion, defaults.TempCriterion,
                "temperature stop criterion", FromProject, diagnostics);
    solver.StopTime = s.StopTime;
    KeepInRange(solver.StopTime, MinStopTime, MaxFileTime, defaults.StopTime, "stop time",
                FromProject, diagnostics);
    solver.ScreenUpdateIterations = s.ScreenUpdateIterations;
    KeepInRange(solver.ScreenUpdateIterations, MinScreenUpdateIterations, MaxScreenUpdateIterations,
                defaults.ScreenUpdateIterations, "screen update step", FromProject, diagnostics);
    solver.ScreenUpdateCpuSeconds = s.ScreenUpdateCpuSeconds;
    KeepInRange(solver.ScreenUpdateCpuSeconds, MinScreenUpdateCpuSeconds, MaxScreenUpdateCpuSeconds,
                defaults.ScreenUpdateCpuSeconds, "screen update time step", FromProject, diagnostics);
    solver.OutputStep = s.OutputStep;
    solver.WriteToFile = s.WriteToFile == 1 ? 1 : 0;
    solver.OutputFileAction = s.RewriteOutput == 1 ? 0 : 1;
    state.Files.OutputFileName = PlainFileName(s.OutputFileName);

    TTimeFunction& function = state.Problem.TimeFunction;
    function.FunctionType = static_cast<std::int16_t>(s.FunctionType);
    // The steps file is only read: it is read where the name points, as the project holds it
    // (a name without a folder lies beside the project; a steps file moved along with the
    // project is found beside it).
    std::string name = ReadFileNameAsHeld(s.FunctionFileName);
    state.Files.FunctionFileName = name;
    if (!name.empty() && (function.FunctionType == 2 || function.FunctionType == 3)) {
        const std::filesystem::path path = ResolveReadFile(state.Files, name);
        state.Files.FunctionFileName = name;
        if (FileExists(path))
            host.LoadStepsFile(path);
        else
            diagnostics.Notify(MessageKind::Information, "Function steps file (" + name + ") not found");
    }
    function.F1 = s.F1, function.F2 = s.F2, function.T0 = s.T0, function.Tp = s.Tp;
}

void ApplyRecordColumns(const ProjectSettings& s, ProblemTables& problem) {
    problem.ChartColumn = s.ChartColumn;
    problem.RecordColumnCount = static_cast<int>(s.RecordColumns.size());
    for (int n = 1; n <= problem.RecordColumnCount; ++n) {
        const ProjectRecordColumn& read = s.RecordColumns[static_cast<std::size_t>(n - 1)];
        TRecordColumn& column = problem.RecordColumns[n];
        column.Kind = read.Kind;
        if (read.Kind == RecordKindFlowList) column.SurfaceText = read.SurfaceText;
        if (read.Kind == RecordKindTempPoint || read.Kind == RecordKindFluxPoint)
            column.PointX = read.PointX, column.PointY = read.PointY, column.PointZ = read.PointZ;
    }
}

// The project's material file is looked for in the start folder, then beside the project: a
// project moved together with its material file keeps its materials, which live only there.
void ApplyMaterialFile(const ProjectSettings& s, State& state, PreprocModel& model,
                       ProjectSettingsHost& host, const std::filesystem::path& projectFolder,
                       platform::Diagnostics& diagnostics) {
    const std::string present = UpperPlainFileName(state.Files.MaterialFileName);
    const std::string name = PlainFileName(s.MaterialFileName);
    state.Files.MaterialFileName = name;
    if (UpperCaseAscii(name) == present) return;
    diagnostics.ShowWindow("Debug");
    const std::filesystem::path path = std::filesystem::path(state.Files.StartDir) / name;
    std::optional<std::filesystem::path> found;
    if (!name.empty()) {
        found = platform::FindFileCaseInsensitive(state.Files.StartDir, name);
        if (!found) found = platform::FindFileCaseInsensitive(projectFolder, name);
    }
    // The line names the file that is loaded, wherever it was found.
    diagnostics.MessageLine("Loading material file:" + (found ? *found : path).string());
    if (!found) {
        // One that is there but no file to read is named with why, not as missing.
        std::string unreadable;
        if (!name.empty()) {
            unreadable = platform::UnreadableEntry(state.Files.StartDir, name);
            if (unreadable.empty()) unreadable = platform::UnreadableEntry(projectFolder, name);
        }
        diagnostics.Notify(MessageKind::Information, unreadable.empty()
                                                         ? "Material file " + path.string() + " was not found."
                                                         : "Material file " + unreadable + ".");
        return;
    }
    std::string failure;
    if (!LoadMaterialFile(*found, false, model.Materials(), state.Files, diagnostics, &failure)) {
        host.MaterialFileNotLoaded(failure);
        return;
    }
    diagnostics.MessageLine("Material file loaded: " + found->string());
    RebindMaterials(model);
    host.MaterialsReloaded();
}

}  // namespace

ProjectSettings GatherProjectSettings(const State& state, const PreprocModel& model,
                                      const ProjectSettingsHost& host) {
    ProjectSettings s;
    const PreprocSettings& p = model.Settings();
    const SolverSettings& solver = state.Solver;
    const ProblemTables& problem = state.Problem;
    s.ProgramTag = p.ProgramTag;
    s.RelaxationCoeff = solver.RelaxationCoeff;
    s.BCTypeDefCount = static_cast<std::uint8_t>(std::clamp<int>(problem.BCTypeDefCount, 1, MaxBCTypes));
    for (int n = 1; n <= MaxBCTypes; ++n) s.BCTypeDefs[static_cast<std::size_t>(n - 1)] = problem.BCTypeDefs[n];

    s.DrawingScaleFactor = p.DrawingScaleFactor;
    s.SnapToGrid = p.SnapToGrid, s.UpdateOnChanges = p.UpdateOnChanges;
    s.WriteTextDuringDrag = p.WriteTextDuringDrag, s.ShowMaterialPanel = p.ShowMaterialPanel;
    s.StickyObjects = p.StickyObjects;
    s.CellsInXDir = p.CellsInXDir, s.CellsInYDir = p.CellsInYDir, s.CellsInZDir = p.CellsInZDir;
    s.CellsInAllDir = p.CellsInAllDir;
    s.ExpansionX = state.Mesh.ExpansionX;
    s.UseMesh = p.UseMesh, s.ExpGroup = p.ExpGroup;

    s.StopCriterion = solver.StopOnFlows ? 1 : solver.StopOnTemps ? 2 : solver.StopOnIterations ? 3
                      : solver.StopOnInternalFlowSum ? 4 : 1;
    s.FlowCriterion = solver.FlowCriterion, s.TempCriterion = solver.TempCriterion;
    s.MaxIterations = solver.MaxIterations, s.StopTime = solver.StopTime;
    s.ScreenUpdateIterations = solver.ScreenUpdateIterations;
    s.ScreenUpdateCpuSeconds = solver.ScreenUpdateCpuSeconds;
    s.OutputStep = solver.OutputStep;
    s.WriteToFile = solver.WriteToFile ? 1 : 0;
    s.RewriteOutput = solver.OutputFileAction == 0 ? 1 : 0;
    s.OutputFileName = state.Files.OutputFileName;
    s.FunctionType = problem.TimeFunction.FunctionType;
    s.FunctionFileName = state.Files.FunctionFileName;
    s.F1 = problem.TimeFunction.F1, s.F2 = problem.TimeFunction.F2;
    s.T0 = problem.TimeFunction.T0, s.Tp = problem.TimeFunction.Tp;

    s.DrawingUnit = static_cast<std::int16_t>(p.DrawingUnit);
    s.ExpansionY = state.Mesh.ExpansionY, s.ExpansionZ = state.Mesh.ExpansionZ;
    s.ScreenUpdateMode = solver.ScreenUpdateMode;
    s.ScreenUpdateSimInterval = solver.ScreenUpdateSimInterval;
    s.RefMarkX = p.RefMarkX, s.RefMarkY = p.RefMarkY, s.RefMarkXzX = p.RefMarkX, s.RefMarkZ = p.RefMarkZ;

    const ProjectWindowSettings windows = host.WindowSettings();
    s.RecordingOn = windows.RecordingOn ? 1 : 0;
    s.ChartColumn = problem.ChartColumn;
    const int columns = std::clamp(problem.RecordColumnCount, 1, MaxRecordColumns);
    s.RecordColumns.clear();
    for (int n = 1; n <= columns; ++n) {
        const TRecordColumn& column = problem.RecordColumns[n];
        ProjectRecordColumn stored;
        stored.Kind = column.Kind;
        stored.SurfaceText = column.SurfaceText;
        stored.PointX = column.PointX, stored.PointY = column.PointY, stored.PointZ = column.PointZ;
        s.RecordColumns.push_back(stored);
    }
    s.LastAnalysisType = state.Run.LastAnalysisType;
    s.MaterialFileName = UpperPlainFileName(state.Files.MaterialFileName);
    s.Notes = windows.Notes;
    s.ProbePoint = windows.ProbePoint;
    s.InternalFlowSumCriterion = solver.InternalFlowSumCriterion;
    s.TempLineNumber = windows.TempLineNumber, s.TempLinePoints = windows.TempLinePoints;
    s.TempLineEnds = windows.TempLineEnds;
    s.OptimizeRelaxation = solver.OptimizeRelaxation ? 1 : 0;
    return s;
}

void ApplyProjectSettings(const ProjectSettings& s, const std::vector<std::string>& echo,
                          State& state, PreprocModel& model, ProjectSettingsHost& host,
                          const std::filesystem::path& projectFolder,
                          platform::Diagnostics& diagnostics) {
    // The echo of reading goes up to the material file's name; the lines of loading that file
    // follow it, and the rest of the echo ("Done reading file." last) comes after them.
    const auto materialEcho = std::find_if(echo.begin(), echo.end(), [](const std::string& line) {
        return line.rfind("Material file=", 0) == 0;
    });
    const auto restOfEcho = materialEcho == echo.end() ? echo.end() : materialEcho + 1;
    for (auto line = echo.begin(); line != restOfEcho; ++line) diagnostics.MessageLine(*line);
    const float version = s.Version;
    ProjectWindowSettings windows = host.WindowSettings();
    windows.RecordingOn = false;

    if (version >= GateProgramTag) model.Settings().ProgramTag = s.ProgramTag;
    state.Solver.RelaxationCoeff = s.RelaxationCoeff;
    KeepInRange(state.Solver.RelaxationCoeff, MinRelaxationCoeff, MaxRelaxationCoeff,
                SolverSettings{}.RelaxationCoeff, "relaxation coefficient", FromProject, diagnostics);
    if (version >= GateBCTypes) ApplyBCTypes(s, state.Problem);
    if (version >= GatePreproc) ApplyPreproc(s, state, model, diagnostics);
    if (version >= GateSolver) ApplySolver(s, state, host, diagnostics);
    if (version >= GateDrawingUnit) model.Settings().DrawingUnit = static_cast<LengthUnit>(s.DrawingUnit);
    if (version >= GateExpansionYZ) state.Mesh.ExpansionY = s.ExpansionY, state.Mesh.ExpansionZ = s.ExpansionZ;
    if (version >= GateScreenUpdate) {
        const SolverSettings defaults;
        state.Solver.ScreenUpdateMode = s.ScreenUpdateMode;
        KeepInRange(state.Solver.ScreenUpdateMode, 0, MaxScreenUpdateMode, defaults.ScreenUpdateMode,
                    "screen update mode", FromProject, diagnostics);
        state.Solver.ScreenUpdateSimInterval = s.ScreenUpdateSimInterval;
        KeepInRange(state.Solver.ScreenUpdateSimInterval, MinStopTime, MaxFileTime,
                    defaults.ScreenUpdateSimInterval, "screen update simulation time", FromProject,
                    diagnostics);
    }
    if (version >= GateRefMark) {
        model.Settings().RefMarkX = s.RefMarkX;
        model.Settings().RefMarkY = s.RefMarkY;
        model.Settings().RefMarkZ = s.RefMarkZ;
    }
    if (version >= GateRecord) {
        windows.RecordingOn = s.RecordingOn == 1;
        ApplyRecordColumns(s, state.Problem);
        KeepInRange(state.Problem.ChartColumn, 1, MaxRecordColumns, 1, "chart column", FromProject,
                    diagnostics);
    }
    if (version >= GateAnalysisType) state.Run.LastAnalysisType = s.LastAnalysisType;
    if (version >= GateMaterialFile) ApplyMaterialFile(s, state, model, host, projectFolder, diagnostics);
    for (auto line = restOfEcho; line != echo.end(); ++line) diagnostics.MessageLine(*line);
    if (version >= GateNotes) windows.Notes = s.Notes;
    if (version >= GateProbe) windows.ProbePoint = s.ProbePoint;
    if (version >= GateFlowSum) state.Solver.InternalFlowSumCriterion = s.InternalFlowSumCriterion;
    if (version >= GateLineCurve) {
        const LineCurveSettings defaults;
        windows.TempLineNumber = s.TempLineNumber;
        KeepInRange(windows.TempLineNumber, 0, MaxTempLineNumber, defaults.TempLineNumber,
                    "line number of the curve along a line", FromProject, diagnostics);
        windows.TempLinePoints = s.TempLinePoints;
        KeepInRange(windows.TempLinePoints, MinTempLinePoints, MaxTempLinePoints, defaults.Intervals,
                    "number of points of the curve along a line", FromProject, diagnostics);
        windows.TempLineEnds = s.TempLineEnds;
    }
    if (version >= GateOptimize) state.Solver.OptimizeRelaxation = s.OptimizeRelaxation == 1 ? 1 : 0;
    if (version >= GateFunctionResistance)
        for (int n = 1; n <= s.BCTypeDefCount; ++n)
            if (s.BCTypeDefs[static_cast<std::size_t>(n - 1)].KindLetter == 'D')
                state.Problem.BCTypeDefs[n].SurfaceResistance =
                    s.BCTypeDefs[static_cast<std::size_t>(n - 1)].SurfaceResistance;

    host.ApplyWindowSettings(windows);
    if (version >= GateRecord) host.RecordColumnsRead();
    host.SettingsApplied();
    diagnostics.StatusText(" File version=" + FormatValue(version, true));
}

}  // namespace fento
