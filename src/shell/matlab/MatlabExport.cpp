/*
 * Writes MATLAB scripts and data files from the computed grid. WriteMatlabFile walks the whole
 * grid or a box of whole cells. For each surface cell, or interior cell on the box's outer layer,
 * it writes a patch for each face that borders a boundary cell or the box, coloured by face
 * temperature, corner temperatures or conductivity. SnapPlaneToCell picks the cell index of a
 * cutting plane, and WritePlaneFiles writes that plane as a matrix (.z), its centres (.x, .y) and
 * optionally a loading script (.m). All files go through MatlabTextFile with CRLF line ends.
 */
#include "shell/matlab/MatlabExport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Helpers.h"
#include "core/model/CellModel.h"
#include "core/model/GridAccess.h"
#include "core/model/MeshGeometry.h"
#include "core/results/FaceEvaluation.h"
#include "core/results/PointEvaluation.h"
#include "platform/FileIO.h"
#include "platform/TextCodec.h"

namespace fento {

// Formats with 15 significant digits and a four-digit exponent, with a space or '-' in the sign
// column. Example: −1234.5 prints as 1.23450000000000E+03 from %.14E. The mantissa is kept up to
// 'E' and the exponent rewritten, giving -1.23450000000000E+0003. NaN and infinities get MATLAB's
// names, padded to the same sign column.
std::string MatlabReal(double value) {
    if (std::isnan(value)) return " NaN";
    if (std::isinf(value)) return value > 0 ? " Inf" : "-Inf";
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.14E", std::fabs(value));
    const char* e = std::strchr(digits, 'E');
    const int exponent = e ? std::atoi(e + 1) : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%c%.*sE%c%04d", value < 0 ? '-' : ' ',
                  static_cast<int>(e ? e - digits : 16), digits, exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    return text;
}

std::string MatlabFixed(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%7.3f", value);
    return text;
}

namespace {

// Lines buffered into an atomically written file; text is UTF-8 in memory and Windows-1252
// in the file.
class MatlabTextFile {
public:
    platform::FileResult Open(const std::filesystem::path& path) { return file_.Open(path); }
    // Each line gets CRLF. Once the buffer passes 65536 bytes it is converted and written, so
    // memory stays bounded for large exports.
    void Line(std::string_view text) {
        buffer_ += text;
        buffer_ += "\r\n";
        if (buffer_.size() > 1 << 16) Flush();
    }
    // Writes whatever is still buffered, then returns the result of the file's Commit.
    platform::FileResult Commit() {
        Flush();
        return file_.Commit();
    }

private:
    // Converts from UTF-8 to Windows-1252 one chunk at a time, then empties the buffer.
    void Flush() {
        file_.Write(platform::Utf8ToCp1252(buffer_));
        buffer_.clear();
    }
    platform::AtomicFile file_;
    std::string buffer_;
};

// Sixteen strings of four colour rows each, 64 rows in all, written as they stand after the
// Q7COLMAP=[ line. The last string closes the matrix.
constexpr const char* ColourTable[16] = {
    "0.0469, 0.5156, 0.9063;0.0313, 0.5469, 0.8906;0.0156, 0.5781, 0.8750;0.0156, 0.6094, 0.8594;",
    "0.0000, 0.6406, 0.8281;0.0000, 0.6719, 0.8125;0.0000, 0.6875, 0.7813;0.0000, 0.7188, 0.7656;",
    "0.0000, 0.7500, 0.7344;0.0000, 0.7656, 0.7188;0.0000, 0.7969, 0.6875;0.0000, 0.8125, 0.6563;",
    "0.0000, 0.8438, 0.6250;0.0156, 0.8594, 0.6094;0.0313, 0.8750, 0.5781;0.0313, 0.8906, 0.5469;",
    "0.0469, 0.9063, 0.5156;0.0625, 0.9219, 0.4844;0.0781, 0.9375, 0.4531;0.0938, 0.9531, 0.4219;",
    "0.1094, 0.9688, 0.3906;0.1406, 0.9688, 0.3750;0.1563, 0.9844, 0.3438;0.1719, 0.9844, 0.3125;",
    "0.2031, 0.9844, 0.2813;0.2188, 0.9844, 0.2656;0.2500, 0.9844, 0.2344;0.2813, 0.9844, 0.2031;",
    "0.2969, 0.9844, 0.1875;0.3281, 0.9844, 0.1563;0.3594, 0.9688, 0.1406;0.3906, 0.9688, 0.1250;",
    "0.4219, 0.9531, 0.0938;0.4531, 0.9531, 0.0781;0.4688, 0.9375, 0.0625;0.5000, 0.9219, 0.0469;",
    "0.5313, 0.9063, 0.0469;0.5625, 0.8906, 0.0313;0.5938, 0.8594, 0.0156;0.6250, 0.8438, 0.0156;",
    "0.6563, 0.8281, 0.0000;0.6719, 0.7969, 0.0000;0.7031, 0.7813, 0.0000;0.7344, 0.7500, 0.0000;",
    "0.7500, 0.7344, 0.0000;0.7813, 0.7031, 0.0000;0.7969, 0.6719, 0.0000;0.8281, 0.6406, 0.0000;",
    "0.8438, 0.6250, 0.0156;0.8750, 0.5938, 0.0156;0.8906, 0.5625, 0.0313;0.9063, 0.5313, 0.0469;",
    "0.9219, 0.5000, 0.0469;0.9375, 0.4688, 0.0625;0.9531, 0.4375, 0.0781;0.9531, 0.4063, 0.1094;",
    "0.9688, 0.3906, 0.1250;0.9844, 0.3594, 0.1406;0.9844, 0.3281, 0.1719;0.9844, 0.2969, 0.1875;",
    "0.9844, 0.2813, 0.2188;0.9844, 0.2500, 0.2344;0.9844, 0.2188, 0.2656;0.9844, 0.2031, 0.2813; ];",
};

// Cell bounds in single precision, relative to the export origin.
struct CellBounds {
    float Lo[3], Hi[3];
};

// Each bound is the centre plus or minus half the width from the grid arrays, shifted by the
// stored MATLAB minimum, which the box export sets to the box's lower cell faces. Indices are the
// grid's 1-based cell indices.
CellBounds BoundsOf(const State& state, int i, int j, int k) {
    const NumericalGrid& g = state.Grid;
    const DisplaySettings& d = state.Display;
    const float origin[3] = {d.MatlabXMin, d.MatlabYMin, d.MatlabZMin};
    const float centre[3] = {g.CellXC[i], g.CellYC[j], g.CellZC[k]};
    const float width[3] = {g.CellDX[i], g.CellDY[j], g.CellDZ[k]};
    CellBounds b;
    for (int a = 0; a < 3; ++a) {
        b.Lo[a] = (centre[a] - width[a] / 2) - origin[a];
        b.Hi[a] = (centre[a] + width[a] / 2) - origin[a];
    }
    return b;
}

// Writes name=[a b c d]; with MatlabReal formatting each of the four values.
std::string Vector(const char* name, const float (&v)[4]) {
    std::string line = name;
    line += "=[";
    for (int n = 0; n < 4; ++n) {
        if (n > 0) line += ' ';
        line += MatlabReal(v[n]);
    }
    return line + "];";
}

// The face-record writer of one export.
class PatchWriter {
public:
    PatchWriter(State& state, platform::Diagnostics& diagnostics, MatlabTextFile& file)
        : state_(state), diagnostics_(diagnostics), file_(file) {}

