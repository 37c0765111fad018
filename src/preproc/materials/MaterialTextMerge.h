#pragma once
// Material text files merged into the material list. Each line longer than 5 characters holds
// a name in its first 40 characters and numbers separated by blanks after it:
//   format 1: capacity C [MJ/(m³·K)], conductivity λx, optionally λy and a colour;
//   format 2: density ρ [kg/m³], specific heat cp [J/(kg·K)], conductivity λ.
// Values are stored as FormatValue texts; lines with a value of 0 or less are refused.

#include <filesystem>
#include <optional>
#include <random>
#include <string_view>

#include "platform/Diagnostics.h"
#include "preproc/materials/MaterialFile.h"

namespace fento {

// The record that line (Windows-1252 bytes) gives in format 1 or 2, or nothing when the line
// is skipped. A missing colour is drawn from random.
std::optional<TMaterialRecord> MaterialFromTextLine(std::string_view line, int format,
                                                    std::mt19937& random);

// MergeMaterialText: adds the accepted lines of the file (names in the list are kept) and
// tells "<n> valid items added.". Returns the number of accepted lines, or -1 when the file
// could not be read.
int MergeMaterialText(const std::filesystem::path& path, int format, MaterialList& list,
                      std::mt19937& random, MaterialAddReport& report,
                      platform::Diagnostics& diagnostics);

}  // namespace fento
