#pragma once
// Isotherms of the 2-D view: lines of equal temperature traced square by square through the
// sample grid of the visible part of the cut (CutScan2D), by linear interpolation along the
// square edges, with the value label of each level at its K-th segment in scan order.
// Temperatures °C; points are 2-D cut coordinates (m).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "post/ColourScale.h"
#include "post/view2d/CutScan2D.h"

namespace fento {

class CutPainter2D;

// The isotherm settings of the 2-D window and its dialog.
struct IsoSettings {
    float IsoMin = 0, IsoMax = 20;  // lowest and highest level
    float IsoStep = 0;              // step between levels
    int IsoLevelCount = 10;         // 1..250; levels 0..IsoLevelCount are drawn
    Colour IsoColor = 0;
    bool IsoSettingsSet = false;  // the user confirmed the dialog (or opened the arrow options)
    float IsoBaseMin = 0, IsoBaseMax = 0;  // start pair of the automatic range
    bool AutomaticRange = true;            // "Automatic range"
    bool ShowPixStep = false;              // "Show pix step =>"
    bool ShowLabels = true;                // "Show labels"
    bool LabelsOnBackground = false;       // "Labels in background color"
    bool BackgroundOpposite = true;        // "Background opposite"
};

// IsoMin, IsoMax from IsoBaseMin..IsoBaseMax widened by every temperature boundary type;
// 0..1 when that leaves no range.
void IsoAutoRange(IsoSettings& iso, const State& state);
// The number of steps for the present range and step: Round((max − min)/step), 1..250.
int IsoLevelCountOf(const IsoSettings& iso);

// Where a level crosses an edge from value a to value b: t from the a end. No crossing on a
// flat edge (|a − b| < 1e-5).
bool IsoCrossing(float a, float b, float level, float& t);

// What one isotherm drawing needs besides the cut and the view.
struct IsoDrawContext {
    bool Printing = false;
    int ClientWidth = 1, ClientHeight = 1;  // of the 2-D window
    Colour Background = 0xFFFFFF;           // BackgroundColor2D
    int PixelStep = 5;                      // IsoPixelStep
    int LabelConfig = 100;                  // IsoLabelConfig: label at the K-th segment
    int LabelStep = 1;                      // IsoLabelStep
    // Asked once per strip on the screen (events may run): true ends the drawing.
    std::function<bool()> Interrupt;
};

// Where the isotherms go: segments, sample points and labels in cut coordinates.
class IsothermSink {
public:
    virtual ~IsothermSink() = default;
    virtual void Segment(int level, float value, double u1, double v1, double u2, double v2, Colour pen) = 0;
    virtual void SamplePoint(double u, double v, Colour pen) = 0;
    // A label with its left edge at u, vertically centred on v.
    virtual void Label(int level, const std::string& text, double u, double v, Colour colour,
                       std::optional<Colour> box) = 0;
    // Whether a label placed there keeps clear of the labels already written.
    virtual bool LabelFree(const std::string& text, double u, double v) {
        (void)text, (void)u, (void)v;
        return true;
    }
};

// Draws onto a painter.
class PainterIsothermSink : public IsothermSink {
public:
    explicit PainterIsothermSink(CutPainter2D& painter) : painter_(painter) {}
    void Segment(int, float, double u1, double v1, double u2, double v2, Colour pen) override;
    void SamplePoint(double u, double v, Colour pen) override;
    void Label(int, const std::string& text, double u, double v, Colour colour,
               std::optional<Colour> box) override;
    bool LabelFree(const std::string& text, double u, double v) override;

private:
    struct Box {
        int Left, Top, Right, Bottom;  // pixels
    };
    Box boxOf(const std::string& text, double u, double v);
    CutPainter2D& painter_;
    std::vector<Box> placed_;
};

class Isotherms2D {
public:
    IsoSettings Settings;
    bool IsoBusy = false;

    // Settles range, step, level count and the pen before a drawing; returns the label box
    // (none: bare labels).
    std::optional<Colour> PrepareIsotherms(const State& state, const IsoDrawContext& context);
    // Draws the isotherms of the visible part of the cut. fieldBusy: a colour field is being
    // drawn (DrawBusy2D), so nothing happens. False when nothing was drawn to the end.
    bool DrawIsotherms(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut, View2D& view,
                       IsothermSink& sink, const IsoDrawContext& context, bool fieldBusy = false);
};

}  // namespace fento
