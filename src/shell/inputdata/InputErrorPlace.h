#pragma once
// Where a refused input-data text is wrong, as a batch job reports it: the file's name, the
// line and the reader's message, "wall.dat:42: Allowed range is 1 - 2". A project's text is
// made from its drawing and never shown: its refusal names the project without a line.

#include <string>
#include <string_view>

namespace fento {

// fileName may carry a folder, which is left out. statusText is the status bar's error text
// (" Error: " and the message); line 0 or less leaves the line out ("wall.dat: message").
std::string InputErrorPlaceText(std::string_view fileName, int line, std::string_view statusText);

}  // namespace fento
