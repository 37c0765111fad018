#pragma once
// A valid input-data text that uses all nine sections, as lines numbered from 1 (index + 1).

#include <string>
#include <utility>
#include <vector>

namespace fento {

inline std::vector<std::string> ProblemTextLines() {
    // Each mesh axis takes four lines: the segment count, the cells per segment, the factors and
    // the lengths. Text after the numbers, such as "Nx=35", stays on the line when a mesh point is
    // inserted. The counts in the material, empty, BC surface, resistance plane, set and heat
    // source headers match the number of lines that follow each header.
    return {
        "% \\VERSION 6.03 (internal info)",              // 1
        "",                                               // 2
        "3",                                              // 3  x mesh
        "10 20 5   Nx=35",                                // 4
        "1 1.2 0.8",                                      // 5
        "0.1 0.2 0.05   Lx=0.35",                         // 6
        "",                                               // 7
        "5",                                              // 8  y mesh
        "2 2 2 2 2",                                      // 9
        "1 1 1 1 1",                                      // 10
        "0.1 0.1 0.1 0.1 0.1",                            // 11
        "; z mesh",                                       // 12
        "5",                                              // 13
        "1 1 1 1 1",                                      // 14
        "1 1 1 1 1",                                      // 15
        "0.05 0.05 0.05 0.05 0.05",                       // 16
        "3 material boxes",                               // 17
        "0 0 0   2 3 1   1.5 2e6 20  1 Brick wall",       // 18
        "1 1 0   3 2 1   200 2.4e6 0",                    // 19
        "1 2 1   3 5 5   0.04 1e5 -5.5  3 *CYLZ Insulation",  // 20
        "1 empty boxes",                                  // 21
        "0 4 0   1 5 1",                                  // 22
        "3",                                              // 23 boundary conditions
        "0  12.5",                                        // 24
        "1  20 0.13",                                     // 25
        "3  0.04",                                        // 26
        "3 BC rect",                                      // 27
        "0 0 0   0 5 5     1",                            // 28
        "3 0 0   3 5 5     2",                            // 29
        "0 0 5   3 5 5     3",                            // 30
        "1 Res planes",                                   // 31
        "2 0 0   2 5 5   0.5",                            // 32
        "2 Sets...",                                      // 33
        " 1 1",                                           // 34
        " 2 2 3",                                         // 35
        "1 Heat sources",                                 // 36
        "0 0 0 1 1 1     10 W",                           // 37
        "",                                               // 38
    };
}

// The text with some lines replaced (line numbers from 1; a number past the end extends it).
inline std::vector<std::string> EditedProblemText(const std::vector<std::pair<int, std::string>>& edits) {
    // Edits are applied in the order given, so when two edits name the same line the later one
    // wins.
    std::vector<std::string> lines = ProblemTextLines();
    for (const auto& [line, text] : edits) {
        if (line > static_cast<int>(lines.size())) lines.resize(static_cast<std::size_t>(line));
        // Line numbers start at 1, so line must be at least 1 for this index to stay in range.
        lines[static_cast<std::size_t>(line - 1)] = text;
    }
    return lines;
}

}  // namespace fento
