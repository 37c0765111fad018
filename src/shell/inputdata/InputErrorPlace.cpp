#include "shell/inputdata/InputErrorPlace.h"

#include <filesystem>

#include "core/NumberText.h"
#include "shell/problemfiles/ProblemFileNames.h"

namespace fento {

std::string InputErrorPlaceText(std::string_view fileName, int line, std::string_view statusText) {
    std::string_view message = Trim(statusText);
    constexpr std::string_view ErrorPrefix = "Error:";
    if (message.substr(0, ErrorPrefix.size()) == ErrorPrefix)
        message = Trim(message.substr(ErrorPrefix.size()));
    std::string place = std::filesystem::path(std::string(fileName)).filename().string();
    // A project's input data is a text made from its drawing, which the person never sees: a
    // line number of it would point nowhere.
    if (UpperExtension(fileName) == ".Q7P")
        return place + ": the input data made from its drawing was refused: " + std::string(message);
    if (line > 0) place += ":" + std::to_string(line);
    return place + ": " + std::string(message);
}

}  // namespace fento
