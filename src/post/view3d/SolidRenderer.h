#pragma once
// The hidden-surface "solid" of the 3-D view: every cell face between a visited cell and a
// boundary (or the cut of the cut-out box) becomes one quadrilateral, coloured by material,
// temperature, heat flux or boundary-condition type, projected with the view, sorted by depth
// and painted back to front (larger transformed z is nearer and painted later).
//
// The face list is sized to the faces found, so no face of a large model is dropped.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/results/FaceEvaluation.h"
#include "core/State.h"
#include "platform/Diagnostics.h"
#include "post/view3d/Canvas3D.h"
#include "post/ColourScale.h"
#include "post/view3d/ViewTransform.h"

namespace fento {

// One emitted face: pixel corners A, B, C, D (y down), depths of B, A, C (transformed z),
// the sort key (largest depth of the four corners) and the fill colour 0x00BBGGRR.
struct TFacePolygon {
    std::array<std::int32_t, 4> X{}, Y{};
    float DepthB = 0, DepthA = 0, DepthC = 0, Key = 0;
    Colour Color = 0;
};

enum class FillMode { None, Material, Temperature, HeatFlux, BCType };

inline constexpr int MaxLegendBars = 21;

// The bands of the temperature/flux legend: bar m (1..NBars) is on or off.
struct BandFilter {
    bool AllBandsOn = true;
    int NBars = MaxLegendBars;
    std::array<bool, MaxLegendBars + 1> On{};  // 1..MaxLegendBars

    BandFilter() { On.fill(true); }
    // Whether a normalised value v lies within the band of a bar that is on: bar 1 covers
    // v ≤ h, bar n v ≥ 1 − h, bar m the values within h of (m − 1)/(n − 1), h = 0.5/(n − 1).
    bool Passes(double v) const;
};

struct SolidSettings {
    FillMode Mode = FillMode::None;
    FluxDisplay Flux = FluxDisplay::AllComponents;
    bool AbsFlows = true;       // "Abs(Q)": the flux colour by its magnitude
    bool SurfaceMesh = true;    // "Always surface mesh": faces outlined in black
    BandFilter Bands;
    std::array<Colour, 16> BCColours{};  // colour of each boundary-condition type (1..15)
};

// What a build asks of its window while it runs.
class SolidProgress {
public:
    virtual ~SolidProgress() = default;
    // Lets pending events run; true when the drawing is to end now (an abort flag is set or
    // the solid mode was switched off).
    virtual bool PendingEvents() { return false; }
    // Progress text for the window caption.
    virtual void Progress(const std::string& text) { (void)text; }
    // A face value could not be computed (the face is dropped).
    virtual void FaceValueFailed() {}
    // Between batches of the mesh drawing: lets pending events run; true when a new picture
    // was asked for meanwhile.
    virtual bool LetEventsRun() { return false; }
};

struct SolidResult {
    bool Completed = false;  // false when refused (busy) or ended by PendingEvents
    int PolygonCount = 0;
};

class SolidRenderer {
public:
    // Walks the cells of map (the display map, or the solver's CellKind in BC mode), emits
    // the faces, sorts them and paints them onto canvas. Refused while a build runs.
    SolidResult BuildSolid(State& state, platform::Diagnostics& diagnostics,
                           const CellArray<std::uint8_t>& map, ViewTransform& view,
                           ColourScale& scale, const SolidSettings& settings, Canvas3D& canvas,
                           SolidProgress& progress);

    bool Busy() const { return busy_; }
    void ClearBusy() { busy_ = false; }
    // The faces of the last build, in painting order once painted.
    const std::vector<TFacePolygon>& Polygons() const { return polygons_; }
    // The per-cell display boxes of the material mode are rebuilt at the next build.
    void ModelChanged() { displayBoxesValid_ = false; }

    // The cells walked: 1..N per axis, narrowed to the cut-out box when it is active (an axis
    // the box misses becomes the single index 0).
    struct CellRange {
        int Lo[3]{}, Hi[3]{};
    };
    static CellRange WalkRange(const State& state);

private:
    void BuildDisplayBoxes(const State& state);
    void BuildBCIndex(const State& state);
    int BCTypeOfFace(const State& state, int i, int j, int k, int ni, int nj, int nk) const;
    bool AddFace(State& state, platform::Diagnostics& diagnostics, ViewTransform& view,
                 ColourScale& scale, const SolidSettings& settings, SolidProgress& progress,
                 int i, int j, int k, const float (&x)[3], const float (&y)[3],
                 const float (&z)[3], int ni, int nj, int nk);
    bool DrawPolygons(const SolidSettings& settings, Canvas3D& canvas, SolidProgress& progress);

    bool busy_ = false;
    std::vector<TFacePolygon> polygons_;
    // Material mode: the last box of colour index ≠ 0 whose shape holds each cell (0 none).
    CellArray<std::uint16_t> displayBoxes_;
    bool displayBoxesValid_ = false;
    // BC mode, built once per drawing: the surfaces on each plane (axis, position), and the
    // surfaces of the face-list entries of each internal-corner cell per list.
    std::unordered_map<std::int64_t, std::vector<int>> planeSurfaces_;
    std::array<std::unordered_map<std::size_t, std::vector<int>>, 6> cornerEntries_;
};

}  // namespace fento
