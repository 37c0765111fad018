#pragma once
// The input-data reader: parses the whole input-data text of the editor into the problem tables
// and the input mesh, checks every value, and reports the first error of a pass in the status bar
// with the offending line marked.
//
// The text holds, in this order and each starting with a count line: the mesh along x, y and z
// (segment count 1..130; cells per segment, their sum at most MaxCells; expansion factors 0.5..2;
// lengths in m), material boxes (0..500: six mesh indices, conductivity W/(m·K), volumetric heat
// capacity J/(m³·K), start temperature °C, optional colour 0..15 and name), empty boxes (0..20),
// boundary conditions (1..10: "0 q", "1 T R" or "3 R"), boundary-condition surfaces (0..180:
// six indices of a plane and a type), resistance planes (0..10: a plane and R in m²·K/W), sets
// (0..180: a surface count 1..20 and the surface numbers) and heat sources (0..100: six indices
// and a power in W). Everything after the last expected token of a line is a comment.
//
// A value out of range leaves 1 (1.0 for reals) in its field; a token that does not convert
// leaves the old value. Items beyond a new count keep their contents. Every loop runs over the
// stored, range-checked count, so no table is ever read or written beyond its end.

#include <string_view>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "shell/inputdata/InputEditor.h"

namespace fento {

// Reports one input error of the present pass. Only the first error of a pass is shown: in the
// status bar as " Error: " + text on red, with position marker 1 on the line just read and the
// caret moved to its end. While a validate-on-change option is ticked, the caret is moved to an
// error line only once until the problem is reset (ErrorLineMarked).
void mess(State& state, InputEditor& editor, std::string_view text);

// Shows " Error: " + text on red in the status bar; no counting, marking or caret move.
void ShowErrorInStatusBar(InputEditor& editor, std::string_view text);

// Stores value in dest when lower ≤ value ≤ upper; otherwise reports the allowed range (or the
// one allowed value) followed by suffix and stores 1.
void CheckIntRange(State& state, InputEditor& editor, int& dest, int value, int lower, int upper,
                   std::string_view suffix);

// Stores value in dest when lower ≤ value ≤ upper; otherwise reports that the value should be
// positive (value ≤ 1e-20), or positive or negative (upper > 1000), or the allowed range, and
// stores 1.0.
void CheckRealRange(State& state, InputEditor& editor, float& dest, float value, float lower,
                    float upper, std::string_view suffix);

// Parses and checks the whole text. True only after a complete pass without error. A text of at
// most one line gives an information box; a text whose last line holds data first gets a line
// break appended (the change handling then sees the edit) and gives false without reading.
bool ValidateInput(State& state, InputEditor& editor, platform::Diagnostics& diagnostics);

}  // namespace fento
