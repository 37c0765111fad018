#pragma once
// Splitting a text into lines: CR LF, LF and a lone CR each end a line; a line end at the very
// end of the text does not start another (empty) line.

#include <string>
#include <string_view>
#include <vector>

namespace fento::platform {

std::vector<std::string> SplitLines(std::string_view text);

}  // namespace fento::platform
