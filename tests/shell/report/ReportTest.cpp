// The printed report's content (title, calculation and boundary-condition lines, which
// sections the options and the problem give) and its pages (wrapping, page breaks, boxes kept
// whole, nothing beyond the margins).

#include <gtest/gtest.h>

#include "core/ProblemTables.h"
#include "shell/report/ReportContent.h"
#include "shell/report/ReportLayout.h"

using namespace fento;

TEST(ReportContent, TitleFromTheFileName) {
    struct Case {
        const char* file;
        const char* title;
    } const cases[] = {
        {"UNTITLED.DAT", "FENTO report: UNTITLED"},
        {"/home/me/walls/wall.dat", "FENTO report: WALL"},
        {"/home/me/A.B.DAT", "FENTO report: A"},
        {"/home/me.d/NOPOINT", "FENTO report: NOPOINT "},
    };
    for (const Case& c : cases) EXPECT_EQ(ReportTitle(c.file), c.title) << c.file;
}

// A drawing made over an opened input-data text is what was solved, not that text's file: the
// report names it as the untitled project, without the file's save time.
TEST(ReportContent, NamesWhatWasSolved) {
    struct Case {
        const char* file;
        bool drawing;
        const char* title;
        const char* inputLine;
    } const cases[] = {
        {"/data/wall.dat", false, "FENTO report: WALL", "WALL.DAT, last saved on 14.12.2026 01:40:00"},
        {"/data/wall.dat", true, "FENTO report: UNTITLED", ""},
        {"/data/house.q7p", true, "FENTO report: HOUSE", "HOUSE.Q7P, last saved on 14.12.2026 01:40:00"},
    };
    for (const Case& c : cases) {
        State state;
        state.Files.CurrentFileName = c.file;
        state.Flags.DrawingHasObjects = c.drawing;
        ReportSources sources;
        if (ReportedFileName(state) == state.Files.CurrentFileName) sources.SavedTimeText = "14.12.2026 01:40:00";
        const ReportContent report = BuildReportContent(state, ReportOptions{}, sources);
        EXPECT_EQ(report.Title, c.title) << c.file << c.drawing;
        EXPECT_EQ(report.InputFileLine, c.inputLine) << c.file << c.drawing;
    }
}

TEST(ReportContent, CalculationLines) {
    State state;
    state.Run.IterationCount = 1234;
    state.Run.ComputationalCellCount = 1980;
    // The mesh that was solved: 24 x 30 x 3 cells, of which the boxes drawn now use fewer.
    state.Grid.Nx = 24, state.Grid.Ny = 30, state.Grid.Nz = 3;
    state.Mesh.MeshMapX[0] = 0, state.Mesh.MeshMapX[4] = 22;
    state.Mesh.MeshMapY[1] = 5, state.Mesh.MeshMapY[3] = 30;
    state.Mesh.MeshMapZ[0] = 0, state.Mesh.MeshMapZ[1] = 3;
    state.Mesh.SegmentCountX = 4, state.Mesh.SegmentCountY = 3, state.Mesh.SegmentCountZ = 1;
    state.Problem.BoxCount = 1;
    TBoxRecord& box = state.Problem.Boxes[1];
    box.I1 = 0, box.I2 = 4, box.J1 = 1, box.J2 = 3, box.K1 = 0, box.K2 = 1;
    struct Case {
        int analysis;
        float step;
        const char* first;
        const char* second;
    } const cases[] = {
        {0, 60, "Transient simulation, 1234 iterations", "Stable time step: 60 s"},
        {1, 61, "Steady-state simulation, 1234 iterations", "Stable time step: 61 s <=> 1m1s"},
        {2, 7200, "Transient simulation, 1234 iterations", "Stable time step: 7200 s <=> 2h"},
    };
    for (const Case& c : cases) {
        state.Run.LastAnalysisType = static_cast<std::uint8_t>(c.analysis);
        // The stable step, also where a transient run shortened its last step to end at its
        // stop time.
        state.Run.StableTimeStep = c.step;
        state.Run.TimeStep = c.step / 3;
        EXPECT_EQ(CalculationLines(state),
                  (std::vector<std::string>{c.first, c.second, "Number of computational cells=1980, Nx=24 Ny=30 Nz=3"}));
    }
    state.Grid.Nx = state.Grid.Ny = state.Grid.Nz = 0;
    EXPECT_EQ(CalculationLines(state)[2], "Number of computational cells=1980, Nx=0 Ny=0 Nz=0");
    // No count of the present problem yet (a new or opened problem before its first
    // preparation), or tables still of the problem before: no cell line.
    for (const auto& [cells, textAhead] : {std::pair{0, 0}, std::pair{1980, 1}}) {
        state.Run.ComputationalCellCount = cells;
        state.Input.TextAheadOfTables = static_cast<std::uint8_t>(textAhead);
        EXPECT_EQ(CalculationLines(state).size(), 2u) << cells;
    }
}

