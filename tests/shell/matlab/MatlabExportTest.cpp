#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "../../ScratchFolder.h"
#include "../../post/Post3DTestSupport.h"
#include "shell/matlab/MatlabExport.h"

using namespace fento;
using namespace fento::testing;

namespace {

// Two cells along x between 20 °C and 0 °C (both behind 0.1 m²K/W), the other faces
// adiabatic.
const char* const TwoCellText = R"(% \VERSION 6.03 (internal info)
1
2
1
0.2
1
1
1
0.1
1
1
1
0.1
1 material boxes
0 0 0   1 1 1   1.0 1e6  10  2 Test
0 empty boxes
3 boundary conditions
0  0       adiabatic
1  20 0.1  warm
1  0 0.1   cold
2 BC surfaces
0 0 0   0 1 1   2
1 0 0   1 1 1   3
0 resistance planes
0 sets
0 heat sources
)";

std::vector<std::string> LinesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class MatlabExport : public ScratchFolder {};

}  // namespace

TEST(MatlabNumbers, RealsAndFixedAsTheScriptsWriteThem) {
    const struct {
        double value;
        const char* text;
    } reals[] = {{0.05, " 5.00000000000000E-0002"},
                 {-12.5, "-1.25000000000000E+0001"},
                 {0, " 0.00000000000000E+0000"},
                 {1e15, " 1.00000000000000E+0015"},
                 {0.1f, " 1.00000001490116E-0001"},  // every digit of the single's value
                 {9.999999999999999e2, " 1.00000000000000E+0003"},
                 {1.5e-300, " 1.50000000000000E-0300"}};
    for (const auto& c : reals) EXPECT_EQ(MatlabReal(c.value), c.text) << c.value;
    EXPECT_EQ(MatlabFixed(0.015), "  0.015");
    EXPECT_EQ(MatlabFixed(-1.2345), " -1.234");
    EXPECT_EQ(MatlabFixed(12345.5), "12345.500");
}

// The whole sample wall, interpolated: the header and trailer lines as written, and one face
// record for each of the 2·(22·30 + 22·3 + 30·3) = 1632 outer cell faces.
TEST_F(MatlabExport, WholeSampleWallWritesEveryOuterFace) {
    SampleWall wall;
    wall.Solve();
    wall.state.Files.CurrentFileName = "wall.dat";
    DisplaySettings& d = wall.state.Display;
    d.MatlabExportKind = 1, d.MatlabInterpolate = 1, d.MatlabCompCells = 1, d.MatlabVolume = 1;
    const auto path = folder / "WALL.M";
    MatlabProgress progress;
    const MatlabExportResult result = WriteMatlabFile(wall.state, wall.diagnostics, path, progress);
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Count, 1632);
    const std::string bytes = Read(path);
    const std::vector<std::string> lines = LinesOf(bytes);
    const std::string full = std::filesystem::absolute(path).string();
    ASSERT_GT(lines.size(), 30u);
    EXPECT_EQ(lines[0], "clear;");
    EXPECT_EQ(lines[1], "%wall.dat " + full);
    EXPECT_EQ(lines[2], "figp=figure;");
    EXPECT_EQ(lines[3], "set(figp,'NumberTitle','off');");
    EXPECT_EQ(lines[4], "set(figp,'name','FENTO : Surface temperatures  N=1980 " + full + "');");
    EXPECT_EQ(lines[5], "axp=axes;");
    EXPECT_EQ(lines[8], "Q7COLMAP=[");
    EXPECT_EQ(lines[9], "0.0469, 0.5156, 0.9063;0.0313, 0.5469, 0.8906;0.0156, 0.5781, 0.8750;0.0156, 0.6094, 0.8594;");
    EXPECT_EQ(lines[24], "0.9844, 0.2813, 0.2188;0.9844, 0.2500, 0.2344;0.9844, 0.2188, 0.2656;0.9844, 0.2031, 0.2813; ];");
    EXPECT_EQ(lines[25], "set(figp,'colormap',Q7COLMAP);");
    EXPECT_EQ(lines[28], "disp('Searching faces:');");
    EXPECT_EQ(lines[lines.size() - 3], "set(figp,'name','FENTO: Surface temperatures  N=1980 Faces=1632 wall.dat');");
    EXPECT_EQ(lines[lines.size() - 2], "disp('F=1632');");
    EXPECT_EQ(lines.back(), "disp('Type colorbar for scale');");
    EXPECT_EQ(Count(bytes, "h=patch(x,y,z,c);"), 1632);
    EXPECT_EQ(Count(bytes, "disp('F=1000');"), 1);
    EXPECT_EQ(wall.state.Files.AuxFileName, full);
    // Every corner temperature lies within the boundary temperatures.
    for (const std::string& line : lines)
        if (line.rfind("c=[", 0) == 0) {
            std::istringstream values(line.substr(3));
            for (double t; values >> t;) ASSERT_TRUE(t >= -10 && t <= 20) << line;
        }
}

