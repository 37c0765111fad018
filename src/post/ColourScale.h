#pragma once
// Colours of the 3-D and 2-D views: the temperature and heat-flux palette (hue rule or grey
// scale), the 16 standard colours, the box colour table, and the colour-scale ranges with
// their automatic setting, the four range buttons and the "Pick current range" rule.
// Colours are 0x00BBGGRR; temperatures °C, heat flux W/m².

#include <array>
#include <cstdint>

#include "core/State.h"

namespace fento {

using Colour = std::uint32_t;  // 0x00BBGGRR

inline constexpr int MaxPaletteColours = 254;

// The 16 standard colours (LegendColors 0..15 at start, StandardColors).
extern const std::array<Colour, 16> StandardColorTable;
// The colours of a box's colour index 0..15 in the material legend.
extern const std::array<Colour, 16> BoxIndexColor;

// The colour a box is shown in by the 3-D view: its own colour, or, for a box without one
// (255), the colour of its colour index, as its material legend entry shows it.
Colour BoxViewColour(const TBoxRecord& box);

// Writes the standard colours into LegendColors[0..15] and StandardColors[0..15].
void SetStandardColors(DisplaySettings& display);

// One channel of the HSL conversion (x in degrees, wrapped once into 0..360).
double HslValue(double m1, double m2, double x);
// Hue in degrees, lightness and saturation 0..1 → 0x00BBGGRR with channels 4..252.
Colour HslToRgb(double hue, double lightness, double saturation);

// Which display the colour scale serves.
enum class ScaleKind { Temperature, HeatFlux };

struct ColourScale {
    std::array<Colour, MaxPaletteColours + 1> Palette{};  // entries 1..ColourCount; 1 = lowest
    int ColourCount = 254;   // 2..254
    float HueStart = 270.0f, HueEnd = -30.0f;  // degrees
    int Lightness = 50, Saturation = 100;      // percent
    bool UseGreyScale = false;
    bool InvertGrayScale = false;
    float TScaleMin = 0, TScaleMax = 20;  // °C
    float QScaleMin = 0, QScaleMax = 2;   // W/m²
    bool QScaleReady = false;             // the flux range was set automatically
    // Extreme face values met by the last solid build.
    float ShownTMin = 1e37f, ShownTMax = -1e37f, ShownQMin = 1e37f, ShownQMax = -1e37f;

    // The hue palette, or the grey one when UseGreyScale is set.
    void BuildPalette();
    void BuildGreyPalette();
    // Palette entry of a value normalised to the scale: v ≤ 0 → 1, v ≥ 1 → n, else
    // Trunc(n·v) + 1; NaN gives 1.
    int PaletteIndex(double v) const;
    Colour ColourOf(double v) const { return Palette[static_cast<std::size_t>(PaletteIndex(v))]; }

    float& Min(ScaleKind kind) { return kind == ScaleKind::Temperature ? TScaleMin : QScaleMin; }
    float& Max(ScaleKind kind) { return kind == ScaleKind::Temperature ? TScaleMax : QScaleMax; }
    // (value − min)/(max − min); for a collapsed or reversed range 0 below max and 1 from max
    // on, so that no division by zero reaches the palette.
    double Normalise(ScaleKind kind, double value) const;
};

// The automatic range: temperature from the temperature boundary types (0..1 when they give
// no range; sets TempScaleReady), heat flux 0..2 clamped (sets QScaleReady).
void AutoScaleRange(State& state, ColourScale& scale, ScaleKind kind);

enum class RangeButton { Increase, Decrease, ScaleUp, ScaleDown };
// The legend's range buttons on min..max (single precision as the buttons compute it).
void ApplyRangeButton(RangeButton button, float& min, float& max);

// The range that "Pick current range" proposes: the shown range of the display (heat flux
// with absFlows: 0..the largest magnitude), limited, with max = min + 1 when it collapses.
// display: 1 temperature, 2 heat flux, 0 neither.
struct PickedRange {
    float Min = 0, Max = 1;
};
PickedRange PickCurrentRange(const ColourScale& scale, int display, bool absFlows);

}  // namespace fento