TEST(ReportContent, SectionsFollowTheOptionsAndTheContent) {
    State state;
    state.Problem.BCTypeCount = 3;
    state.Problem.BCTypes[1] = {BCKindHeatFlow, 0, 0, 0, 0};
    state.Problem.BCTypes[2] = {BCKindTemperature, 20, 0.13f, 0, 0};
    state.Problem.BCTypes[3] = {BCKindTimeFunction, 0, 0.04f, 1, 0};
    state.Problem.TimeFunction = {0, 'A', 1, 5, 10, 0, 86400};
    ReportSources sources;
    sources.SavedTimeText = "14.12.2026 01:40:00";
    sources.SetsText = {"Sum pos flows through sets:    12.5 W"};
    sources.MaterialTable = {"header"};
    state.Files.CurrentFileName = "/data/wall.dat";

    const auto captions = [](const ReportContent& report) {
        std::vector<std::string> names;
        for (const ReportSection& section : report.Sections) names.push_back(section.Caption);
        return names;
    };
    ReportOptions options;
    ReportContent report = BuildReportContent(state, options, sources);
    // An empty drawing gives no geometry, the empty automatic-mesh text no section.
    EXPECT_EQ(captions(report), (std::vector<std::string>{"Input file:", "Project info:", "Boundary flows:",
                                                          "Calculation:", "Boundary conditions:", "Materials:"}));
    EXPECT_EQ(report.InputFileLine, "WALL.DAT, last saved on 14.12.2026 01:40:00");
    EXPECT_EQ(report.FooterLabel, "FENTO version 6.03");
    EXPECT_EQ(report.Sections[4].Lines,
              (std::vector<std::string>{"3 types", "1: q=0 W/m²", "2: T=20°C, R=0.13 m²·K/W",
                                        "3: T(t)=5+10*sin(2PI((t-0s)/1d), R=0.04"}));
    // Tables that are still those of the problem before (a new problem): the types the present
    // problem was given.
    SetDefaultBCTypeDefs(state.Problem);
    state.Input.TextAheadOfTables = 1;
    EXPECT_EQ(BuildReportContent(state, options, sources).Sections[4].Lines,
              (std::vector<std::string>{"3 types", "1: q=0 W/m²", "2: T=1°C, R=0.13 m²·K/W", "3: T=0°C, R=0.04 m²·K/W"}));
    state.Input.TextAheadOfTables = 0;

    sources.AutoMeshText = {"L3D"};
    sources.DrawingExtent = {{2000, 1000}};
    options = {false, false, true, false, false, true, true, 2, false, true, true};
    report = BuildReportContent(state, options, sources);
    EXPECT_EQ(captions(report), (std::vector<std::string>{"Automatic mesh and L3D:", "Geometry:",
                                                          "3D post-processor:", "2D post-processor:"}));
    EXPECT_EQ(report.Sections[1].Height, 201);  // twice as wide as tall, middle size
    EXPECT_TRUE(report.Sections[1].NewPage);
    EXPECT_TRUE(report.InputFileLine.empty());
}

TEST(ReportContent, GeometryBandHeight) {
    EXPECT_EQ(GeometryBandHeight(0, 100, 100), 150);
    EXPECT_EQ(GeometryBandHeight(4, 100, 200), 650);  // tall drawings keep the height
    EXPECT_EQ(GeometryBandHeight(2, 2000, 1000), 201);
    EXPECT_EQ(GeometryBandHeight(1, 300, 1), 2);
}

TEST(ReportContent, MaterialsOfATypedProblem) {
    ProblemTables problem;
    problem.BoxCount = 3;
    problem.Boxes[1].MaterialName = "Brick", problem.Boxes[1].Conductivity = 0.6f, problem.Boxes[1].Capacity = 1.6e6f;
    problem.Boxes[2].MaterialName = "Mineral wool", problem.Boxes[2].Conductivity = 0.035f, problem.Boxes[2].Capacity = 5e4f;
    problem.Boxes[3] = problem.Boxes[1];
    const std::vector<std::string> lines = ProblemMaterialTable(problem);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "Brick          0.6        1.6    ");
    EXPECT_EQ(lines[3], "Mineral wool   0.035      0.05   ");
}

