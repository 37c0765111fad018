#pragma once
// The material legend of the 2-D view: the distinct material names of the boxes (at most 15,
// in box order) with the conductivity or volumetric heat capacity of the first box of each
// name, coloured by the box colour table or by the material database, and its layout in a
// panel (pixels from the panel's top left corner). Conductivity W/(m·K), capacity J/(m³·K),
// colours 0x00BBGGRR.

#include <array>
#include <string>
#include <vector>

#include "core/State.h"
#include "post/ColourScale.h"

namespace fento {

inline constexpr int MaxMatLegendEntries2D = 15;

// What the legend shows beside each colour.
enum SolidMode2DValue : int { SolidModeConductivity = 1, SolidModeCapacity = 3, SolidModeNames = 4 };

struct MaterialLegend2D {
    int SolidMode2D = SolidModeNames;
    std::array<std::string, MaxMatLegendEntries2D + 1> MatLegendNames;  // 1..15, UTF-8
    std::array<float, MaxMatLegendEntries2D + 1> MatLegendValues{};     // 1..15
    int MatLegendCount = 1;
    bool ShowSolidScale2D = true;  // "Show scale " of the material dialog
};

// Entry 1 is box 1; then every box whose material name is not in the list yet, until there
// are 15 entries. Each entry's colour is the colour the box is shown in (its own colour, else
// the box colour table's colour of its colour index), written into legendColors[entry]; its
// value is the box's conductivity (mode 1) or capacity (mode 3) and is left as it was in
// mode 4. Without boxes the list is empty.
void CollectMaterialLegend2D(const State& state, MaterialLegend2D& legend,
                             std::array<Colour, 16>& legendColors);

// One laid-out entry: its bar (left 2, width 20) and its label (left 25), pixels.
struct MaterialLegendEntry2D {
    Colour Color = 0;
    int BarTop = 0, BarHeight = 0;
    int LabelTop = 0;
    std::string Label;
};

struct MaterialLegendLayout2D {
    std::string Title;  // "Lambda (x)", "Vol. Cap." or "Material"
    std::vector<MaterialLegendEntry2D> Entries;  // entry 1 first, from the top
};

// The entries that fit a panel of panelHeight pixels whose labels are labelHeight pixels
// high: all of them unless a label would get less than 0.8 of its height, at least 1 and at
// most 15; bars start 30 pixels from the top and share the panel height less 40.
MaterialLegendLayout2D LayOutMaterialLegend2D(const MaterialLegend2D& legend,
                                              const std::array<Colour, 16>& legendColors,
                                              int panelHeight, int labelHeight);

// The label of an entry: the name (mode 4), or the value — a conductivity in W/(mK) with a
// leading blank, a capacity in MJ/(m³K) — and " Frame cav." for a negative value.
std::string MaterialLegendLabel2D(const MaterialLegend2D& legend, int entry);

}  // namespace fento