// Byte for byte: the two-cell model as conductivities, as cell temperatures with and without
// the computational cells, and as interpolated temperatures.
TEST_F(MatlabExport, TwoCellModelMatchesItsGoldenScripts) {
    SampleWall model(TwoCellText);
    model.Solve();
    model.state.Files.CurrentFileName = "two.dat";
    const struct {
        int kind, interpolate, compCells;
        const char* golden;
    } cases[] = {{1, 1, 1, "TwoCellInterpolated.M"},
                 {1, 0, 1, "TwoCellCellValues.M"},
                 {1, 0, 0, "TwoCellNoCells.M"},
                 {2, 1, 1, "TwoCellConductivities.M"}};
    for (const auto& c : cases) {
        DisplaySettings& d = model.state.Display;
        d.MatlabExportKind = c.kind, d.MatlabInterpolate = c.interpolate, d.MatlabCompCells = c.compCells;
        const auto path = folder / "TWO.M";
        MatlabProgress progress;
        const MatlabExportResult result = WriteMatlabFile(model.state, model.diagnostics, path, progress);
        ASSERT_TRUE(result.Ok);
        EXPECT_EQ(result.Count, 10);
        std::string written = Read(path);
        // The script names its own path; the golden file has "<path>" there.
        const std::string full = std::filesystem::absolute(path).string();
        for (std::size_t at; (at = written.find(full)) != std::string::npos;) written.replace(at, full.size(), "<path>");
        const auto golden = std::filesystem::path(FENTO_TEST_DATA_DIR) / "matlab" / c.golden;
        if (std::getenv("FENTO_WRITE_GOLDEN")) platform::SaveFileAtomically(golden, written);
        EXPECT_EQ(written, Read(golden)) << c.golden;
    }
}

// Faces toward time-function boundary cells bound the body as the other boundary faces do.
TEST_F(MatlabExport, FacesTowardTimeFunctionCellsAreWritten) {
    SampleWall model(TwoCellText);
    model.Solve();
    NumericalGrid& g = model.state.Grid;
    ASSERT_EQ(g.CellKind(0, 1, 1), CellTempBoundary);
    g.CellKind(0, 1, 1) = CellFunctionBoundary;
    MatlabProgress progress;
    const MatlabExportResult result = WriteMatlabFile(model.state, model.diagnostics, folder / "T.M", progress);
    EXPECT_EQ(result.Count, 10);
}

// A box export snaps the box to whole cells, counts its material cells and writes the faces on
// its boundary, relative to its lower corner; a whole-volume export afterwards keeps that
// origin.
TEST_F(MatlabExport, BoxExportSnapsToCellsAndSetsTheOrigin) {
    SampleWall wall;
    wall.Solve();
    DisplaySettings& d = wall.state.Display;
    d.MatlabExportKind = 2, d.MatlabVolume = 2, d.MatlabCompCells = 1;
    d.MatlabXMin = 0.016f, d.MatlabXMax = 0.25f;  // within the brick
    d.MatlabYMin = 0, d.MatlabYMax = 0.5f;
    d.MatlabZMin = 0, d.MatlabZMax = 1;
    MatlabProgress progress;
    const MatlabExportResult result = WriteMatlabFile(wall.state, wall.diagnostics, folder / "B.M", progress);
    ASSERT_TRUE(result.Ok);
    EXPECT_FLOAT_EQ(d.MatlabXMin, 0.015f);
    EXPECT_FLOAT_EQ(d.MatlabXMax, 0.255f);
    const std::vector<std::string> lines = LinesOf(Read(folder / "B.M"));
    // 12 x-cells of brick, 12 y-cells, 3 z-cells: 432 of 1980 cells; 2·(12·12 + 12·3 + 12·3).
    EXPECT_EQ(lines[4].rfind("set(figp,'name','FENTO : Therm. cond.  N=432 (1980)", 0), 0u) << lines[4];
    EXPECT_EQ(result.Count, 432);
    EXPECT_EQ(lines[29].substr(0, 27), "x=[ 0.00000000000000E+0000 ");
    d.MatlabVolume = 1;
    WriteMatlabFile(wall.state, wall.diagnostics, folder / "W.M", progress);
    const std::vector<std::string> whole = LinesOf(Read(folder / "W.M"));
    const std::string x = MatlabReal(-d.MatlabXMin);
    EXPECT_EQ(whole[29], "x=[" + x + " " + x + " " + x + " " + x + "];");
}

