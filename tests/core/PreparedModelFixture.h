#pragma once
// A small prepared model for result-evaluation tests, laid out as the grid preparation leaves
// it: one box of material filling cells 1..N on each axis (one cell per input-mesh segment),
// surface cells of kind 2, a ghost layer at index 0 and N+1 of adiabatic heat-flow ghosts
// (kind 4, q = 0), and face conductances A/R with R = dx/(2λ) on each material half.

#include <vector>

#include "core/model/GridAccess.h"
#include "core/State.h"

namespace fento::testing {

class PreparedModel {
public:
    // Widths (m) of the cells along x, y and z; conductivity λ (W/(m·K)).
    PreparedModel(State& state, std::vector<float> dx, std::vector<float> dy,
                  std::vector<float> dz, float lambda);

    // The ghost next to surface cell `cell` along axis, on its low (side −1) or high (+1)
    // side, becomes a temperature boundary (kind 3) of t °C behind surface resistance r.
    CellIndex TemperatureGhost(const CellIndex& cell, int axis, int side, double t, float r = 0);
    // ... a heat-flow boundary (kind 4) of q W/m² into the body.
    CellIndex FluxGhost(const CellIndex& cell, int axis, int side, double q);

    // Adds a boundary-condition surface on the plane at input-mesh line `line` normal to axis,
    // over the in-plane cells first..last of each in-plane axis (all when 0); returns its number.
    int AddPlane(int axis, int line, int bcType, int first1 = 0, int last1 = 0, int first2 = 0,
                 int last2 = 0);
    // Adds a set of the given surfaces; returns its number.
    int AddSet(const std::vector<int>& surfaces);

    // Sets every material cell to f(x, y, z) at its centre.
    template <class F>
    void SetField(F f) {
        NumericalGrid& g = state_.Grid;
        for (int i = 1; i <= g.Nx; ++i)
            for (int j = 1; j <= g.Ny; ++j)
                for (int k = 1; k <= g.Nz; ++k)
                    g.CellTemp(i, j, k) = f(g.CellXC[i], g.CellYC[j], g.CellZC[k]);
    }

    // Conductance of the face between cell and its neighbour at + side along axis, recomputed
    // from the widths, conductivities and an extra resistance r (m²·K/W).
    void SetFaceConductance(const CellIndex& low, int axis, float r);

private:
    State& state_;
    float lambda_;
    CellIndex Ghost(const CellIndex& cell, int axis, int side) const;
};

}  // namespace fento::testing
