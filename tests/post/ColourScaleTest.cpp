/*
 * Checks ColourScale: the colour and grey palettes, the mapping of normalised values to palette
 * indices 1 to 254, normalisation over a collapsed range, the automatic temperature range taken
 * from boundary types, the range buttons, and picking the shown range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "post/ColourScale.h"

using namespace fento;

namespace {
// Red goes in the low byte, green in the next and blue in the third, so Rgb(128, 4, 252) is 128 +
// 1024 + 16515072.
Colour Rgb(int r, int g, int b) { return static_cast<Colour>(r + 256 * g + 65536 * b); }
}  // namespace

TEST(ColourScale, DefaultPaletteRunsFromVioletToRedAndSkipsTheGreenHues) {
    ColourScale scale;
    scale.BuildPalette();
    // Entries 1 and 254 are the two ends of the default palette.
    EXPECT_EQ(scale.Palette[1], Rgb(128, 4, 252));
    EXPECT_EQ(scale.Palette[254], Rgb(252, 4, 128));
    // The hues between 90 and 150 degrees (greens) are never produced.
    for (int i = 1; i <= 254; ++i) {
        const Colour c = scale.Palette[static_cast<std::size_t>(i)];
        // The channels are unpacked in the same byte order that Rgb packs them.
        const double r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
        const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
        // The hue comes from whichever channel is largest, in 60-degree sectors.
        double hue = hi == r ? 60 * (g - b) / (hi - lo) : hi == g ? 60 * (2 + (b - r) / (hi - lo))
                                                                   : 60 * (4 + (r - g) / (hi - lo));
        if (hue < 0) hue += 360;
        // One degree is left at each edge of the green band, so hues on the boundaries pass.
        EXPECT_FALSE(hue > 91 && hue < 149) << i << " " << hue;
    }
}

TEST(ColourScale, GreyPaletteIsLightForLowValuesUnlessInverted) {
    ColourScale scale;
    scale.UseGreyScale = true;
    scale.ColourCount = 100;
    scale.BuildPalette();
    // One hundred grey entries run from 250 for the lowest value down to 52 for the highest.
    EXPECT_EQ(scale.Palette[1], Rgb(250, 250, 250));
    EXPECT_EQ(scale.Palette[100], Rgb(52, 52, 52));
    scale.InvertGrayScale = true;
    scale.BuildPalette();
    // Inverting swaps the ends, so entry 1 becomes the darkest.
    EXPECT_EQ(scale.Palette[1], Rgb(52, 52, 52));
}

TEST(ColourScale, PaletteIndexOfNormalisedValues) {
    ColourScale scale;
    struct Case {
        double v;
        int index;
    } cases[] = {{0, 1}, {-3, 1}, {1, 254}, {7, 254}, {0.5, 128}, {NAN, 1}, {0.999999, 254}};
    for (const Case& c : cases) EXPECT_EQ(scale.PaletteIndex(c.v), c.index) << c.v;
}

// A collapsed or reversed range gives no division by zero: values below the maximum take the
// lowest colour, the others the highest.
TEST(ColourScale, CollapsedRangeNormalisesWithoutNaN) {
    ColourScale scale;
    scale.TScaleMin = scale.TScaleMax = 5;
    EXPECT_EQ(scale.Normalise(ScaleKind::Temperature, 4), 0);
    EXPECT_EQ(scale.Normalise(ScaleKind::Temperature, 5), 1);
    scale.TScaleMin = 0, scale.TScaleMax = 10;
    // Once the range is restored to 0..10, 2.5 normalises to a quarter.
    EXPECT_DOUBLE_EQ(scale.Normalise(ScaleKind::Temperature, 2.5), 0.25);
}

TEST(ColourScale, AutomaticTemperatureRangeSpansTheTemperatureBoundaries) {
    State state;
    ProblemTables& p = state.Problem;
    p.BCTypeCount = 3;
    p.BCTypes[1] = {BCKindHeatFlow, 500, 0};
    p.BCTypes[2] = {BCKindTemperature, 20, 0.13f};
    p.BCTypes[3] = {BCKindTemperature, -10, 0.04f};
    ColourScale scale;
    // Only the temperature-kind types count: the heat flow of 500 is ignored, and the range spans
    // -10 to 20.
    AutoScaleRange(state, scale, ScaleKind::Temperature);
    EXPECT_EQ(scale.TScaleMin, -10);
    EXPECT_EQ(scale.TScaleMax, 20);
    EXPECT_TRUE(state.Flags.TempScaleReady);
    // Without a range of temperature types the scale is 0..1.
    p.BCTypes[3].Value = 20;
    // With every temperature type at 20 the span is zero, so the scale falls back to 0..1.
    AutoScaleRange(state, scale, ScaleKind::Temperature);
    EXPECT_EQ(scale.TScaleMin, 0);
    EXPECT_EQ(scale.TScaleMax, 1);
}

TEST(ColourScale, RangeButtonsWidenNarrowAndShift) {
    float min = 0, max = 10;
    // A span of 10 widens by one at each end.
    ApplyRangeButton(RangeButton::Increase, min, max);
    EXPECT_FLOAT_EQ(min, -1);
    EXPECT_FLOAT_EQ(max, 11);
    // Decrease undoes Increase, taking -1..11 back to 0..10.
    ApplyRangeButton(RangeButton::Decrease, min, max);
    EXPECT_FLOAT_EQ(min, 0);
    EXPECT_FLOAT_EQ(max, 10);
    // ScaleUp moves both ends by the same amount, here 1, keeping the span.
    ApplyRangeButton(RangeButton::ScaleUp, min, max);
    EXPECT_FLOAT_EQ(min, 1);
    EXPECT_FLOAT_EQ(max, 11);
    ApplyRangeButton(RangeButton::ScaleDown, min, max);
    EXPECT_FLOAT_EQ(min, 0);
    EXPECT_FLOAT_EQ(max, 10);
}

TEST(ColourScale, PickCurrentRangeTakesTheShownRange) {
    ColourScale scale;
    scale.ShownTMin = 20, scale.ShownTMax = 20;
    scale.ShownQMin = -30, scale.ShownQMax = 12;
    struct Case {
        int display;
        bool absFlows;
        float min, max;
    } cases[] = {{1, false, 20, 21}, {2, false, -30, 12}, {2, true, 1e-5f, 30}};
    for (const Case& c : cases) {
        const PickedRange range = PickCurrentRange(scale, c.display, c.absFlows);
        EXPECT_FLOAT_EQ(range.Min, c.min) << c.display << c.absFlows;
        EXPECT_FLOAT_EQ(range.Max, c.max) << c.display << c.absFlows;
    }
}
