#pragma once
// The desktop file FENTO.DES: positions, sizes and visibility of fourteen windows from one run
// of the program to the next, and whether the file is applied at start-up.
// Text, one item per line, CR LF, Windows-1252, numbers in decimal. Coordinates are pixels.
//
//   1  program tag, " 6.03 "
//   2  "3921"
//   3  "1 (Read file at startup: 1=yes 0=no)" or "0 (...)"
//   4..17  one window line each: "L T W H" or "L T", then " 1 " or " 0 " (visible), a blank and
//          a label that is never read.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/FileIO.h"

namespace fento {

inline constexpr int DesktopWindowCount = 14;
inline constexpr const char* DesktopFileName = "FENTO.DES";

// The windows of the file, in line order (line 4 is DesktopPreproc).
enum DesktopWindow : int {
    DesktopPreproc,
    DesktopPost3D,
    DesktopPost2D,
    DesktopSolve,
    DesktopMaterialList,
    DesktopRecord,
    DesktopBC,
    DesktopPost2DCut,
    DesktopSets,
    DesktopAskTemp,
    DesktopMessages,
    DesktopTempAlongLine,
    DesktopAutoMesh,
    DesktopChart,
};

// What one window line holds and what reading it applies.
struct DesktopLineKind {
    const char* WindowName;  // the window's variable name
    const char* Label;       // written after the flag, never read
    bool WritesSize;         // "L T W H" rather than "L T"
    bool AppliesVisibility;  // reading shows or hides the window
};

const std::array<DesktopLineKind, DesktopWindowCount>& DesktopLines();

struct WindowPlacement {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = false;
    bool operator==(const WindowPlacement&) const = default;
};

struct DesktopContent {
    std::string ProgramTag = "FENTO";
    bool LoadAtStartup = true;
    std::array<WindowPlacement, DesktopWindowCount> Windows{};
};

// The file's text (UTF-8, CR LF line ends).
std::string FormatDesktopFile(const DesktopContent& content);

// Writes the file atomically in Windows-1252. On failure the old file stays as it was.
platform::FileResult WriteDesktopFile(const std::filesystem::path& path,
                                      const DesktopContent& content);

// A read file: the start-up flag of line 3 and the window lines read before the first line
// that does not hold the numbers it must. Lines missing at the end read as zeros.
// Error is empty when the whole file was read.
struct DesktopRead {
    bool HeaderRead = false;  // line 3 was read (LoadAtStartup holds its flag)
    bool LoadAtStartup = false;
    std::array<std::optional<WindowPlacement>, DesktopWindowCount> Windows{};
    std::string Error;
    bool Complete() const { return Error.empty(); }
};

DesktopRead ParseDesktopFile(std::string_view text);

// Reads path (Windows-1252) and parses it; a file that cannot be read gives an Error.
DesktopRead ReadDesktopFile(const std::filesystem::path& path);

// A placement is applied only when the window lies wholly on the screen:
// 10 <= W <= screen width, 10 <= H <= screen height, L >= 1, T >= 1, L + W <= screen width and
// T + H <= screen height. Lines without a size are checked with W = H = 100.
bool PlacementFitsScreen(const WindowPlacement& placement, bool hasSize, int screenWidth,
                         int screenHeight);

// The start-up test of an existing desktop file.
enum class DesktopStartup {
    NotOk,         // the first five characters are not the program tag "FENTO"
    DoNotLoad,     // line 3 does not start with 1
    Load,          // line 3 starts with 1: apply the whole file
};
DesktopStartup CheckDesktopFileAtStartup(std::string_view text);

}  // namespace fento
