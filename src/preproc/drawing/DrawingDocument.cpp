/*
 * Keeps the drawing content, the list of selected objects and a single undo step, and tells a
 * listener of each change. The selection holds raw pointers into the content, and each selected
 * object also carries FlagSelected. Objects are numbered by MakeObject from their generator's
 * counter group, then placed by Add at the end of a layer's list, which is the front of the
 * drawing order. DeleteSelected widens the selection before erasing anything. Every change that
 * swaps or empties the whole content clears the selection first, because its pointers would no
 * longer point into the content.
 */
#include "preproc/drawing/DrawingDocument.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "preproc/drawing/Generators.h"

namespace fento {

DrawingDocument::DrawingDocument() : content_(MakeProgramDrawing()) {}

std::unique_ptr<TcdObject> DrawingDocument::MakeObject(std::int16_t creatorId) {
    const Generator* generator = FindGenerator(creatorId);
    if (!generator) throw std::invalid_argument("no generator with this creator ID");
    std::unique_ptr<TcdObject> object = MakeObjectOfClass(generator->MakesClass);
    object->CreatorId = creatorId;
    // The counter advances only after the generator is found, so an unknown creator ID throws
    // without using up a number.
    object->Number = content_.NextNumber(generator->CounterGroup);
    return object;
}

TcdObject& DrawingDocument::Add(std::unique_ptr<TcdObject> object, int layer) {
    // Layer 0 stands for the generator's layer. An unknown creator leaves it at 0, which the next
    // line turns into 1, as it does any negative layer, e.g. -3 → 1.
    if (layer == 0)
        if (const Generator* generator = FindGenerator(object->CreatorId)) layer = generator->Layer;
    if (layer < 1) layer = 1;
    // Runs before indexing Layers[layer - 1], so that layer 5 can be used even when fewer layers
    // exist yet.
    AddLayersUpTo(content_, layer);
    auto& objects = content_.Layers[static_cast<std::size_t>(layer - 1)].Objects;
    objects.push_back(std::move(object));
    // The reference stays valid after later push_backs, since reallocation moves only the owning
    // unique_ptrs and not the objects.
    return *objects.back();
}

bool DrawingDocument::IsSelected(const TcdObject& object) const {
    // A linear search by pointer identity, not by object number.
    return std::find(selection_.begin(), selection_.end(), &object) != selection_.end();
}

void DrawingDocument::Select(TcdObject& object) {
    // The duplicate check keeps each object once, in the place where it was first selected.
    if (IsSelected(object)) return;
    selection_.push_back(&object);
    object.Flags |= FlagSelected;
}

void DrawingDocument::Unselect(TcdObject& object) {
    // Also clears the flag of an object that was not selected, so the flag and the list cannot
    // disagree afterwards.
    std::erase(selection_, &object);
    object.Flags &= static_cast<std::uint16_t>(~FlagSelected);
}

void DrawingDocument::ClearSelection() {
    // The flags can only be reached through the list, so they must be cleared before the list is
    // emptied.
    for (TcdObject* object : selection_) object->Flags &= static_cast<std::uint16_t>(~FlagSelected);
    selection_.clear();
}

void DrawingDocument::SelectAll() {
    // Clearing first makes the selection order the ForEachObject order.
    ClearSelection();
    content_.ForEachObject([&](TcdObject& object) { Select(object); });
}

namespace {

bool RefersToAny(TcdObject& object, const std::set<const TcdObject*>& doomed,
                 const DrawingContent& content) {
    std::vector<ObjectRef*> refs;
    object.CollectReferences(refs);
    return std::any_of(refs.begin(), refs.end(),
                       [&](ObjectRef* ref) { return doomed.count(content.Find(*ref)) > 0; });
}

// The selected objects, then every object attached to one of them, until nothing is added.
std::set<const TcdObject*> ObjectsToDelete(const std::vector<TcdObject*>& selection,
                                           const DrawingContent& content) {
    std::set<const TcdObject*> doomed(selection.begin(), selection.end());
    // Repeats full passes until a pass adds nothing. An object added during a pass already counts
    // for objects visited later in that pass, so a chain A←B←C can close in one pass when B is
    // visited before C.
    for (bool grown = true; grown;) {
        grown = false;
        content.ForEachObject([&](TcdObject& object) {
            if (!doomed.count(&object) && RefersToAny(object, doomed, content)) {
                doomed.insert(&object);
                grown = true;
            }
        });
    }
    return doomed;
}

// End points (plain points) that a deleted object followed and no remaining object follows.
void AddOrphanedPoints(std::set<const TcdObject*>& doomed, const DrawingContent& content) {
    // Splits every reference target by whether the object pointing at it is doomed.
    std::set<const TcdObject*> referencedByDoomed, referencedByKept;
    content.ForEachObject([&](TcdObject& object) {
        std::vector<ObjectRef*> refs;
        object.CollectReferences(refs);
        auto& into = doomed.count(&object) ? referencedByDoomed : referencedByKept;
        for (ObjectRef* ref : refs) into.insert(content.Find(*ref));
    });
    // A point is kept if any surviving object still refers to it. Targets that Find cannot resolve
    // are skipped by the null check.
    for (const TcdObject* point : referencedByDoomed)
        if (point && point->Class() == ObjectClass::Point && !referencedByKept.count(point))
            doomed.insert(point);
}

}  // namespace

void DrawingDocument::DeleteSelected(bool recordUndo) {
    // An empty selection records no undo step and notifies no one.
    if (selection_.empty()) return;
    // The undo copy is taken before anything is erased, so it still holds every doomed object.
    if (recordUndo) RecordUndo(UndoKind::Delete);
    std::set<const TcdObject*> doomed = ObjectsToDelete(selection_, content_);
    AddOrphanedPoints(doomed, content_);
    // Cleared before the erase, because the erase destroys objects that the list points to.
    selection_.clear();
    for (DrawingLayer& layer : content_.Layers)
        std::erase_if(layer.Objects, [&](const auto& object) { return doomed.count(object.get()); });
    if (listener_) listener_->OnObjectsDeleted();
}

void DrawingDocument::BringToFront(TcdObject& object) {
    for (DrawingLayer& layer : content_.Layers) {
        auto it = std::find_if(layer.Objects.begin(), layer.Objects.end(),
                               [&](const auto& candidate) { return candidate.get() == &object; });
        if (it != layer.Objects.end()) {
            // Moves only the found object to the end and keeps the order of the others, e.g.
            // [A,B,C,D] with B gives [A,C,D,B]. An object that is on no layer is left alone.
            std::rotate(it, it + 1, layer.Objects.end());
            return;
        }
    }
}

void DrawingDocument::SendToBack(TcdObject& object) {
    for (DrawingLayer& layer : content_.Layers) {
        auto it = std::find_if(layer.Objects.begin(), layer.Objects.end(),
                               [&](const auto& candidate) { return candidate.get() == &object; });
        if (it != layer.Objects.end()) {
            // Moves the object to the start, e.g. [A,B,C,D] with C gives [C,A,B,D].
            std::rotate(layer.Objects.begin(), it, it + 1);
            return;
        }
    }
}

void DrawingDocument::DropSelection() {
    // Clears the flag on every object, not only the listed ones, since swapped-in or read content
    // can carry stale selected flags.
    selection_.clear();
    content_.ForEachObject(
        [](TcdObject& object) { object.Flags &= static_cast<std::uint16_t>(~FlagSelected); });
}

void DrawingDocument::Clear() {
    selection_.clear();
    content_.ClearObjects();
    undoCopy_.reset();
    Announce(BackupMode::Disabled);
    if (listener_) listener_->OnContentReplaced();
}

void DrawingDocument::Replace(DrawingContent content) {
    selection_.clear();
    content_ = std::move(content);
    // The incoming content may have selected flags set, so they are cleared after it is moved in.
    DropSelection();
    undoCopy_.reset();
    Announce(BackupMode::Disabled);
    if (listener_) listener_->OnContentReplaced();
}

void DrawingDocument::RecordUndo(UndoKind kind) {
    // Overwrites any earlier step, so only the last recorded change can be undone.
    undoCopy_ = content_;
    undoKind_ = kind;
    // Resets the alternation so that the next UndoRedo undoes.
    redoNext_ = false;
    Announce(kind == UndoKind::Movement ? BackupMode::UndoMovement : BackupMode::Undo);
}

bool DrawingDocument::UndoRedo() {
    if (!undoCopy_) return false;
    // After the swap, undoCopy_ holds the state from before this call, so calls alternate: undo,
    // redo, undo and so on.
    std::swap(content_, *undoCopy_);
    DropSelection();
    redoNext_ = !redoNext_;
    // The announcement names what the next call will do: after an undo it will redo.
    if (redoNext_) Announce(BackupMode::Redo);
    else Announce(undoKind_ == UndoKind::Movement ? BackupMode::UndoMovement : BackupMode::Undo);
    if (listener_) listener_->OnContentReplaced();
    return true;
}

void DrawingDocument::Announce(BackupMode mode) {
    if (listener_) listener_->OnBackup(mode);
}

}  // namespace fento