namespace {

bool InsideMargins(const ReportItem& item, const ReportPageGeometry& page) {
    return item.X >= page.MarginLeft - 1e-9 && item.Y >= page.MarginTop - 1e-9 &&
           item.X + item.Width <= page.PageWidth - page.MarginRight + 1e-9 &&
           item.Y + item.Height <= page.PageHeight - page.MarginBottom + 1e-9;
}

}  // namespace

TEST(ReportLayout, LongTextContinuesOnNewPagesAndBoxesMoveWhole) {
    ReportContent report;
    report.Title = "FENTO report: WALL";
    report.FooterLabel = "FENTO version 6.03";
    std::vector<std::string> lines(100, "line");
    lines[3] = std::string(200, 'x');  // wider than the page: three pieces
    report.Sections.push_back({ReportSectionKind::Text, "Boundary flows:", lines, 0, false});
    report.Sections.push_back({ReportSectionKind::Picture3D, "3D post-processor:", {}, 0, false});
    report.Sections.push_back({ReportSectionKind::Geometry, "Geometry:", {}, 650, false});
    report.Sections.push_back({ReportSectionKind::Geometry, "Geometry:", {}, 150, true});
    report.Sections.push_back({ReportSectionKind::Picture2D, "2D post-processor:", {}, 0, false});
    const ReportPageGeometry page;
    const std::vector<ReportPage> pages =
        PaginateReport(report, page, {"2026-12-14 01:40"}, ReportPictureSize(800, 600), ReportPictureSize(0, 0));

    // The text fills two pages and the picture follows it; the large drawing does not fit
    // below and moves whole; the small one starts a page of its own as asked.
    ASSERT_EQ(pages.size(), 4u);
    int memoLines = 0;
    for (std::size_t n = 0; n < pages.size(); ++n) {
        int titles = 0;
        bool numbered = false;
        for (const ReportItem& item : pages[n].Items) {
            EXPECT_TRUE(InsideMargins(item, page)) << n << " " << item.Text << " " << item.Y;
            titles += item.Text == report.Title;
            numbered |= item.Text == "Page " + std::to_string(n + 1) + " of 4";
            memoLines += item.Kind == ReportItemKind::Text && item.Font == ReportFont::Memo;
        }
        EXPECT_EQ(titles, 1) << n;
        EXPECT_TRUE(numbered) << n;
    }
    EXPECT_EQ(memoLines, 102);
    const auto kinds = [&](int n, ReportItemKind kind) {
        int count = 0;
        for (const ReportItem& item : pages[n].Items) count += item.Kind == kind;
        return count;
    };
    EXPECT_EQ(kinds(1, ReportItemKind::Picture3D), 1);
    EXPECT_EQ(kinds(2, ReportItemKind::Geometry), 1);
    EXPECT_EQ(kinds(3, ReportItemKind::Geometry), 1);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(kinds(n, ReportItemKind::Picture2D), 0);  // no 2-D picture
}

TEST(ReportLayout, PictureSizeAndWrapping) {
    const PictureSize wide = ReportPictureSize(1116, 282);  // fits the width
    EXPECT_NEAR(wide.Width, 558 * 25.4 / 96, 1e-9);
    EXPECT_NEAR(wide.Height, 141 * 25.4 / 96, 1e-9);
    const PictureSize tall = ReportPictureSize(100, 282);
    EXPECT_NEAR(tall.Height, 282 * 25.4 / 96, 1e-9);
    EXPECT_NEAR(tall.Width, 100 * 25.4 / 96, 1e-9);

    EXPECT_EQ(WrapLine("Set 1 flows through", 10), (std::vector<std::string>{"Set 1", "flows", "through"}));
    EXPECT_EQ(WrapLine("abcdefghij", 4), (std::vector<std::string>{"abcd", "efgh", "ij"}));
    EXPECT_EQ(WrapLine("q[W/m²]  T°C", 8), (std::vector<std::string>{"q[W/m²]", "T°C"}));
    EXPECT_EQ(WrapLine("", 8), std::vector<std::string>{""});
}
