// Geometry update and model export of a drawing with 500 material boxes (a few of them empty
// boxes and heat sources) and 20 boundary-condition boxes on 60 coordinates per axis: once as
// after an edit (the input-data text written) and once as while a box is dragged (the tables
// filled directly). Prints the best and the median of 200 runs of each, in milliseconds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/drawing/Generators.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/drawing/ProgramObjects.h"

namespace {

using namespace fento;

void Draw(PreprocModel& model) {
    static const char* const Materials[] = {"Brick", "Concrete", "Wood", "Steel", "Glass"};
    for (const char* name : Materials) model.Materials().Add(MakeMaterialRecord(name, "1.2", "1.2", "1.8", 0x8080));
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 58);
    const auto extent = [&](std::int32_t& a, std::int32_t& b) {
        const int first = coordinate(random);
        a = first * 100;
        b = (first + 1 + coordinate(random) % 4) * 100;
    };
    for (int n = 0; n < 500; ++n) {
        auto& box = model.Document().AddNew<TPipeObj>(Creator::cdLines1);
        extent(box.X, box.EndX);
        extent(box.Y, box.EndY);
        extent(box.Z1, box.Z2);
        const char* name = n % 50 == 7 ? "EMPTY BOX (FENTO)" : n % 50 == 9 ? "HEAT SOURCE (FENTO)" : Materials[n % 5];
        box.Name.SetText(name);
        box.MaterialIndex = model.Materials().IndexOfText(name);
        box.HeatSource = 2;
    }
    for (int n = 0; n < 20; ++n) {
        auto& box = model.Document().AddNew<TBCObj>(Creator::cdLinesBC);
        extent(box.X, box.EndX);
        extent(box.Y, box.EndY);
        extent(box.Z1, box.Z2);
        box.BCType = 1 + n % 3;
        box.Sides = {1, 1, 1, 1, 1, 1};
    }
}

void Time(const char* what, PreprocModel& model, State& state, bool writeText) {
    platform::Diagnostics silent;
    std::vector<double> times;
    for (int run = 0; run < 200; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const GeometryUpdateResult result = UpdateGeometry(model, state, silent, writeText);
        const auto end = std::chrono::steady_clock::now();
        if (!result.Exported) {
            std::printf("%s: the update failed\n", what);
            return;
        }
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("%-40s best %.3f ms, median %.3f ms\n", what, times.front(), times[times.size() / 2]);
}

}  // namespace

int main() {
    State state;
    PreprocModel model;
    Draw(model);
    Time("update + export, text written", model, state, true);
    Time("update + export while dragging", model, state, false);
    return 0;
}
