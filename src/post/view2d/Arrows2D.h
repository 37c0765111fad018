#pragma once
// Heat-flow arrows of the 2-D view: the in-plane heat flux drawn as arrows at every J-th point
// of the sample grid of the visible part of the cut (CutScan2D), each as long as its flux
// divided by a normalising flux times ArrowLength grid intervals. Flux W/m²; points are 2-D
// cut coordinates (m).

#include <functional>
#include <string>

#include "post/view2d/ColourField2D.h"
#include "post/view2d/CutScan2D.h"

namespace fento {

class CutPainter2D;

enum class ArrowColourMode { ColorCoded, BackgroundOpposite, Defined };

// The arrow settings of the 2-D window and its dialog ("Heat flow arrays").
struct ArrowSettings {
    double ArrowNorm = 1;     // flux that spans ArrowLength grid intervals
    int ArrowLength = 70;     // 4 × "Length"
    Colour ArrowColor = 0;    // pen for "Defined"
    float ArrowQMin = 1e20f, ArrowQMax = -1e20f;  // in-plane extremes of the last pass
    bool ArrowBarDragging = false;
    int LengthPosition = 30;   // "Length" 0..100
    int HeadPosition = 30;     // "Head" 0..100: head length = position/200 of the arrow
    int DensityPosition = 80;  // "Density" 1..100
    int DensityMax = 100;
    int OffsetXPosition = 50, OffsetYPosition = 50;  // 0..100 % of the spacing
    bool CrossPattern = false;
    bool FillHead = true;
    bool Normalize = true;  // "Normalize subareas"
    ArrowColourMode ColourMode = ArrowColourMode::ColorCoded;
};

// The in-plane components (U, V) of a flux for a cut's axes.
void InPlaneFlux(const CutAxes& axes, double qx, double qy, double qz, double& u, double& v);

// The outline of one arrow from (x, y) with vector (dX, dY) (cut coordinates) and a head of
// the given fraction 0..0.5 of its length: tip, the two head corners perpendicular to the
// shaft and the notch half way between the head base and the tip.
struct ArrowShape {
    double TipX, TipY, C1X, C1Y, C2X, C2Y, NotchX, NotchY;
};
ArrowShape ArrowShapeOf(double x, double y, double dX, double dY, double headFraction);

struct ArrowDrawContext {
    bool Printing = false;
    int ClientWidth = 1, ClientHeight = 1;
    Colour Background = 0xFFFFFF;
    bool TemperatureShown = false;  // Tempbtn down: colour-coded arrows ignore the bands
    // Asked once per row on the screen (events may run): true ends the pass.
    std::function<bool()> Interrupt;
};

// Where the arrows go.
class ArrowSink {
public:
    virtual ~ArrowSink() = default;
    virtual void Arrow(double x, double y, double dX, double dY, Colour pen) = 0;
};

// Draws onto a painter (DrawArrow).
class PainterArrowSink : public ArrowSink {
public:
    PainterArrowSink(CutPainter2D& painter, const ArrowSettings& settings)
        : painter_(painter), settings_(settings) {}
    void Arrow(double x, double y, double dX, double dY, Colour pen) override;

private:
    CutPainter2D& painter_;
    const ArrowSettings& settings_;
};

class Arrows2D {
public:
    ArrowSettings Settings;
    bool ArrowBusy = false;

    // Spacing J of the arrows in grid intervals.
    int Spacing(const ArrowDrawContext& context) const;
    // A drawing pass (drawPass) or a measuring pass of the visible arrows; the measuring pass
    // only sets ArrowQMin, ArrowQMax. fieldBusy: a colour field is being drawn. field gives
    // the palette, the flux range and the bands of "Color coded".
    bool DrawArrows(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut, View2D& view,
                    const ColourField2D& field, ArrowSink* sink, const ArrowDrawContext& context,
                    bool drawPass, bool fieldBusy = false);
    // ArrowNorm before a drawing pass (kept while a scroll bar is dragged); returns the text
    // "Max Q=… [W/m²]".
    std::string ComputeArrowNorm(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut,
                                 View2D& view, const ColourField2D& field, const ArrowDrawContext& context,
                                 bool fieldBusy = false);
    std::string NormText() const;
};

}  // namespace fento
