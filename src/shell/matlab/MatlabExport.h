#pragma once
// Export of the present result as MATLAB-readable text: a script that draws every exposed cell
// face as a coloured patch (temperatures or conductivities, whole model or a box), and the
// temperatures of one plane of cells as a matrix file with its two coordinate vectors and an
// optional loader script. Coordinates are metres, temperatures °C, conductivities W/(m·K).
// Files are Windows-1252 text with CR LF line ends, written atomically.

#include <filesystem>
#include <string>
#include <vector>

#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// A real as the scripts write it, 23 characters: a blank or "-", one digit, ".", 14 digits,
// "E", the exponent's sign and 4 exponent digits (" 5.00000000000000E-0002").
std::string MatlabReal(double value);
// A real right-aligned in 7 characters with 3 decimals.
std::string MatlabFixed(double value);

// What a long export asks of its window while it runs.
class MatlabProgress {
public:
    virtual ~MatlabProgress() = default;
    // Faces written so far (called at least every 100 faces); lets pending events run.
    virtual void FacesWritten(int count) { (void)count; }
};

struct MatlabExportResult {
    bool Ok = false;
    std::string Error;  // why the file could not be written
    int Count = 0;      // faces or temperatures written
};

// Writes the 3-D script to path from the settings MatlabExportKind, MatlabInterpolate,
// MatlabCompCells, MatlabVolume and the box MatlabXMin … MatlabZMax (snapped to whole cells
// and stored back for a box). Sets MatlabFaceCount and AuxFileName. A face is written where a
// surface cell meets a boundary cell (kinds 3, 4, 11) or an internal corner, and, for a box,
// where a material cell lies on the box boundary.
MatlabExportResult WriteMatlabFile(State& state, platform::Diagnostics& diagnostics,
                                   const std::filesystem::path& path, MatlabProgress& progress);

// The cell layer nearest to PlaneCut along PlaneNormal (ties to the upper cell) into
// PlaneCellIndex; with closestCell the cut moves to that cell's centre (with a notice when it
// moves by 1e-5 m or more).
void SnapPlaneToCell(State& state, platform::Diagnostics& diagnostics, bool closestCell);

// The plane files NAME.z, NAME.x, NAME.y (and first, with script, NAME.m) in the folder of
// zPath, NAME being its file name without extension in upper case. The matrix holds cell
// temperatures (closest cell) or temperatures interpolated at PlaneCut, " NAN " for cells
// that are not material and " NaN " for points that cannot be evaluated.
MatlabExportResult WritePlaneFiles(State& state, platform::Diagnostics& diagnostics,
                                   const std::filesystem::path& zPath, bool script);

// NAME of a chosen plane file: its name without directory and extension, in upper case.
std::string PlaneFileBaseName(const std::filesystem::path& zPath);
// Every file that WritePlaneFiles writes for zPath, the script (when asked for) first.
std::vector<std::filesystem::path> PlaneFilePaths(const std::filesystem::path& zPath, bool script);

// The file a 3-D script chosen as `chosen` is written to: an ".M" extension in lower case (a
// script runs by its name only as NAME.m where case matters); the rest as chosen.
std::filesystem::path MatlabScriptPath(const std::filesystem::path& chosen);

}  // namespace fento
