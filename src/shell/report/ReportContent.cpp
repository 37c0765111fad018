/*
 * Turns the state and the texts other windows supply into the report's title, footer and ordered
 * sections, which BuildReportContent adds in print order. A text section is added whenever its
 * option is on, even with no lines; the automatic-mesh text also needs content, and geometry needs
 * drawing extents.
 */
#include "shell/report/ReportContent.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/Helpers.h"
#include "core/results/BCTypeText.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

namespace {

// The file name without its folder, ASCII letters upper-cased.

std::string LeftAligned(std::string text, std::size_t width) {
    // Pads with blanks to width but never cuts, so a longer text pushes the rest of its line to
    // the right.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

std::string ReportedFileName(const State& state) {
    const std::string& current = state.Files.CurrentFileName;
    // With a drawing holding objects, any current name without the .Q7P extension, such as an
    // input-data file, is replaced by the untitled project name.
    if (state.Flags.DrawingHasObjects && UpperExtension(current) != ".Q7P") return UntitledProjectName;
    return current;
}

std::string ReportTitle(const std::string& currentFileName) {
    std::string title = "FENTO report: " + UpperFileName(currentFileName) + " ";
    // Cutting at the first '.' also drops the trailing blank: for "WALL.DAT" the title becomes
    // "FENTO report: WALL"; a name with no dot keeps the blank.
    if (const auto point = title.find('.'); point != std::string::npos) title.erase(point);
    return title;
}

std::vector<std::string> CalculationLines(const State& state) {
    const RunState& run = state.Run;
    // The stable step of the model, not the last step of a transient run, which is shortened
    // to end at the stop time.
    const float stable = run.StableTimeStep;
    std::string step = "Stable time step: " + FormatValue(stable, true) + " s";
    // Steps up to 60 s are shown in seconds only; longer ones add the same time in
    // SecondsToTimeStr's form.
    if (stable > 60) step += " <=> " + SecondsToTimeStr(stable);
    std::vector<std::string> lines{
        (run.LastAnalysisType == 1 ? "Steady-state simulation, " : "Transient simulation, ") +
            std::to_string(run.IterationCount) + " iterations",
        step,
    };
    // The cells are counted when a model of the present problem is prepared (a run, or the cell
    // map of a view); before that there is no count to give, and the grid in force may still
    // be that of the problem before.
    if (run.ComputationalCellCount > 0 && !state.Input.TextAheadOfTables)
        lines.push_back("Number of computational cells=" + std::to_string(run.ComputationalCellCount) +
                        ", Nx=" + std::to_string(state.Grid.Nx) + " Ny=" + std::to_string(state.Grid.Ny) +
                        " Nz=" + std::to_string(state.Grid.Nz));
    return lines;
}

std::vector<std::string> BoundaryConditionLines(const ProblemTables& problem) {
    // Clamping keeps the loop inside the type table: a negative count reports "0 types", and a
    // count above MaxBCTypes stops at MaxBCTypes.
    const int count = std::clamp(problem.BCTypeCount, 0, MaxBCTypes);
    std::vector<std::string> lines{std::to_string(count) + " types"};
    for (int n = 1; n <= count; ++n) lines.push_back(FormatBCTypeText(problem, n));
    return lines;
}

std::vector<std::string> BoundaryConditionDefinitionLines(const ProblemTables& problem) {
    // The definitions in the form the solver takes them, written as the problem's types are.
    auto types = std::make_unique<ProblemTables>();
    types->TimeFunction = problem.TimeFunction;
    types->BCTypeCount = std::clamp<int>(problem.BCTypeDefCount, 0, MaxBCTypes);
    for (int n = 1; n <= types->BCTypeCount; ++n) {
        const TBCTypeDef& def = problem.BCTypeDefs[n];
        TBCTypeRecord& type = types->BCTypes[n];
        type.Value = static_cast<float>(def.Value);
        type.SurfaceResistance = def.SurfaceResistance;
        // A set FluxFlag wins over ConstantFlag; a definition with neither becomes a time-function
        // type.
        type.Kind = def.FluxFlag ? BCKindHeatFlow : (def.ConstantFlag ? BCKindTemperature : BCKindTimeFunction);
    }
    return BoundaryConditionLines(*types);
}

int GeometryBandHeight(int sizeChoice, double extentX, double extentY) {
    static constexpr int heights[5] = {150, 300, 400, 500, 650};
    // A choice outside 0..4 is clamped, so 7 gives 650. Choice 2 with extents 10 × 5 gives
    // round(400 · 5 / 10) + 1 = 201; equal extents, a taller drawing or a non-positive width keep
    // 400.
    int height = heights[std::clamp(sizeChoice, 0, 4)];
    if (extentX > 0 && extentY >= 0 && extentY < extentX)
        height = static_cast<int>(std::nearbyint(height * extentY / extentX)) + 1;
    return height;
}

std::vector<std::string> ProblemMaterialTable(const ProblemTables& problem) {
    std::vector<const TBoxRecord*> boxes;
    std::size_t width = 0;
    // Boxes are numbered from 1 and at most MaxBoxes are read; a box whose MaterialName compares
    // equal to one already kept is skipped, so rows keep first-seen order.
    for (int b = 1; b <= std::min(problem.BoxCount, MaxBoxes); ++b) {
        const TBoxRecord& box = problem.Boxes[b];
        const bool seen = std::any_of(boxes.begin(), boxes.end(),
                                      [&](const TBoxRecord* other) { return other->MaterialName == box.MaterialName; });
        if (seen) continue;
        boxes.push_back(&box);
        width = std::max(width, std::string(box.MaterialName).size());
    }
    // The name column is as wide as the longest name, held to 10..48, plus 2: a longest name of 5
    // gives 12, one of 60 gives 50 and its row overflows, since LeftAligned never cuts.
    width = std::clamp<std::size_t>(width, 10, 48) + 2;
    // One more than the name column covers the separating blank, so the headings start over the
    // conductivity column.
    const std::string indent(width + 1, ' ');
    std::vector<std::string> lines{indent + "Lambda     C", indent + "[W/(m·K)]  [MJ/(m³·K)]"};
    for (const TBoxRecord* box : boxes)
        lines.push_back(LeftAligned(std::string(box->MaterialName), width) + " " +
                        LeftAligned(FormatValue(box->Conductivity, true), 7) + "    " +
                        LeftAligned(FormatValue(box->Capacity / 1e6, true), 7));
    return lines;
}

ReportContent BuildReportContent(const State& state, const ReportOptions& options,
                                 const ReportSources& sources) {
    ReportContent report;
    const std::string file = ReportedFileName(state);
    report.Title = ReportTitle(file);
    report.FooterLabel = state.Shell.ProgramTag + " version " + ProgramVersion;
    const auto text = [&report](std::string caption, std::vector<std::string> lines) {
        report.Sections.push_back({ReportSectionKind::Text, std::move(caption), std::move(lines), 0, false});
    };
    if (options.ProjectInfo) {
        // Without a saved time the line stays empty, yet the section is still added; the paginator
        // turns the empty line into blank space.
        if (!sources.SavedTimeText.empty())
            report.InputFileLine = UpperFileName(file) + ", last saved on " + sources.SavedTimeText;
        text("Input file:", {report.InputFileLine});
        text("Project info:", sources.Notes);
    }
    if (options.HeatFlows) text("Boundary flows:", sources.SetsText);
    if (!sources.AutoMeshText.empty() && options.AutoMesh) text("Automatic mesh and L3D:", sources.AutoMeshText);
    if (options.CalculationInfo) text("Calculation:", CalculationLines(state));
    // Until a text of the present problem is read, the problem tables are those of the problem
    // before: a new problem has only the types it was given.
    if (options.BoundaryConditions)
        text("Boundary conditions:", state.Input.TextAheadOfTables ? BoundaryConditionDefinitionLines(state.Problem)
                                                                   : BoundaryConditionLines(state.Problem));
    // The band height needs the drawing's extents; without them no geometry section is made.
    if (options.Geometry && sources.DrawingExtent) {
        ReportSection geometry{ReportSectionKind::Geometry, "Geometry:", {}, 0, options.PageBreak};
        geometry.Height = GeometryBandHeight(options.GeometrySize, sources.DrawingExtent->first,
                                             sources.DrawingExtent->second);
        report.Sections.push_back(geometry);
    }
    if (options.Materials) text("Materials:", sources.MaterialTable);
    // Picture sections carry no size; the paginator drops one when the picture size given to it is
    // zero.
    if (options.Post3D) report.Sections.push_back({ReportSectionKind::Picture3D, "3D post-processor:", {}, 0, false});
    if (options.Post2D) report.Sections.push_back({ReportSectionKind::Picture2D, "2D post-processor:", {}, 0, false});
    return report;
}

}  // namespace fento
