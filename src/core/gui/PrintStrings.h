#pragma once
// Prints a list of text lines on the current printer: six empty lines, then each line after
// 16 blanks, in a fixed-pitch font, with new pages as needed.

#include <string>
#include <vector>

#include "platform/Diagnostics.h"

class QPrinter;

namespace fento::gui {

// Prints lines on printer; a failed print job shows "Error Printing text." and returns false.
bool PrintStrings(const std::vector<std::string>& lines, QPrinter& printer,
                  platform::Diagnostics& diagnostics);

// The same on the system's default printer.
bool PrintStrings(const std::vector<std::string>& lines, platform::Diagnostics& diagnostics);

}  // namespace fento::gui
