#pragma once
// Import of climate files into the function-step list: hourly outdoor temperatures of seven
// outside layouts become step lines "time<TAB>value" (time as a time string such as 60d5h,
// value in °C).

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Diagnostics.h"

namespace fento {

enum class ClimateLayout { Trnsys, MeteonormStandard, Helios, Doe, Tmy2, Suncode, Match };

// The layouts as the import dialog lists them, in the order of ClimateLayout.
inline constexpr std::array<const char*, 7> ClimateLayoutNames = {
    "TRNSYS", "METEONORM standard", "HELIOS", "DOE", "TMY2 (Typical Meteorological Year)",
    "SUNCODE", "MATCH"};

// Progress of an import in per cent of one year of hourly records (may pass 100).
using ClimateProgress = std::function<void(int percent)>;

// Converts the records of text (UTF-8) and appends one step line per record to lines.
// False when a fixed-column or free-format field is not a number, or a month lies outside
// 1..12; the lines appended until then stay.
bool ParseClimateText(std::string_view text, ClimateLayout layout, std::vector<std::string>& lines,
                      const ClimateProgress& progress = {});

// Imports a climate file (Windows-1252) into lines, which are cleared first. An unreadable file
// gives "Error reading file " and its name with lines unchanged; a bad field "Error in file!"
// with the lines converted so far. True when the whole file was converted.
bool ImportClimateFile(const std::filesystem::path& path, ClimateLayout layout,
                       std::vector<std::string>& lines, platform::Diagnostics& diagnostics,
                       const ClimateProgress& progress = {});

}  // namespace fento