    // One face of cell (i, j, k) toward its neighbour (ni, nj, nk).
    void WriteMatlabPatch(int i, int j, int k, int ni, int nj, int nk) {
        const CellBounds b = BoundsOf(state_, i, j, k);
        // The axis is the one whose index differs from the neighbour's, and the face is on the
        // high side when the neighbour's index is larger. u and v are the other two axes in
        // increasing order; for axis 1, u = 0 and v = 2.
        const int axis = ni != i ? 0 : nj != j ? 1 : 2;
        const bool high = (axis == 0 ? ni - i : axis == 1 ? nj - j : nk - k) > 0;
        const int u = axis == 0 ? 1 : 0, v = axis == 2 ? 1 : 2;
        // Corners in the written order 1, 4, 3, 2: (u−, v−), (u−, v+), (u+, v+), (u+, v−).
        float c[3][4];
        // All four corners share the face's fixed coordinate: Hi on that axis for the high side,
        // Lo otherwise.
        const float fixed = high ? b.Hi[axis] : b.Lo[axis];
        for (int n = 0; n < 4; ++n) c[axis][n] = fixed;
        const float uc[4] = {b.Lo[u], b.Lo[u], b.Hi[u], b.Hi[u]};
        const float vc[4] = {b.Lo[v], b.Hi[v], b.Hi[v], b.Lo[v]};
        std::copy(uc, uc + 4, c[u]);
        std::copy(vc, vc + 4, c[v]);
        file_.Line(Vector("x", c[0]));
        file_.Line(Vector("y", c[1]));
        file_.Line(Vector("z", c[2]));
        // The running face count lives in the display settings so the export can read it
        // afterwards. Every thousandth face adds a disp line that shows progress when the script
        // runs.
        int& count = state_.Display.MatlabFaceCount;
        ++count;
        if (count % 1000 == 0) file_.Line("disp('F=" + std::to_string(count) + "');");

        const DisplaySettings& d = state_.Display;
        float values[4];
        bool single = true;
        // Kind 2 colours the face by the cell's conductivity. Otherwise the face temperature is
        // taken, and with interpolation on, CornerTemperatures fills four corner values instead.
        if (d.MatlabExportKind == 2) {
            values[0] = CellConductivity(state_, i, j, k);
        } else {
            float factor = 1;
            bool noValue = false;
            values[0] = FaceTemperature(state_, diagnostics_, i, j, k, ni, nj, nk, factor, noValue);
            if (d.MatlabInterpolate == 1) {
                // The corner temperatures come in the written corner order already.
                CornerTemperatures(state_, diagnostics_, values[0], values[0], values[1], values[2],
                                   values[3], i, j, k, ni, nj, nk);
                single = false;
            }
        }
        // A single value is copied to all four corners, so the c vector below is always complete.
        if (single) std::fill(values + 1, values + 4, values[0]);
        // With MatlabCompCells 1 and one temperature per face, the colour is written as a scalar
        // and no c vector is needed. Every other case writes c, and only a MatlabCompCells other
        // than 1 adds flat edge colouring.
        if (d.MatlabCompCells == 1 && single && d.MatlabExportKind != 2) {
            file_.Line("h=patch(x,y,z," + MatlabReal(values[0]) + ");");
            return;
        }
        file_.Line(Vector("c", values));
        file_.Line(d.MatlabCompCells == 1 ? "h=patch(x,y,z,c);" : "h=patch(x,y,z,c,'EdgeColor','flat');");
    }

private:
    State& state_;
    platform::Diagnostics& diagnostics_;
    MatlabTextFile& file_;
};

// True for the temperature, flux and function boundary kinds and the internal corner.
// WriteMatlabFile writes a face toward any neighbour for which this holds.
bool IsBoundaryNeighbour(std::uint8_t kind) {
    // Time-function boundary cells (11) bound the body as the other boundary kinds do: their
    // faces are written too.
    return kind == CellTempBoundary || kind == CellFluxBoundary || kind == CellFunctionBoundary ||
           kind == CellInternalCorner;
}

}  // namespace

MatlabExportResult WriteMatlabFile(State& state, platform::Diagnostics& diagnostics,
                                   const std::filesystem::path& path, MatlabProgress& progress) {
    MatlabExportResult result;
    MatlabTextFile file;
    // The target is opened first, so a failed open returns its error before any state is changed.
    if (const platform::FileResult opened = file.Open(path); !opened) {
        result.Error = opened.Error;
        return result;
    }
    const std::string scriptPath = std::filesystem::absolute(path).string();
    state.Files.AuxFileName = scriptPath;
    NumericalGrid& g = state.Grid;
    DisplaySettings& d = state.Display;
    // Indices are 1-based and inclusive; the whole grid runs from 1 to Nx, Ny and Nz unless a box
    // narrows it.
    int lo[3] = {1, 1, 1}, hi[3] = {g.Nx, g.Ny, g.Nz};
    const int total = state.Run.ComputationalCellCount;
    int count = total;
    // MatlabVolume 2 selects a box from the MATLAB min and max settings. Any other value exports
    // the whole grid, with count equal to the computational cell count.
    const bool box = d.MatlabVolume == 2;
    if (box) {
        float* mins[3] = {&d.MatlabXMin, &d.MatlabYMin, &d.MatlabZMin};
        float* maxs[3] = {&d.MatlabXMax, &d.MatlabYMax, &d.MatlabZMax};
        for (int a = 0; a < 3; ++a) {
            const CellLineArray& centres = a == 0 ? g.CellXC : a == 1 ? g.CellYC : g.CellZC;
            const CellLineArray& widths = a == 0 ? g.CellDX : a == 1 ? g.CellDY : g.CellDZ;
            const int cells = a == 0 ? g.Nx : a == 1 ? g.Ny : g.Nz;
            // CellIndexAt takes the 1-based axis. An index below 1 is raised to 1, and hi is never
            // below lo, so the box keeps at least one cell per axis.
            lo[a] = std::max(CellIndexAt(g, a + 1, *mins[a]), 1);
            // A lower bound on a cell face starts the box at the cell above that face, as an
            // upper bound on one ends it at the cell below: a box snapped to whole cells (the
            // box stored back below, which the dialog shows and writes again) covers the same
            // cells the next time. The index lookup gives a point on a face to the cell below.
            if (lo[a] < cells && *mins[a] * (1.0 + 2e-6) >= centres[lo[a]] + widths[lo[a]] / 2.0) ++lo[a];
            hi[a] = std::max(CellIndexAt(g, a + 1, *maxs[a]), lo[a]);
            *mins[a] = centres[lo[a]] - widths[lo[a]] / 2;
            *maxs[a] = centres[hi[a]] + widths[hi[a]] / 2;
        }
        // Progress is reset before counting the material cells inside the box. That count replaces
        // the total in the figure titles.
        progress.FacesWritten(0);
        count = 0;
        for (int i = lo[0]; i <= hi[0]; ++i)
            for (int j = lo[1]; j <= hi[1]; ++j)
                for (int k = lo[2]; k <= hi[2]; ++k)
                    if (IsMaterialKind(g.CellKind(i, j, k))) ++count;
    }
    int& faces = state.Display.MatlabFaceCount;
    // Reset here; PatchWriter adds one for each face it writes.
    faces = 0;

    const bool temperatures = d.MatlabExportKind != 2;
    const bool whole = count == total;
    const std::string head = temperatures ? "Surface temperatures  N=" : "Therm. cond.  N=";
    // A whole-grid export shows N=total, while a box shows N=count (total).
    const std::string sizes = whole ? std::to_string(total) : std::to_string(count) + " (" + std::to_string(total) + ")";
    file.Line("clear;");
    file.Line("%" + state.Files.CurrentFileName + " " + scriptPath);
    file.Line("figp=figure;");
    file.Line("set(figp,'NumberTitle','off');");
    file.Line("set(figp,'name','FENTO : " + head + sizes + (whole ? " " : "") + scriptPath + "');");
    file.Line("axp=axes;");
    file.Line("set(axp,'NextPlot','add');");
    file.Line("colormap(cool);");
    file.Line("Q7COLMAP=[");
    for (const char* line : ColourTable) file.Line(line);
    file.Line("set(figp,'colormap',Q7COLMAP);");
    file.Line("view(3);");
    file.Line("view([1 1 1]);");
    file.Line("disp('Searching faces:');");

    PatchWriter writer(state, diagnostics, file);
    // The reported variable keeps a face count from being reported twice, since many cells pass
    // without adding a face and the count stays a multiple of 100.
    int reported = -1;
    for (int k = lo[2]; k <= hi[2]; ++k)
        for (int j = lo[1]; j <= hi[1]; ++j)
            for (int i = lo[0]; i <= hi[0]; ++i) {
                if (faces % 100 == 0 && faces != reported) {
                    reported = faces;
                    progress.FacesWritten(faces);
                }
                const std::uint8_t kind = g.CellKind(i, j, k);
                const bool onBoxBoundary = box && (i == lo[0] || i == hi[0] || j == lo[1] || j == hi[1] ||
                                                   k == lo[2] || k == hi[2]);
                // A cell is visited when it is a surface cell or, in a box, an interior cell on
                // the box's outer layer, so the cut through the body is closed by faces too.
                if (!(kind == CellSurface || (kind == CellInterior && onBoxBoundary))) continue;
                // Sides come in pairs per axis, low then high, so s / 2 is the axis and an even s
                // is the low side.
                const int sides[6][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
                const int index[3] = {i, j, k};
                for (int s = 0; s < 6; ++s) {
                    const int ni = i + sides[s][0], nj = j + sides[s][1], nk = k + sides[s][2];
                    const int axis = s / 2;
                    // In a box, a face on the box's own side is written whatever its neighbour is;
                    // any other face only when it faces a boundary kind.
                    const bool boxSide = box && index[axis] == (s % 2 == 0 ? lo[axis] : hi[axis]);
                    if (boxSide || IsBoundaryNeighbour(g.CellKind(ni, nj, nk)))
                        writer.WriteMatlabPatch(i, j, k, ni, nj, nk);
                }
            }
    progress.FacesWritten(faces);
    const std::string trailer = temperatures ? "Surface temperatures  N=" : "Therm. cond.  N=";
    // The figure title is rewritten at the end with the final face count.
    file.Line("set(figp,'name','FENTO: " + trailer + sizes + " Faces=" + std::to_string(faces) + " " +
              state.Files.CurrentFileName + "');");
    file.Line("disp('F=" + std::to_string(faces) + "');");
    file.Line("disp('Type colorbar for scale');");
    // A failed commit returns its error with Ok false. The state already changed (AuxFileName, box
    // bounds, face count) stays as it is.
    if (const platform::FileResult committed = file.Commit(); !committed) {
        result.Error = committed.Error;
        return result;
    }
    result.Ok = true;
    result.Count = faces;
    return result;
}

// Finds the first cell whose centre is not below PlaneCut, stopping at the last cell, then steps
// back one when the previous centre is nearer. Example: with centres 1, 2, 3 and PlaneCut 1.6, m
// stops at 2, and since 0.4 is not more than 0.6 it stays 2. With PlaneCut 1.3, 0.7 > 0.3, so m
// goes back to 1.
void SnapPlaneToCell(State& state, platform::Diagnostics& diagnostics, bool closestCell) {
    const NumericalGrid& g = state.Grid;
    DisplaySettings& d = state.Display;
    // An out-of-range normal is clamped to 1..3, and an axis with no cells still gives n = 1.
    const int axis = std::clamp(d.PlaneNormal, 1, 3);
    const CellLineArray& centres = axis == 1 ? g.CellXC : axis == 2 ? g.CellYC : g.CellZC;
    const int n = std::max(axis == 1 ? g.Nx : axis == 2 ? g.Ny : g.Nz, 1);
    int m = 1;
    while (m < n && centres[m] < d.PlaneCut) ++m;
    if (m > 1 && std::fabs(centres[m] - d.PlaneCut) > std::fabs(d.PlaneCut - centres[m - 1])) --m;
    d.PlaneCellIndex = m;
    // Without closestCell only the index is set and PlaneCut stays as it is. With it, the plane
    // moves to that cell's centre, and a move of 1e-5 or more is reported.
    if (!closestCell) return;
    if (std::fabs(centres[m] - d.PlaneCut) >= 1e-5)
        diagnostics.Notify(platform::MessageKind::Information,
                           "Plane is changed to middle of cell " + FormatValue(centres[m], true) + " from " +
                               FormatValue(d.PlaneCut, true));
    d.PlaneCut = centres[m];
}

std::filesystem::path MatlabScriptPath(const std::filesystem::path& chosen) {
    std::filesystem::path path = chosen;
    // Only the exact upper-case extension .M is lowered; any other extension, or none, is kept.
    if (path.extension() == ".M") path.replace_extension(".m");
    return path;
}

// Lists the files WritePlaneFiles creates for the same path, in the order it writes them, with the
// .m script first when one is asked for.
std::vector<std::filesystem::path> PlaneFilePaths(const std::filesystem::path& zPath, bool script) {
    const std::string name = PlaneFileBaseName(zPath);
    const std::filesystem::path folder = zPath.parent_path();
    std::vector<std::filesystem::path> paths;
    if (script) paths.push_back(folder / (name + ".m"));
    for (const char* extension : {".z", ".x", ".y"}) paths.push_back(folder / (name + extension));
    return paths;
}

std::string PlaneFileBaseName(const std::filesystem::path& zPath) {
    // The stem in upper case, by std::toupper on each byte; the folder and extension are dropped.
    std::string name = zPath.stem().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

namespace {

// A file name inside a quoted MATLAB string.
std::string Quoted(const std::string& name) {
    // Doubles each single quote, MATLAB's escape inside a quoted string; for example, a'b becomes
    // 'a''b'.
    std::string text = "'";
    for (char c : name) {
        text += c;
        if (c == '\'') text += '\'';
    }
    return text + "'";
}

// A failed open is returned at once; otherwise the commit's result is returned.
platform::FileResult WriteLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    MatlabTextFile file;
    if (platform::FileResult opened = file.Open(path); !opened) return opened;
    for (const std::string& line : lines) file.Line(line);
    return file.Commit();
}

}  // namespace

// Writes the script first when asked, then the .z, .x and .y files in that order. The first file
// that fails ends the export with its error, and the files already written stay.
MatlabExportResult WritePlaneFiles(State& state, platform::Diagnostics& diagnostics,
                                   const std::filesystem::path& zPath, bool script) {
    MatlabExportResult result;
    const NumericalGrid& g = state.Grid;
    const DisplaySettings& d = state.Display;
    const std::string name = PlaneFileBaseName(zPath);
    const std::filesystem::path folder = zPath.parent_path();
    // Copies the error into the result and returns it, with Ok still false.
    const auto fail = [&](const platform::FileResult& failure) {
        result.Error = failure.Error;
        return result;
    };
    if (script) {
        // The script loads the files by the names they are written under, so that it finds
        // them on a file system that tells upper from lower case.
        const std::vector<std::string> lines = {"figure",
                                                "z=load(" + Quoted(name + ".z") + ");",
                                                "x=load(" + Quoted(name + ".x") + ");",
                                                "y=load(" + Quoted(name + ".y") + ");",
                                                "mesh(x,y,z)"};
        // A lower-case extension: the script runs by its name where case matters.
        if (platform::FileResult written = WriteLines(folder / (name + ".m"), lines); !written) return fail(written);
        state.Files.AuxFileName = (folder / (name + ".m")).string();
    }
    const int normal = std::clamp(d.PlaneNormal, 1, 3);
    const int m = d.PlaneCellIndex;
    // Rows and columns of the matrix, and the axes of the .x and .y vectors, by the normal.
    const int rowAxis = normal == 1 ? 3 : normal == 2 ? 1 : 2;
    const int columnAxis = normal == 1 ? 2 : normal == 2 ? 3 : 1;
    const auto cellsOf = [&g](int axis) { return axis == 1 ? g.Nx : axis == 2 ? g.Ny : g.Nz; };
    const auto centresOf = [&g](int axis) -> const CellLineArray& {
        return axis == 1 ? g.CellXC : axis == 2 ? g.CellYC : g.CellZC;
    };
    const bool interpolate = d.MatlabInterpolate == 1;
    std::vector<std::string> rows;
    int count = 0;
    for (int r = 1; r <= cellsOf(rowAxis); ++r) {
        std::string line;
        for (int c = 1; c <= cellsOf(columnAxis); ++c) {
            // The index array is addressed by axis number with slot 0 unused, so the normal axis
            // gets the plane cell m and the other two get the row and column.
            int index[4] = {0, 0, 0, 0};
            index[normal] = m, index[rowAxis] = r, index[columnAxis] = c;
            const int i = index[1], j = index[2], k = index[3];
            // Non-material cells write NAN and are not counted, so count is the number of material
            // cells in the plane.
            if (!IsMaterialKind(g.CellKind(i, j, k))) {
                line += " NAN ";
                continue;
            }
            ++count;
            // Without interpolation, each cell writes its stored temperature.
            if (!interpolate) {
                line += MatlabReal(g.CellTemp(i, j, k)) + " ";
                continue;
            }
            // With interpolation the point is the cell centre moved onto the plane along the
            // normal, and the normal's cell entry is passed to TempAtPoint as −1. A point it does
            // not find writes NaN.
            float point[4] = {0, g.CellXC[i], g.CellYC[j], g.CellZC[k]};
            point[normal] = d.PlaneCut;
            int cell[4] = {0, i, j, k};
            cell[normal] = -1;
            bool found = false;
            const float t = TempAtPoint(state, diagnostics, false, found, cell[1], cell[2], cell[3], point[1],
                                        point[2], point[3]);
            line += found ? MatlabReal(t) + " " : " NaN ";
        }
        rows.push_back(std::move(line));
    }
    if (platform::FileResult written = WriteLines(folder / (name + ".z"), rows); !written) return fail(written);
    state.Files.AuxFileName = (folder / (name + ".z")).string();
    // The .x file holds the column-axis centres and the .y file the row-axis centres, one
    // MatlabFixed value per line, matching the matrix's columns and rows.
    for (const auto& [extension, axis] : {std::pair{".x", columnAxis}, std::pair{".y", rowAxis}}) {
        std::vector<std::string> values;
        for (int n = 1; n <= cellsOf(axis); ++n) values.push_back(MatlabFixed(centresOf(axis)[n]));
        if (platform::FileResult written = WriteLines(folder / (name + extension), values); !written)
            return fail(written);
        state.Files.AuxFileName = (folder / (name + extension)).string();
    }
    result.Ok = true;
    // The count of material cells in the plane, not the number of lines written.
    result.Count = count;
    return result;
}

}  // namespace fento
