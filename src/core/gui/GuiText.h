#pragma once
// Small text helpers that the windows share.

#include <QString>

#include <string>

namespace fento::gui {

// A model text (UTF-8) as a Qt string.
inline QString Q(const std::string& text) { return QString::fromStdString(text); }

// The axis letters, by axis index 0..2.
inline constexpr const char* AxisNames[3] = {"x", "y", "z"};

}  // namespace fento::gui