// A box written again with the box it was snapped to (what the dialog then shows and writes)
// gives the same file: a lower bound on a cell face starts at the cell above it.
TEST_F(MatlabExport, BoxWrittenTwiceGivesTheSameFile) {
    SampleWall wall;
    wall.Solve();
    DisplaySettings& d = wall.state.Display;
    d.MatlabExportKind = 1, d.MatlabInterpolate = 1, d.MatlabVolume = 2, d.MatlabCompCells = 1;
    d.MatlabXMin = d.MatlabYMin = d.MatlabZMin = 0.11f;
    d.MatlabXMax = d.MatlabYMax = d.MatlabZMax = 0.29f;
    MatlabProgress progress;
    std::string first;
    float box[6] = {};
    for (int write = 1; write <= 3; ++write) {
        const auto path = folder / ("BOX" + std::to_string(write) + ".M");
        ASSERT_TRUE(WriteMatlabFile(wall.state, wall.diagnostics, path, progress).Ok);
        // The name lines carry the file's own path; the rest is the same.
        std::string text = Read(path);
        for (std::size_t at; (at = text.find(path.string())) != std::string::npos;) text.erase(at, path.string().size());
        const float now[6] = {d.MatlabXMin, d.MatlabXMax, d.MatlabYMin, d.MatlabYMax, d.MatlabZMin, d.MatlabZMax};
        if (write == 1) {
            first = text;
            std::copy(now, now + 6, box);
            continue;
        }
        EXPECT_TRUE(text == first) << "write " << write << " differs from the first";
        for (int n = 0; n < 6; ++n) EXPECT_EQ(now[n], box[n]) << "write " << write << ", bound " << n;
    }
    EXPECT_LE(box[0], 0.11f);
    EXPECT_GT(box[0], 0.11f - 0.05f);
}

TEST(MatlabPlane, SnapsToTheNearestCellWithTiesToTheUpperOne) {
    SampleWall wall;  // z centres 1/6, 1/2, 5/6
    wall.Solve();
    DisplaySettings& d = wall.state.Display;
    d.PlaneNormal = 3;
    const struct {
        float cut;
        int cell;
    } cases[] = {{0.5f, 2}, {0.0f, 1}, {0.9f, 3}, {5.0f, 3}, {0.35f, 2}, {0.3f, 1}};
    for (const auto& c : cases) {
        d.PlaneCut = c.cut;
        SnapPlaneToCell(wall.state, wall.diagnostics, false);
        EXPECT_EQ(d.PlaneCellIndex, c.cell) << c.cut;
        EXPECT_EQ(d.PlaneCut, c.cut);
    }
    // Halfway between two centres the upper cell is taken.
    NumericalGrid& g = wall.state.Grid;
    const float centres[3] = {g.CellZC[1], g.CellZC[2], g.CellZC[3]};
    g.CellZC[1] = 0.25f, g.CellZC[2] = 0.75f, g.CellZC[3] = 1.25f;
    d.PlaneCut = 0.5f;
    SnapPlaneToCell(wall.state, wall.diagnostics, false);
    EXPECT_EQ(d.PlaneCellIndex, 2);
    g.CellZC[1] = centres[0], g.CellZC[2] = centres[1], g.CellZC[3] = centres[2];

    wall.diagnostics.Boxes.clear();
    d.PlaneCut = 0.45f;
    SnapPlaneToCell(wall.state, wall.diagnostics, true);
    EXPECT_FLOAT_EQ(d.PlaneCut, 0.5f);
    ASSERT_EQ(wall.diagnostics.Boxes.size(), 1u);
    EXPECT_EQ(wall.diagnostics.Boxes[0].Text, "Plane is changed to middle of cell 0.5 from 0.45");
    SnapPlaneToCell(wall.state, wall.diagnostics, true);
    EXPECT_EQ(wall.diagnostics.Boxes.size(), 1u);
}

