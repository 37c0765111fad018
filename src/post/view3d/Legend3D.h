#pragma once
// The legends of the 3-D view: the colour scale of the temperature or heat-flux display with
// bands that can be switched off, the material legend and the boundary-condition legend.
// The model lays them out (bars with colour, place and label, in pixels within their panel);
// the window shows the bars and labels.

#include <array>
#include <string>
#include <vector>

#include "core/State.h"
#include "post/ColourScale.h"
#include "post/view3d/SolidRenderer.h"

namespace fento {

inline constexpr int MaxLegendEntries = 15;

// One bar of a legend: its colour, place (pixels in its panel), caption and labels.
struct LegendBar {
    Colour Color = 0;
    int Top = 0, Height = 0, Left = 2, Width = 20;
    std::string Caption;  // "x" on an off band; the type number in the BC legend
    bool Lowered = true;  // the bevel of a band that is on
    std::string Label, Label2;
    int LabelTop = 0, Label2Top = 0;
    bool Label2Visible = false;
};

struct LegendLayout {
    bool Visible = false;
    std::string Title;
    std::vector<LegendBar> Bars;  // bar 1 first
};

// The legend tables of the 3-D window, which it keeps for itself (no other window recolours
// them): values, colours (0x00BBGGRR) and names of the material legend entries, or the colours
// of the boundary-condition types; colours 0..15 start as the 16 standard colours and serve
// the background, mesh and axis colour steps. Legend mode 1 conductivity, 3 heat capacity,
// 4 names.
struct MaterialLegend {
    MaterialLegend();
    std::array<std::string, MaxLegendEntries + 1> LegendNames;  // 1..15
    std::array<float, MaxLegendEntries + 1> LegendValues{};     // 1..15
    std::array<Colour, MaxLegendEntries + 1> LegendColors{};    // 0..15
    int LegendCount = 1;
    int LegendMode = 4;
};
// The distinct material names of the boxes (at most 15) with their value and colour: the
// colour the solid shows the first box of the name in.
void BuildMaterialLegend(const State& state, MaterialLegend& legend);
// LegendCount := BCTypeCount and LegendColors[n] := the colour of type n.
void FillBCLegendColors(const State& state, MaterialLegend& legend);
// A colour step (background, mesh, axis colour): the index wraps to 0 above 15.
Colour ColourFromIndex(const MaterialLegend& legend, int& index);

// The temperature/flux scale legend of a panel of the given height; labelHeight is the height
// of the title button. Sets bands.NBars (MaxBars, fewer when the panel is short; at least 2,
// at most ColourCount). Temperature labels use TScaleMin..TScaleMax, flux ones the q range.
LegendLayout BuildScaleLegend(const ColourScale& scale, ScaleKind kind, int maxBars,
                              int panelHeight, int labelHeight, BandFilter& bands);
// The material legend (mode 1 "Lambda", 3 "Vol. Cap.", 4 "Material").
LegendLayout BuildSolidLegend(const State& state, const MaterialLegend& legend, int panelHeight,
                              int labelHeight);
// The boundary-condition legend, one bar per type.
LegendLayout BuildBCLegend(const State& state, const MaterialLegend& legend, int panelHeight,
                           int labelHeight);

// A click on bar `bar` (1-based): the left button toggles it; any other button switches all
// bars 1..maxBars off when all are on, else all on.
void BandClick(BandFilter& bands, int bar, bool leftButton, int maxBars);

}  // namespace fento
