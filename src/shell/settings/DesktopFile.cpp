/*
 * Writes and reads the window-layout file. One fixed table says, for each window line, whether it
 * carries a width and height; both FormatDesktopFile and ParseDesktopFile index that table by
 * window number, so written and read lines stay in step. Text is built and parsed in UTF-8 and is
 * converted to Windows-1252 only at the file. PlacementFitsScreen decides whether a read placement
 * may be used, and CheckDesktopFileAtStartup gives the start-up verdict.
 */
#include "shell/settings/DesktopFile.h"

#include <vector>

#include "core/NumberText.h"
#include "platform/TextCodec.h"
#include "platform/TextLines.h"

namespace fento {

const std::array<DesktopLineKind, DesktopWindowCount>& DesktopLines() {
    static const std::array<DesktopLineKind, DesktopWindowCount> lines{{
        {"PreprocForm", "Pre-proc (Left, Top, Width, Height, Visible)", true, true},
        {"Postform", "Post-3D", true, false},
        {"Q7post2dForm", "Post-2D", true, false},
        {"solvefm", "Solveform", false, false},
        {"MatListForm", "Material list", true, true},
        {"RecordForm1", "Recorder", true, true},
        {"BCform", "BC", true, true},
        {"Box2DForm", "Post-2D coord", false, false},
        {"Setsform", "View sets", true, true},
        {"AskTempForm", "Ask temp", false, true},
        {"Debug", "Message window", true, true},
        {"GraphTForm", "Temp along line", true, false},
        // The automatic-mesh window has always carried the line-curve label; readers skip it.
        {"CENForm", "Temp along line", true, true},
        {"Chart1form", "Chart", true, true},
    }};
    return lines;
}

std::string FormatDesktopFile(const DesktopContent& content) {
    std::string text = content.ProgramTag + " 6.03 \r\n3921\r\n";
    text += content.LoadAtStartup ? "1" : "0";
    text += " (Read file at startup: 1=yes 0=no)\r\n";
    for (int n = 0; n < DesktopWindowCount; ++n) {
        const DesktopLineKind& kind = DesktopLines()[n];
        const WindowPlacement& w = content.Windows[n];
        text += std::to_string(w.Left) + " " + std::to_string(w.Top);
        if (kind.WritesSize) text += " " + std::to_string(w.Width) + " " + std::to_string(w.Height);
        // The flag and the extra blank put two blanks before the label. A visible placement of 10,
        // 20, 300, 200 writes "10 20 300 200 1  " followed by the label.
        text += w.Visible ? " 1 " : " 0 ";
        text += " ";
        text += kind.Label;
        text += "\r\n";
    }
    return text;
}

platform::FileResult WriteDesktopFile(const std::filesystem::path& path,
                                      const DesktopContent& content) {
    return platform::SaveFileAtomically(path, platform::Utf8ToCp1252(FormatDesktopFile(content)));
}

namespace {

// Reads `count` integers from the start of line; false when one is missing or not a number.
bool ReadIntegers(std::string_view line, int count, int* values) {
    // Each round skips blanks and tabs, parses up to the next blank or tab, and drops what it
    // parsed. Text after the last needed number, such as a label, is never looked at. With "1
    // (Read file..." and a count of 1, the flag 1 is read.
    for (int n = 0; n < count; ++n) {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string_view::npos) return false;
        line.remove_prefix(start);
        const std::size_t end = line.find_first_of(" \t");
        if (!TryParseInt(line.substr(0, end), values[n])) return false;
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
    return true;
}

}  // namespace

DesktopRead ParseDesktopFile(std::string_view text) {
    DesktopRead read;
    const std::vector<std::string> lines = platform::SplitLines(text);
    auto lineAt = [&](std::size_t index) {
        return index < lines.size() ? lines[index] : std::string_view();
    };
    int flag = 0;
    if (lineAt(2).find_first_not_of(" \t") != std::string_view::npos && !ReadIntegers(lineAt(2), 1, &flag)) {
        read.Error = "Desktop file line 3: a number is expected.";
        return read;
    }
    read.HeaderRead = true;
    read.LoadAtStartup = flag == 1;
    for (int n = 0; n < DesktopWindowCount; ++n) {
        const std::size_t index = 3 + static_cast<std::size_t>(n);
        WindowPlacement placement;
        // A line past the end of the file still gives a placement, all zeros and hidden. So when
        // nothing fails, every window gets a value.
        if (index < lines.size()) {
            const bool withSize = DesktopLines()[n].WritesSize;
            int values[5] = {};
            if (!ReadIntegers(lines[index], withSize ? 5 : 3, values)) {
                read.Error = "Desktop file line " + std::to_string(index + 1) +
                             ": the window's numbers are expected.";
                // Windows before the bad line keep their placements; this window and those after
                // it stay empty.
                return read;
            }
            placement.Left = values[0];
            placement.Top = values[1];
            placement.Width = withSize ? values[2] : 0;
            placement.Height = withSize ? values[3] : 0;
            // Only a flag of exactly 1 shows the window; 0, 2 or -1 all read as hidden.
            placement.Visible = values[withSize ? 4 : 2] == 1;
        }
        read.Windows[n] = placement;
    }
    return read;
}

DesktopRead ReadDesktopFile(const std::filesystem::path& path) {
    std::string bytes;
    if (platform::FileResult result = platform::ReadFileBytes(path, bytes, 1 << 20); !result) {
        DesktopRead read;
        read.Error = result.Error;
        return read;
    }
    return ParseDesktopFile(platform::Cp1252ToUtf8(bytes));
}

bool PlacementFitsScreen(const WindowPlacement& placement, bool hasSize, int screenWidth,
                         int screenHeight) {
    const int width = hasSize ? placement.Width : 100;
    const int height = hasSize ? placement.Height : 100;
    // 64-bit sums: the numbers come from a file.
    const long long right = static_cast<long long>(placement.Left) + width;
    const long long bottom = static_cast<long long>(placement.Top) + height;
    // On a 1920 by 1080 screen, L 100, T 50, W 800, H 600 fits (right edge 900, bottom 650). L 0
    // or W 5 does not fit. A line without a size fits only with L up to 1820 and T up to 980.
    return width >= 10 && width <= screenWidth && height >= 10 && height <= screenHeight &&
           placement.Left >= 1 && placement.Top >= 1 && right <= screenWidth &&
           bottom <= screenHeight;
}

DesktopStartup CheckDesktopFileAtStartup(std::string_view text) {
    // The comparison is case-sensitive, and a text shorter than five characters fails it.
    if (text.substr(0, 5) != "FENTO") return DesktopStartup::NotOk;
    const std::vector<std::string> lines = platform::SplitLines(text);
    int flag = 0;
    if (lines.size() < 3 || !ReadIntegers(lines[2], 1, &flag)) return DesktopStartup::DoNotLoad;
    return flag == 1 ? DesktopStartup::Load : DesktopStartup::DoNotLoad;
}

}  // namespace fento
