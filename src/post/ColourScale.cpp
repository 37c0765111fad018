/*
 * Builds the colour-scale palettes and ranges. BuildPalette clamps ColourCount and fills
 * Palette[1..n] with grey levels or with hues passed through HslToRgb and HslValue. PaletteIndex
 * and ColourOf then pick the entry for a value that Normalise has mapped against the temperature
 * or flux range. The range comes from AutoScaleRange, is stepped by ApplyRangeButton, or is
 * proposed by PickCurrentRange.
 */
#include "post/ColourScale.h"

#include <algorithm>
#include <cmath>

namespace fento {

const std::array<Colour, 16> StandardColorTable = {
    0x0000FF, 0xFA0000, 0x007D00, 0xFAFA00, 0x0000FA, 0xFA00FA, 0x007DFA, 0x00FAFA,
    0xFA9D3C, 0x00FA00, 0x8080FA, 0x7D007D, 0x003C80, 0xC0BEC0, 0x807D80, 0xFAFAFA};

const std::array<Colour, 16> BoxIndexColor = {
    0x000000, 0xFF0000, 0x008000, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x0080FF, 0x00FFFF,
    0xFA9D3C, 0x00FF00, 0x8080FF, 0x800080, 0x004080, 0xC0C0C0, 0x808080, 0xFFFFFF};

Colour BoxViewColour(const TBoxRecord& box) {
    // A Color other than 255 is returned as the colour itself. Only 255 uses the index table, with
    // the index clamped to 0..15.
    if (box.Color != 255) return static_cast<Colour>(box.Color);
    return BoxIndexColor[static_cast<std::size_t>(std::clamp(box.ColorIndex, 0, 15))];
}

void SetStandardColors(DisplaySettings& display) {
    for (int n = 0; n < 16; ++n) {
        display.LegendColors[n] = static_cast<int>(StandardColorTable[static_cast<std::size_t>(n)]);
        display.StandardColors[n] = display.LegendColors[n];
    }
}

double HslValue(double m1, double m2, double x) {
    // Only one wrap is applied, so x must lie within −360..720 to land in 0..360. The channel
    // rises from m1 to m2 over 0..60, holds to 180, falls over 180..240, then stays m1. With m1 =
    // 0 and m2 = 1, x = 30 gives 0.5.
    if (x > 360) x -= 360;
    else if (x < 0) x += 360;
    if (x < 60) return m1 + (m2 - m1) * x / 60;
    if (x < 180) return m2;
    if (x < 240) return m1 + (m2 - m1) * (240 - x) / 60;
    return m1;
}

Colour HslToRgb(double hue, double lightness, double saturation) {
    const double m2 = lightness <= 0.5 ? lightness * (1 + saturation)
                                       : lightness + saturation - lightness * saturation;
    const double m1 = 2 * lightness - m2;
    const auto channel = [](double value) {
        // Maps 0..1 to 4..252: value 1 gives trunc(248) + 4 = 252.
        return static_cast<Colour>(std::trunc(248 * value)) + 4;
    };
    const Colour red = channel(HslValue(m1, m2, hue + 120));
    const Colour green = channel(HslValue(m1, m2, hue));
    const Colour blue = channel(HslValue(m1, m2, hue - 120));
    return red + 256 * green + 65536 * blue;
}

void ColourScale::BuildPalette() {
    ColourCount = std::clamp(ColourCount, 2, MaxPaletteColours);
    if (UseGreyScale) {
        BuildGreyPalette();
        return;
    }
    const int n = ColourCount;
    // The hue walks down from HueStart in n − 1 equal steps. With 270, −30 and n = 254 the step is
    // 240/253 ≈ 0.95, so the hues run from 270 down to 30. ColourCount is at least 2, so the
    // divisor is never zero.
    const double step = (static_cast<double>(HueStart) - HueEnd - 60) / (n - 1);
    const double l = Lightness / 100.0, s = Saturation / 100.0;
    for (int i = 1; i <= n; ++i) {
        const double h = HueStart - (i - 1) * step;
        // Hues at or below 150 are moved down by 60, so the last hue 30 becomes −30. Hues above 90
        // up to 150 are never used.
        Palette[static_cast<std::size_t>(i)] = HslToRgb(h > 150 ? h : h - 60, l, s);
    }
}

void ColourScale::BuildGreyPalette() {
    ColourCount = std::clamp(ColourCount, 2, MaxPaletteColours);
    const int n = ColourCount;
    for (int i = 1; i <= n; ++i) {
        const double g = InvertGrayScale ? static_cast<double>(i) / n * 200 + 50
                                         : static_cast<double>(n - i + 1) / n * 200 + 50;
        const Colour grey = static_cast<Colour>(std::trunc(g));
        Palette[static_cast<std::size_t>(i)] = grey | grey << 8 | grey << 16;
    }
}

int ColourScale::PaletteIndex(double v) const {
    // NaN fails every comparison, so it is tested first.
    if (std::isnan(v) || v <= 0) return 1;
    if (v >= 1) return ColourCount;
    return std::min(static_cast<int>(std::trunc(ColourCount * v)) + 1, ColourCount);
}

double ColourScale::Normalise(ScaleKind kind, double value) const {
    const double min = kind == ScaleKind::Temperature ? TScaleMin : QScaleMin;
    const double max = kind == ScaleKind::Temperature ? TScaleMax : QScaleMax;
    if (!(max > min)) return value < max ? 0.0 : 1.0;
    return (value - min) / (max - min);
}

void AutoScaleRange(State& state, ColourScale& scale, ScaleKind kind) {
    if (kind == ScaleKind::Temperature) {
        state.Flags.TempScaleReady = 1;
        // The start values are swapped extremes, so the first temperature type sets both. With no
        // temperature type, or all of them equal, min ≥ max and the range becomes 0..1.
        float min = 1e6f, max = -1e6f;
        const ProblemTables& problem = state.Problem;
        for (int t = 1; t <= problem.BCTypeCount && t <= MaxBCTypes; ++t)
            if (problem.BCTypes[t].Kind == BCKindTemperature) {
                min = std::min(min, problem.BCTypes[t].Value);
                max = std::max(max, problem.BCTypes[t].Value);
            }
        if (min >= max) min = 0, max = 1;
        scale.TScaleMin = min, scale.TScaleMax = max;
        return;
    }
    scale.QScaleReady = true;
    float min = 0, max = 2;
    if (max > 1e4f) max = 1e4f;
    if (max < 1e-5f) max = 1e-5f;
    if (max - 1e-4f <= min || max < 1e-5f) min = 0, max = 1;
    scale.QScaleMin = min, scale.QScaleMax = max;
}

void ApplyRangeButton(RangeButton button, float& min, float& max) {
    float d = 0;
    switch (button) {
    case RangeButton::Increase:
        // Increase widens the range by a fifth and Decrease narrows it by a sixth, so each undoes
        // the other. For example, 0..12 decreases to 1..11 (d = 2) and increases back to 0..12.
        // ScaleUp and ScaleDown shift both ends by a tenth of the width.
        d = (max - min) * 0.2f;
        max += d / 2, min -= d / 2;
        break;
    case RangeButton::Decrease:
        d = (max - min) / 6;
        max -= d / 2, min += d / 2;
        break;
    case RangeButton::ScaleUp:
        d = (max - min) * 0.2f;
        max += d / 2, min += d / 2;
        break;
    case RangeButton::ScaleDown:
        d = (max - min) * 0.2f;
        max -= d / 2, min -= d / 2;
        break;
    }
}

PickedRange PickCurrentRange(const ColourScale& scale, int display, bool absFlows) {
    float a = 1e15f, b = -1e15f;
    if (display == 1) {
        a = std::min(a, scale.ShownTMin), b = std::max(b, scale.ShownTMax);
    } else if (display == 2) {
        a = std::min(a, scale.ShownQMin), b = std::max(b, scale.ShownQMax);
        if (absFlows) {
            b = std::max(std::fabs(scale.ShownQMin), std::fabs(scale.ShownQMax));
            a = 0;
        }
    }
    if (b > 1e6f) b = 1e6f;
    // When nothing was shown, a stays 1e15 and becomes 0 here, while b stays −1e15. Max then falls
    // back to min + 1.
    if (a > 1e5f) a = 0;
    if (std::fabs(b) < 1e-5f) b = 1e-5f;
    // Magnitudes under 1e-5, zero included, become 1e-5, so the empty case ends as 1e-5..1.00001.
    if (std::fabs(a) < 1e-5f) a = 1e-5f;
    PickedRange range;
    range.Min = a;
    range.Max = a + 1e-4f >= b ? a + 1 : b;
    return range;
}

}  // namespace fento
