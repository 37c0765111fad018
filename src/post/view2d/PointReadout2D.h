#pragma once
// The point readout of the 2-D view's tool panel: the coordinates, temperature, heat flux and
// cell under a pixel. The point is evaluated by the point probe at the model coordinates of
// the cut point (from the reference point), so that readout and probe agree for every model.

#include <string>

#include "post/view2d/ColourField2D.h"

namespace fento {

struct PointReadout {
    bool Found = false;
    float T = 0, Qx = 0, Qy = 0, Qz = 0;  // °C, W/m²
    float X = 0, Y = 0;                   // model coordinates along H and V, m
    int CellH = 0, CellV = 0;             // 2-D cell, 0 when outside
    // The labels: labelx, Labely, labelT, LabelQ, labelqx, labelqy, Labelqz, Labeli, Labeli3d.
    std::string LabelX, LabelY, LabelT, LabelQ, LabelQx, LabelQy, LabelQz, LabelI, LabelI3d;
};

// The trimmed number text of the 2-D view ('.' as decimal separator).
std::string NumberText2D(double x);

// Readout of the cut point (u, v) (2-D coordinates).
PointReadout ReadCutPoint(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut,
                          FluxOption flux, double u, double v);
// Readout of the pixel (px, py) (y down). The view's inverse is prepared here.
PointReadout ReadPoint(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut,
                       View2D& view, FluxOption flux, int px, int py);

}  // namespace fento