// The plane z = 0.5 of the sample wall: 30 rows of 22 temperatures, 22 x and 30 y values, and a
// script that loads the files under the names they were written with.
TEST_F(MatlabExport, TemperaturePlaneFilesAndScript) {
    SampleWall wall;
    wall.Solve();
    DisplaySettings& d = wall.state.Display;
    d.PlaneNormal = 3, d.PlaneCut = 0.5f, d.MatlabInterpolate = 0;
    SnapPlaneToCell(wall.state, wall.diagnostics, true);
    const MatlabExportResult result = WritePlaneFiles(wall.state, wall.diagnostics, folder / "wall.z", true);
    ASSERT_TRUE(result.Ok) << result.Error;
    EXPECT_EQ(result.Count, 660);
    const std::vector<std::string> rows = LinesOf(Read(folder / "WALL.z"));
    ASSERT_EQ(rows.size(), 30u);
    for (const std::string& row : rows) ASSERT_EQ(row.size(), 22u * 24) << row;
    EXPECT_EQ(rows[0].substr(0, 24), MatlabReal(wall.state.Grid.CellTemp(1, 1, 2)) + " ");
    const std::vector<std::string> x = LinesOf(Read(folder / "WALL.x")), y = LinesOf(Read(folder / "WALL.y"));
    ASSERT_EQ(x.size(), 22u);
    ASSERT_EQ(y.size(), 30u);
    EXPECT_EQ(x[0], MatlabFixed(wall.state.Grid.CellXC[1]));
    EXPECT_EQ(y.back(), "  1.179");
    EXPECT_EQ(Read(folder / "WALL.m"),
              "figure\r\nz=load('WALL.z');\r\nx=load('WALL.x');\r\ny=load('WALL.y');\r\nmesh(x,y,z)\r\n");

    // Void cells are " NAN "; with interpolation a point beyond the body is " NaN ".
    wall.state.Grid.CellKind(1, 1, 2) = CellVoid;
    WritePlaneFiles(wall.state, wall.diagnostics, folder / "void.z", false);
    EXPECT_EQ(LinesOf(Read(folder / "VOID.z"))[0].substr(0, 5), " NAN ");
    EXPECT_FALSE(std::filesystem::exists(folder / "VOID.m"));
    d.MatlabInterpolate = 1;
    d.PlaneCut = 5;
    WritePlaneFiles(wall.state, wall.diagnostics, folder / "out.z", false);
    EXPECT_EQ(LinesOf(Read(folder / "OUT.z"))[0].substr(0, 10), " NAN  NaN ");
}

// A script is written with a lower-case ".m", which a file system that tells case apart needs
// to run it by its name; the base name and the folders keep the case chosen.
TEST(MatlabScriptPath, LowersOnlyAnMExtension) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"/data/WALL.M", "/data/WALL.m"},
                 {"/data/Wall.m", "/data/Wall.m"},
                 {"/DATA.M/wall.M", "/DATA.M/wall.m"},
                 {"/data/WALL", "/data/WALL"},
                 {"/data/wall.MAT", "/data/wall.MAT"}};
    for (const auto& c : cases) EXPECT_EQ(MatlabScriptPath(c.chosen), std::filesystem::path(c.written)) << c.chosen;
}

// The plane script runs under GNU Octave where it is installed.
TEST_F(MatlabExport, PlaneScriptLoadsUnderOctave) {
    if (std::system("command -v octave-cli >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "GNU Octave (octave-cli) is not installed: the plane script is not run";
    SampleWall wall;
    wall.Solve();
    DisplaySettings& d = wall.state.Display;
    d.PlaneNormal = 3, d.PlaneCut = 0.5f, d.MatlabInterpolate = 1;
    SnapPlaneToCell(wall.state, wall.diagnostics, false);
    ASSERT_TRUE(WritePlaneFiles(wall.state, wall.diagnostics, folder / "Wall-Plane.z", true).Ok);
    const std::string command = "cd '" + folder.string() +
                                "' && octave-cli --no-gui --eval \""
                                "s = fileread('WALL-PLANE.m'); s = strrep(s, 'mesh(x,y,z)', ''); "
                                "eval(strrep(s, 'figure', '')); "
                                "assert(size(z), [30 22]); assert(numel(x), 22); assert(numel(y), 30);\" "
                                ">/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
}
