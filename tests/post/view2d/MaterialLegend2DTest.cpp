#include <gtest/gtest.h>

#include <string>

#include "../Post3DTestSupport.h"
#include "post/view2d/MaterialLegend2D.h"

using namespace fento;
using namespace fento::testing;

namespace {

// A problem whose boxes carry the given material names, box b with colour index b mod 16 and
// conductivity b (−1 for a name starting with "Cavity").
State BoxesNamed(const std::vector<std::string>& names) {
    State state;
    state.Problem.BoxCount = static_cast<int>(names.size());
    for (int b = 1; b <= state.Problem.BoxCount; ++b) {
        TBoxRecord& box = state.Problem.Boxes[b];
        box.MaterialName = names[static_cast<std::size_t>(b - 1)];
        box.ColorIndex = b % 16;
        box.Conductivity = box.MaterialName.rfind("Cavity", 0) == 0 ? -1.0f : static_cast<float>(b);
        box.Capacity = 1e6f * static_cast<float>(b);
    }
    return state;
}

std::vector<std::string> Labels(const MaterialLegendLayout2D& layout) {
    std::vector<std::string> labels;
    for (const MaterialLegendEntry2D& entry : layout.Entries) labels.push_back(entry.Label);
    return labels;
}

}  // namespace

TEST(MaterialLegend2D, SampleWallListsItsMaterialsInBoxOrderWithTheirColoursAndValues) {
    SampleWall wall;
    MaterialLegend2D legend;
    std::array<Colour, 16> colours = StandardColorTable;
    legend.SolidMode2D = SolidModeConductivity;
    CollectMaterialLegend2D(wall.state, legend, colours);
    ASSERT_EQ(legend.MatLegendCount, 5);
    const char* names[] = {"Gypsum plaster", "Brick", "Concrete column", "Mineral wool", "Render"};
    const float lambdas[] = {0.70f, 0.60f, 2.00f, 0.035f, 0.80f};
    for (int e = 1; e <= 5; ++e) {
        SCOPED_TRACE(e);
        const auto i = static_cast<std::size_t>(e);
        EXPECT_EQ(legend.MatLegendNames[i], names[e - 1]);
        EXPECT_FLOAT_EQ(legend.MatLegendValues[i], lambdas[e - 1]);
        // Colour indices 2..6 of the sample.
        EXPECT_EQ(colours[i], BoxIndexColor[i + 1]);
    }
    // Entries past the list and the background entry keep their colours.
    EXPECT_EQ(colours[0], StandardColorTable[0]);
    EXPECT_EQ(colours[6], StandardColorTable[6]);

    const MaterialLegendLayout2D layout = LayOutMaterialLegend2D(legend, colours, 440, 15);
    EXPECT_EQ(layout.Title, "Lambda (x)");
    EXPECT_EQ(Labels(layout), (std::vector<std::string>{" 0.7", " 0.6", " 2", " 0.035", " 0.8"}));
    legend.SolidMode2D = SolidModeCapacity;
    CollectMaterialLegend2D(wall.state, legend, colours);
    EXPECT_EQ(LayOutMaterialLegend2D(legend, colours, 440, 15).Title, "Vol. Cap.");
    EXPECT_FLOAT_EQ(legend.MatLegendValues[4], 5e4f);
    legend.SolidMode2D = SolidModeNames;
    EXPECT_EQ(Labels(LayOutMaterialLegend2D(legend, colours, 440, 15)),
              (std::vector<std::string>{names, names + 5}));
}

TEST(MaterialLegend2D, RepeatedNamesAreListedOnceAndOnlyTheFirstFifteenNamesAppear) {
    std::vector<std::string> names = {"A", "B", "A", "C", "B"};
    for (int n = 1; n <= 17; ++n) names.push_back("M" + std::to_string(n));
    State state = BoxesNamed(names);
    state.Problem.Boxes[2].Color = 0x123456;  // a colour of its own, as the export gives it
    MaterialLegend2D legend;
    legend.SolidMode2D = SolidModeConductivity;
    std::array<Colour, 16> colours{};
    CollectMaterialLegend2D(state, legend, colours);
    ASSERT_EQ(legend.MatLegendCount, 15);
    EXPECT_EQ(legend.MatLegendNames[3], "C");
    EXPECT_FLOAT_EQ(legend.MatLegendValues[3], 4.0f);  // the first box of the name
    EXPECT_EQ(colours[3], BoxIndexColor[4]);
    EXPECT_EQ(colours[2], 0x123456u);
    EXPECT_EQ(legend.MatLegendNames[15], "M12");

    // No boxes: an empty list, and nothing laid out.
    CollectMaterialLegend2D(State{}, legend, colours);
    EXPECT_EQ(legend.MatLegendCount, 0);
    EXPECT_TRUE(LayOutMaterialLegend2D(legend, colours, 400, 15).Entries.empty());
}

TEST(MaterialLegend2D, LayoutFitsThePanelAndMarksFrameCavities) {
    const State state = BoxesNamed({"Wood", "Cavity frame", "Steel", "Glass"});
    MaterialLegend2D legend;
    legend.SolidMode2D = SolidModeConductivity;
    std::array<Colour, 16> colours{};
    CollectMaterialLegend2D(state, legend, colours);

    // Tall panel: four entries of (440 − 40)/4 = 100 pixels from 30 down, labels centred.
    MaterialLegendLayout2D layout = LayOutMaterialLegend2D(legend, colours, 440, 15);
    ASSERT_EQ(layout.Entries.size(), 4u);
    EXPECT_EQ(layout.Entries[1].Label, " Frame cav.");
    EXPECT_EQ(layout.Entries[2].Label, " 3");
    EXPECT_EQ(layout.Entries[2].BarTop, 230);
    EXPECT_EQ(layout.Entries[2].BarHeight, 100);
    EXPECT_EQ(layout.Entries[2].LabelTop, 42 + 230);
    legend.SolidMode2D = SolidModeCapacity;
    CollectMaterialLegend2D(state, legend, colours);
    layout = LayOutMaterialLegend2D(legend, colours, 440, 15);
    // In MJ/(m³K): 1e6 and 2e6 J/(m³K).
    EXPECT_EQ(layout.Entries[0].Label, "1");
    EXPECT_EQ(layout.Entries[1].Label, "2");  // the capacity of a cavity is positive

    // Short panels: as many entries as get 0.8 of a label's height, at least one; labels
    // taller than the bars sit 2 pixels above them.
    struct Case {
        int panelHeight, entries;
    };
    for (const Case c : {Case{76, 3}, Case{60, 1}, Case{20, 1}}) {
        SCOPED_TRACE(c.panelHeight);
        layout = LayOutMaterialLegend2D(legend, colours, c.panelHeight, 15);
        ASSERT_EQ(static_cast<int>(layout.Entries.size()), c.entries);
        EXPECT_GE(layout.Entries.back().BarHeight, 1);
        if (layout.Entries[0].BarHeight <= 15) EXPECT_EQ(layout.Entries[0].LabelTop, 28);
    }
}
