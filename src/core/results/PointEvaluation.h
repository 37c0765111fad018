#pragma once
// Temperature and heat-flux density at any point of the body: the temperature from the values at
// the nodes of the cell's octants, the flux densities from the heat flows through its six
// faces. Flows W (positive in the + direction of their axis), flux densities W/m²,
// temperatures °C, coordinates m.

#include <cstddef>
#include <vector>

#include "core/model/Grid.h"
#include "core/State.h"
#include "platform/Diagnostics.h"

namespace fento {

// Flow (W, + direction of the axis) through the face between a material cell (i, j, k) and an
// internal-corner cell on its low side (lowSide true: the corner's entries are in the Max list)
// or its high side (the Min list). area m², conductance W/K. Kind 0 gives ±area·q; kinds 1 and 3
// give ±conductance·(T − T of the cell). No entry gives 0.
float FaceListFlow(const State& state, const FaceList& list, int count, bool lowSide, float area,
                   float conductance, int cornerI, int cornerJ, int cornerK, int i, int j, int k);

// Flows through the low and the high face of cell (i, j, k) along axis (1 x, 2 y, 3 z), both
// counted in the + direction. found is cleared (and nothing else done) for a cell that is not
// material. A face towards a cell of a kind that carries no flow keeps −999999.
void CellFaceFlows(const State& state, int i, int j, int k, int axis, float& qLow, float& qHigh,
                   bool& found);

// Temperature at grid coordinates (x, y, z) (m from the low face of cell 1). A cell index of −1
// is looked up from its coordinate. found is false outside the grid, in a cell that is not
// material, and where the conductivity or a width is below 1e-20. The result is then 0 and
// "Outside area!" goes to the info log when logOutside is set (for points outside the grid);
// without conductivity or width it is 1.0 and "Get temp failed, report error #51" is handed to
// the message window's WriteMessage.
// The temperature is one field, continuous inside every material and across every face
// without a resistance plane: the trilinear blend of the values at the eight nodes of the
// point's octant of the cell (its centre, the centres of three faces, the middles of three
// edges and a corner). A face between two joined cells has the conductance-weighted mean of
// their temperatures, a face on a resistance plane the face temperature of its own side, a
// boundary face its face temperature (the held temperature without surface resistance; beside
// a heat flux the cell's temperature plus the flux's drop over the half cell); edges and
// corners the weighted means of the faces that meet there. Every value lies within those of
// its nodes, and a 1-D field is exact with every kind of end.
// When found, PointFluxX/Y/Z of the run state hold the flux densities at the point.
// With a cache, the node values of an octant evaluated before are taken from it (see
// PointFieldCache).
class PointFieldCache;
float TempAtPoint(State& state, platform::Diagnostics& diagnostics, bool logOutside, bool& found,
                  int i, int j, int k, float x, float y, float z, PointFieldCache* cache = nullptr);

// The node values of the cells' octants that TempAtPoint evaluated, kept for further points of
// the same field (the pixels of one picture): valid only while no temperature, boundary value
// or model changes; Clear() when one may have.
class PointFieldCache {
public:
    PointFieldCache();
    void Clear() { ++generation_; }

    // The eight node values of the octant on the sides (bit a: the + side of axis a + 1) of
    // cell (i, j, k), when kept.
    bool Find(int i, int j, int k, int sides, double nodes[8]) const;
    void Keep(int i, int j, int k, int sides, const double nodes[8]);

private:
    struct Entry {
        int I = 0, J = 0, K = 0, Sides = 0;
        unsigned Generation = 0;
        double Nodes[8] = {};
    };
    static std::size_t Slot(int i, int j, int k, int sides);
    std::vector<Entry> entries_;
    unsigned generation_ = 1;
};

// TempAtPoint at (x, y, z), then, when not found, at the 26 points shifted by the relative
// amounts ±sx, ±sy, ±sz (a coordinate of 0 stays): first those moved along one axis, then along
// two, then along three. On success x, y, z hold the point used.
float TempAtPointRetry(State& state, platform::Diagnostics& diagnostics, float& x, float& y,
                       float& z, float sx, float sy, float sz, bool& found);

// Temperature t and flux densities (qx, qy, qz) at user coordinates (m from the reference
// point). A point on a face between material and void, or slightly beyond the body (within a
// relative 1e-5), finds the material side. When not found, t and q are left as they were.
void TempAndFluxAtPoint(State& state, platform::Diagnostics& diagnostics, bool& found, float& t,
                        float& qx, float& qy, float& qz, float x, float y, float z);

}  // namespace fento
