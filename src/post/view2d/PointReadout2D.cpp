/*
 * Turns a pixel or a cut point into the texts of the point readout: user coordinates, temperature,
 * heat flux and cell indices. ReadPoint maps a pixel through the view's inverse transform and
 * hands the result to ReadCutPoint. ReadCutPoint fills every label with its bare form first, so a
 * point with no cut or no result still shows its coordinates.
 */
#include "post/view2d/PointReadout2D.h"

#include <cmath>

#include "core/Helpers.h"
#include "core/results/PointEvaluation.h"

namespace fento {

std::string NumberText2D(double x) {
    std::string text = FormatValue(x, true);
    // Only the first comma becomes a dot.
    if (const auto comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    return text;
}

PointReadout ReadPoint(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut,
                       View2D& view, FluxOption flux, int px, int py) {
    double u = 0, v = 0;
    // The inverse must be prepared before InversePoint2D is used.
    view.PrepareInverse();
    view.InversePoint2D(px, py, u, v);
    return ReadCutPoint(state, diagnostics, cut, flux, u, v);
}

PointReadout ReadCutPoint(State& state, platform::Diagnostics& diagnostics, const Cut2D& cut,
                          FluxOption flux, double u, double v) {
    PointReadout r;
    const std::string h = AxisLetter(cut.Axes.H), vert = AxisLetter(cut.Axes.V);
    r.X = cut.UserH(state, static_cast<float>(u));
    r.Y = cut.UserV(state, static_cast<float>(v));
    r.LabelX = " " + h + "=" + NumberText2D(r.X) + " m";
    r.LabelY = " " + vert + "=" + NumberText2D(r.Y) + " m";
    r.LabelT = "T=";
    r.LabelQ = "Abs q=";
    r.LabelQx = "qx=";
    r.LabelQy = "qy=";
    r.LabelQz = "qz=";
    // Without a cut or with a non-finite point, only the coordinate labels carry numbers.
    if (cut.Refcell < 0 || !std::isfinite(u) || !std::isfinite(v)) return r;

    float x = 0, y = 0, z = 0;
    cut.UserPoint(state, static_cast<float>(u), static_cast<float>(v), x, y, z);
    TempAndFluxAtPoint(state, diagnostics, r.Found, r.T, r.Qx, r.Qy, r.Qz, x, y, z);
    if (!r.Found) return r;
    r.CellH = r.CellV = 1;
    cut.FindCutCell(static_cast<float>(u), static_cast<float>(v), r.CellH, r.CellV);
    r.LabelT = "T=" + NumberText2D(r.T) + " \u00B0C";
    // Slot 0 is unused, so the axis numbers 1..3 index the flux components directly, and
    // q[cut.Axes.P] picks the flux across the cut.
    const double q[4] = {0, r.Qx, r.Qy, r.Qz};
    switch (flux) {
        case FluxOption::All:
            r.LabelQ = "Abs q(3D)=" + NumberText2D(FluxMagnitude(flux, cut.Axes, r.Qx, r.Qy, r.Qz));
            break;
        case FluxOption::Perpendicular:
            r.LabelQ = std::string("Abs q") + AxisLetter(cut.Axes.P) + "=" + NumberText2D(std::fabs(q[cut.Axes.P]));
            break;
        case FluxOption::Plane:
            r.LabelQ = "Abs q(2D)=" + NumberText2D(FluxMagnitude(flux, cut.Axes, r.Qx, r.Qy, r.Qz));
            break;
    }
    r.LabelQx = "qx=" + NumberText2D(r.Qx);
    r.LabelQy = "qy=" + NumberText2D(r.Qy);
    r.LabelQz = "qz=" + NumberText2D(r.Qz);
    // Indexed by axis number like q: "i", "j" and "k" for axes 1..3.
    const char* const index[4] = {"", "i", "j", "k"};
    r.LabelI = std::string(index[cut.Axes.H]) + "=" + std::to_string(r.CellH) + " " +
               index[cut.Axes.V] + "=" + std::to_string(r.CellV);
    // The perpendicular cell index is shown as Refcell less CutCellOffsetP.
    r.LabelI3d = "(" + std::string(AxisLetter(cut.Axes.P)) + "=" + NumberText2D(cut.Refval) + " m  " +
                 index[cut.Axes.P] + "=" + std::to_string(cut.Refcell - cut.CutCellOffsetP) + ")";
    return r;
}

}  // namespace fento
