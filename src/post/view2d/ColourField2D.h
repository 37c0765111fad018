#pragma once
// The colour field of the 2-D view: every material cell of the cut coloured by its box, its
// temperature or its heat flux, drawn cell by cell (one polygon per cell) or pixel by pixel
// (one point evaluation per pixel), with the bands of the temperature legend that can be
// switched off. Temperatures °C, heat flux W/m², colours 0x00BBGGRR.

#include <array>
#include <functional>
#include <vector>

#include "post/view2d/Canvas2D.h"
#include "post/ColourScale.h"
#include "post/view2d/Cut2D.h"
#include "post/view2d/View2D.h"

namespace fento {

enum class Display2D { None, Material, Temperature, HeatFlux };
// Heat flux shown: all three components, the two along the plane, or the one across it.
enum class FluxOption { All, Plane, Perpendicular };

// Magnitude of (qx, qy, qz) by the option, for a cut with the given axes.
double FluxMagnitude(FluxOption option, const CutAxes& axes, double qx, double qy, double qz);

inline constexpr int MaxBars2D = 21;

// Bands of the temperature or heat-flux legend; band b (1 = lowest) is on unless Off[b].
struct LegendBands {
    int BarCount2D = MaxBars2D;
    bool AllBandsOn2D = true;
    std::array<bool, MaxBars2D + 1> Off{};

    // Whether the normalised value v falls into a band that is on; band b covers
    // (b − 1)/(n − 1) ± 0.5/(n − 1), the end bands everything beyond.
    bool Visible(double v) const;
    // Left click on band b; right or middle click on any band.
    void Toggle(int b);
    void ToggleAll();
};

// Bars that fit the legend: maxBars unless a label would get less than 0.8 of its height, at
// least 2 and at most colourCount. available and labelHeight in pixels.
int LegendBarCount(int available, int labelHeight, int maxBars, int colourCount);
// Palette entry of bar b of n (1 = lowest): the first, the last, or the nearest in between.
int LegendBarColourIndex(int b, int n, int colourCount);

// Asked every 1000 cells or pixels: lets pending events run, true when the drawing must stop.
using DrawInterrupt = std::function<bool()>;

class ColourField2D {
public:
    ColourField2D();

    Display2D Display = Display2D::Material;
    FluxOption Flux = FluxOption::All;
    bool MeshShown = false;   // cell borders in black
    ColourScale Scale;        // Palette2D, ColourCount2D and the T and q ranges
    LegendBands Bands;
    int LegendMaxBars = MaxBars2D;  // "Max num bars" of the scale dialog, 2..21
    bool ShowTempScale = true;      // "Show scale " of the scale dialog
    float DrawnTMin = 1e20f, DrawnTMax = -1e20f, DrawnQMin = 1e20f, DrawnQMax = -1e20f;
    int FieldCellCount = 0;
    bool DrawBusy2D = false;

    // Cells drawn; −1 when interrupted or already busy.
    int DrawCellByCell(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut,
                       View2D& view, Canvas3D& canvas, const DrawInterrupt& interrupt = {});

    struct PixelResult {
        long long PixelsSet = 0;
        int Width = 0, Height = 0;  // of the scanned rectangle, as the caption gives them
        bool Complete = false;
    };
    // Sets every pixel whose centre lies on material to the colour of the value there. Rows
    // above topLimit are left alone (the tool panel covers them).
    PixelResult DrawPixelByPixel(State& state, platform::Diagnostics& diagnostics,
                                 const Cut2D& cut, View2D& view, const PixelBuffer& pixels,
                                 int topLimit = 0, const DrawInterrupt& interrupt = {});

    // True when the cut has more than one cell per three visible pixels.
    bool PixelMethodFaster(const Cut2D& cut, View2D& view) const;

    // Normalised value of a temperature or flux for the present display, with the extremes
    // updated; the colour's palette entry follows from it.
    double NormalisedValue(double value);
    Colour ColourOfCell(const Cut2D& cut, const State& state, int i, int j) const;

private:
    void fillCutTemps(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut);
    std::vector<double> cutTemps_;  // [i · (D2Ny + 2) + j]
};

}  // namespace fento
