#pragma once
// What the printed report holds: its title, the input-file line, the footer label and the
// sections in print order, filled from the report options, the present state and the texts
// that other windows give (project notes, sets text, automatic-mesh text, material table).
// Where each section goes on the pages is the paginator's business (ReportLayout.h).

#include <optional>
#include <string>
#include <vector>

#include "core/State.h"

namespace fento {

// The boxes of the report options window; the defaults are those of a new start.
struct ReportOptions {
    bool ProjectInfo = true;         // "Project info": input-file line and project notes
    bool HeatFlows = true;           // "Heat flows"
    bool AutoMesh = true;            // "Automatic mesh and L3D form"
    bool CalculationInfo = true;     // "Calculation info"
    bool BoundaryConditions = true;  // "Boundary conditions"
    bool PageBreak = true;           // "---- Page break ---": the geometry starts a new page
    bool Geometry = true;            // "Pre-processor geometry"
    int GeometrySize = 2;            // 0..4: small to large
    bool Materials = true;           // "Material properties"
    bool Post3D = false;             // "3D post-processor"
    bool Post2D = false;             // "2D post-processor"
};

// Texts and facts that the report takes from elsewhere at preview time.
struct ReportSources {
    // "<NAME>, last saved on <time>" needs the reported file on disk and its modification time;
    // empty when the file does not exist.
    std::string SavedTimeText;
    std::vector<std::string> Notes;
    std::vector<std::string> SetsText;
    std::vector<std::string> AutoMeshText;
    std::vector<std::string> MaterialTable;
    // Extents of the pre-processor drawing (drawing units), when it holds objects.
    std::optional<std::pair<double, double>> DrawingExtent;
};

enum class ReportSectionKind { Text, Geometry, Picture3D, Picture2D };

struct ReportSection {
    ReportSectionKind Kind = ReportSectionKind::Text;
    std::string Caption;             // "Project info:", "Geometry:", ... (empty for none)
    std::vector<std::string> Lines;  // fixed-pitch text lines of a text section
    int Height = 0;                  // geometry: band height in report pixels (1/96 inch)
    bool NewPage = false;            // geometry: starts a new page
};

struct ReportContent {
    std::string Title;          // "FENTO report: WALL"
    std::string InputFileLine;  // "WALL.DAT, last saved on …", or empty
    std::string FooterLabel;    // "FENTO version 6.03"
    std::vector<ReportSection> Sections;
};

// The file the report names: the current file, except when a drawing of the pre-processor
// made the problem while the current file is input-data text (a drawing made over an opened
// sample): that problem has no file yet and is reported as the untitled project.
std::string ReportedFileName(const State& state);

// "FENTO report: %s " with the file name (no folder, upper case), cut before its first '.'.
std::string ReportTitle(const std::string& currentFileName);

// The lines of the calculation section: the run, the stable time step and, once a model of the
// present problem is prepared, its cell count and the cells along the axes of the grid in force.
std::vector<std::string> CalculationLines(const State& state);

// The count line and one line per boundary-condition type of the problem in force.
std::vector<std::string> BoundaryConditionLines(const ProblemTables& problem);
// The same of the type definitions (BCTypeDefs): the types of a problem not yet read.
std::vector<std::string> BoundaryConditionDefinitionLines(const ProblemTables& problem);

// The height of the geometry band for a size choice (0..4) and the drawing's extents: 150,
// 300, 400, 500 or 650, lowered to round(height · ey / ex) + 1 for a drawing wider than tall.
int GeometryBandHeight(int sizeChoice, double extentX, double extentY);

// The material table of a problem without a drawing: as the drawing's table, each material of
// the problem's boxes once, with its conductivity and heat capacity (MJ/(m³·K)).
std::vector<std::string> ProblemMaterialTable(const ProblemTables& problem);

// BuildReport: the sections that the options enable and that have content.
ReportContent BuildReportContent(const State& state, const ReportOptions& options,
                                 const ReportSources& sources);

}  // namespace fento
