/*
 * Checks the drawing document's bookkeeping: per-group object numbering and layer placement, an
 * ordered selection that also sets each object's selected flag, a delete that also removes
 * dependent objects with undo and redo, drawing order within a layer, and what Clear keeps. The
 * helpers walk the content through ForEachObject, and a listener logs the backup modes the
 * document reports, in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../SampleDrawing.h"
#include "preproc/drawing/DrawingDocument.h"

using namespace fento;
using namespace fento::testing;

namespace {

// Records each backup mode in the order the document reports it, so the undo test can compare the
// whole sequence.
struct BackupLog : DrawingListener {
    std::vector<BackupMode> Modes;
    void OnBackup(BackupMode mode) override { Modes.push_back(mode); }
};

// Returns the first object in ForEachObject order whose dynamic type is T, or null if there is
// none. The !found guard keeps that first match and ignores later ones, because the lambda sees
// every object.
template <class T>
T* FirstOf(DrawingDocument& document) {
    T* found = nullptr;
    document.Content().ForEachObject([&](TcdObject& object) {
        if (!found) found = dynamic_cast<T*>(&object);
    });
    return found;
}

int ObjectCount(const DrawingDocument& document) {
    int count = 0;
    document.Content().ForEachObject([&](TcdObject&) { ++count; });
    return count;
}

}  // namespace

TEST(DrawingDocument, NewObjectsAreNumberedPerCounterGroupAndDrawnOnTheirLayer) {
    DrawingDocument document;
    // Only counter group 0 is seeded. The pipe and the expansion point share that group and get 41
    // and 42, and the label's group 1 has no entry, so it is appended and its count ends at 1.
    document.Content().Counters = {40};
    const auto& box = document.AddNew<TPipeObj>(Creator::cdLines1);
    const auto& label = document.AddNew<TLabelObj>(Creator::Matlabels);
    const auto& point = document.AddNew<TexpObj>(Creator::expLabel);
    EXPECT_EQ(box.Number, 41);
    EXPECT_EQ(label.Number, 1);  // counter group 1 starts from zero
    EXPECT_EQ(point.Number, 42);
    EXPECT_EQ(document.Content().Counters, (std::vector<std::uint16_t>{42, 1}));
    EXPECT_EQ(document.Content().LayerOf(point), 5);
}

TEST(DrawingDocument, SelectionKeepsItsOrderAndTheSelectedFlag) {
    DrawingDocument document;
    auto& a = document.AddNew<TPipeObj>(Creator::cdLines1);
    auto& b = document.AddNew<TPipeObj>(Creator::cdLines1);
    document.Select(b);
    document.Select(a);
    // Selecting b a second time is a duplicate: b keeps its first place and nothing is added.
    document.Select(b);
    EXPECT_EQ(document.Selection(), (std::vector<TcdObject*>{&b, &a}));
    EXPECT_NE(a.Flags & FlagSelected, 0);
    document.Unselect(b);
    EXPECT_EQ(b.Flags & FlagSelected, 0);
    EXPECT_EQ(document.Selection(), (std::vector<TcdObject*>{&a}));
}

TEST(DrawingDocument, DeletingAnEndCircleTakesItsLineAndLabelAndUndoBringsThemBack) {
    DrawingDocument document;
    BackupLog log;
    document.SetListener(&log);
    FillSampleDrawing(document);
    const int before = ObjectCount(document);
    document.Select(*document.Content().Layers[7].Objects.front());  // the first end circle
    // The whole sample drawing is the input, so the count is taken relative to the starting total
    // rather than as an absolute number.
    document.DeleteSelected();
    // The circle, the line attached to it, the line's label and the now unused other circle.
    EXPECT_EQ(ObjectCount(document), before - 4);
    EXPECT_EQ(FirstOf<TTempLineObj>(document), nullptr);
    EXPECT_TRUE(document.Content().Layers[7].Objects.empty());

    // UndoRedo returns true when there was a step to apply. The log expects three backups: one
    // before the delete, one when undoing it and one when redoing it.
    ASSERT_TRUE(document.UndoRedo());
    EXPECT_EQ(ObjectCount(document), before);
    ASSERT_NE(FirstOf<TPicObj>(document), nullptr);  // the copy keeps pictures
    EXPECT_EQ(FirstOf<TPicObj>(document)->GetPicture().Bytes, "BM-bytes");
    // Restored content comes back with nothing selected, even though the circle was selected
    // before the delete.
    EXPECT_TRUE(document.Selection().empty());
    ASSERT_TRUE(document.UndoRedo());  // redo
    EXPECT_EQ(ObjectCount(document), before - 4);
    EXPECT_EQ(log.Modes, (std::vector<BackupMode>{BackupMode::Undo, BackupMode::Redo, BackupMode::Undo}));
}

TEST(DrawingDocument, DrawingOrderFrontIsTheEndOfTheLayer) {
    DrawingDocument document;
    auto& a = document.AddNew<TPipeObj>(Creator::cdLines1);
    auto& b = document.AddNew<TPipeObj>(Creator::cdLines1);
    auto& c = document.AddNew<TPipeObj>(Creator::cdLines1);
    const auto order = [&] {
        std::vector<TcdObject*> objects;
        for (const auto& object : document.Content().Layers[1].Objects) objects.push_back(object.get());
        return objects;
    };
    // Layer 1 holds the boxes in insertion order (a, b, c). BringToFront moves a to the end of the
    // vector and SendToBack moves c to the start.
    document.BringToFront(a);
    EXPECT_EQ(order(), (std::vector<TcdObject*>{&b, &c, &a}));
    document.SendToBack(c);
    EXPECT_EQ(order(), (std::vector<TcdObject*>{&c, &b, &a}));
}

TEST(DrawingDocument, ClearKeepsTheLayersAndEmptiesTheRest) {
    DrawingDocument document;
    FillSampleDrawing(document);
    // An undo step is recorded first, so the final check shows that Clear also drops the undo
    // history, not only the objects and counters.
    document.RecordUndo(UndoKind::Movement);
    document.Clear();
    EXPECT_EQ(document.Content().Layers.size(), 8u);
    EXPECT_FALSE(document.Content().HasObjects());
    EXPECT_TRUE(document.Content().Counters.empty());
    EXPECT_FALSE(document.UndoRedo());
}
