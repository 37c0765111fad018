#pragma once
// The drawing of the pre-processor: its content (layers, objects, counters), the ordered
// selection, and a one-step undo/redo that keeps a deep copy of the content. Windows follow it
// through a DrawingListener.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "preproc/drawing/DrawingContent.h"

namespace fento {

// What the undo item of the menu shows, as the document announces it.
enum class BackupMode {
    Disabled = 0,       // nothing to undo
    UndoMovement = 1,   // "Undo movement"
    UndoRedoOff = 2,    // "Undo/Redo", disabled
    Undo = 3,           // "Undo"
    Redo = 4,           // "Redo"
};

// The kind of change an undo step is recorded for.
enum class UndoKind { Movement, Create, Delete, Paste, Other };

class DrawingListener {
public:
    virtual ~DrawingListener() = default;
    virtual void OnBackup(BackupMode mode) { (void)mode; }
    // The content was replaced as a whole (load, undo, clear); object pointers are stale.
    virtual void OnContentReplaced() {}
    // Objects were deleted; pointers to any object may be stale.
    virtual void OnObjectsDeleted() {}
};

class DrawingDocument {
public:
    DrawingDocument();

    const DrawingContent& Content() const { return content_; }
    DrawingContent& Content() { return content_; }
    void SetListener(DrawingListener* listener) { listener_ = listener; }

    // A new object of the generator's class, numbered from its counter group; not yet drawn.
    // Throws std::invalid_argument for an unknown creator ID.
    std::unique_ptr<TcdObject> MakeObject(std::int16_t creatorId);
    // Appends object to the front of layer (1-based; 0: the generator's layer) and returns it.
    TcdObject& Add(std::unique_ptr<TcdObject> object, int layer = 0);
    template <class T>
    T& AddNew(std::int16_t creatorId, int layer = 0) {
        return dynamic_cast<T&>(Add(MakeObject(creatorId), layer));
    }

    // The selection in the order the objects were selected; the selected flag follows it.
    const std::vector<TcdObject*>& Selection() const { return selection_; }
    bool IsSelected(const TcdObject& object) const;
    void Select(TcdObject& object);
    void Unselect(TcdObject& object);
    void ClearSelection();
    void SelectAll();

    // Deletes the selected objects, the objects attached to them, and end points that only
    // deleted objects followed: one undo step, or none without recordUndo (a deletion the
    // program makes by itself keeps the person's undo step).
    void DeleteSelected(bool recordUndo = true);
    // Moves object to the end (front) or start (back) of its layer's drawing order.
    void BringToFront(TcdObject& object);
    void SendToBack(TcdObject& object);

    // Frees every object and clears the counters; the layers stay; undo is disabled.
    void Clear();
    // Takes the content of a read drawing in place of the present one.
    void Replace(DrawingContent content);

    // Keeps a copy of the present content as the undo step.
    void RecordUndo(UndoKind kind);
    // Swaps the present content with the undo copy: the first call undoes, the next redoes.
    // False when there is no step.
    bool UndoRedo();
    bool CanUndoRedo() const { return undoCopy_.has_value(); }
    // The content that the next undo/redo brings back, or nullptr. Changes that are not edits
    // (the view switch and the centring of the coordinates) are applied to it as well, so that
    // an undo after them does not bring back coordinates of another view or origin.
    DrawingContent* UndoCopy() { return undoCopy_ ? &*undoCopy_ : nullptr; }

private:
    void Announce(BackupMode mode);
    void DropSelection();

    DrawingContent content_;
    std::vector<TcdObject*> selection_;
    std::optional<DrawingContent> undoCopy_;
    UndoKind undoKind_ = UndoKind::Other;
    bool redoNext_ = false;
    DrawingListener* listener_ = nullptr;
};

}  // namespace fento
