/*
 * Implements the window-free pre-processor model. The constructor registers the model as its
 * document's listener and the destructor unregisters it, so document notices reach
 * PreprocModelListener objects only through the model. The GeometryUpToDate flag is read and
 * written through a pointer to either the model's own byte or a shared byte.
 */
#include "preproc/PreprocModel.h"

#include <algorithm>

namespace fento {

float GetLengthFactor(const PreprocSettings& settings) {
    switch (settings.DrawingUnit) {
        // With a scale factor of 10 and inches, F is 254, so one drawing unit is 254 / 10000 m =
        // 0.0254 m; metric units return the scale factor unchanged.
        case LengthUnit::Inch: return settings.DrawingScaleFactor * 25.4f;
        case LengthUnit::Foot: return settings.DrawingScaleFactor * 304.8f;
        case LengthUnit::Yard: return settings.DrawingScaleFactor * 914.4f;
        default: return settings.DrawingScaleFactor;
    }
}

PreprocModel::PreprocModel() {
    document_.SetListener(this);
    AddReservedEntries(materials_);
}

PreprocModel::~PreprocModel() { document_.SetListener(nullptr); }

void PreprocModel::AddListener(PreprocModelListener* listener) {
    // Null and repeated registrations are ignored, so each listener is told once per notice.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void PreprocModel::RemoveListener(PreprocModelListener* listener) {
    std::erase(listeners_, listener);
}

void PreprocModel::SetGeometryUpToDate(bool value) {
    *geometryUpToDate_ = value ? 1 : 0;
    // Listeners are told even when the value did not change, unlike SetLocked.
    for (PreprocModelListener* listener : listeners_) listener->OnGeometryUpToDateChanged(value);
}

void PreprocModel::ShareGeometryUpToDate(std::uint8_t* sharedFlag) {
    // The current value is read before the pointer moves, so it carries over into the new storage,
    // including back into the model's own byte on nullptr.
    const std::uint8_t value = *geometryUpToDate_;
    geometryUpToDate_ = sharedFlag ? sharedFlag : &ownGeometryUpToDate_;
    *geometryUpToDate_ = value;
}

void PreprocModel::SetLocked(bool value) {
    // Setting the same value again sends no notice.
    if (locked_ == value) return;
    locked_ = value;
    for (PreprocModelListener* listener : listeners_) listener->OnLockChanged(value);
}

void PreprocModel::SetUpdateOnChanges(bool value) {
    settings_.UpdateOnChanges = value;
    for (PreprocModelListener* listener : listeners_) listener->OnUpdateOnChangesChanged(value);
}

void PreprocModel::OnBackup(BackupMode mode) {
    for (PreprocModelListener* listener : listeners_) listener->OnBackup(mode);
}

// Replacing the content and deleting objects can both leave pointers to drawn objects stale.
void PreprocModel::OnContentReplaced() { Invalidated(); }

void PreprocModel::OnObjectsDeleted() { Invalidated(); }

void PreprocModel::Invalidated() {
    // A copy: a listener may remove itself while it is told.
    const std::vector<PreprocModelListener*> listeners = listeners_;
    for (PreprocModelListener* listener : listeners) listener->OnDrawingObjectsInvalidated();
}

}  // namespace fento
