#pragma once
// PreprocModel: the pre-processor's model without any window. It owns the drawing document,
// the material list, the pre-processor's settings and what the geometry update derives from
// the drawing (drawn boxes, corner points, input mesh, counters, UpdateFailed), and keeps the
// Lock and up-to-date state. The application owns one beside its fento::State; tests make
// their own.
//
// Windows follow it through a PreprocModelListener. Every change that can leave a pointer to a
// drawn object stale (deletion, undo/redo, replacement or clearing of the drawing) is
// announced through OnDrawingObjectsInvalidated: a window that holds an object drops it then.
// The model is the document's one listener and passes its notices on.

#include <cstdint>
#include <vector>

#include "preproc/drawing/DrawingDocument.h"
#include "preproc/materials/MaterialList.h"
#include "preproc/model/PreprocGeometry.h"
#include "preproc/PreprocSettings.h"

namespace fento {

class PreprocModelListener {
public:
    virtual ~PreprocModelListener() = default;
    // Pointers to drawn objects may be stale; the selection may have changed.
    virtual void OnDrawingObjectsInvalidated() {}
    // What the undo item shows.
    virtual void OnBackup(BackupMode mode) { (void)mode; }
    // GeometryUpToDate changed: "<Update OK>" when true, "<CLICK TO UPDATE>" when false.
    virtual void OnGeometryUpToDateChanged(bool upToDate) { (void)upToDate; }
    // The Lock button went down or up.
    virtual void OnLockChanged(bool locked) { (void)locked; }
    // "Update text editor upon changes" was ticked or unticked by the model.
    virtual void OnUpdateOnChangesChanged(bool ticked) { (void)ticked; }
};

class PreprocModel : private DrawingListener {
public:
    PreprocModel();
    ~PreprocModel() override;
    PreprocModel(const PreprocModel&) = delete;
    PreprocModel& operator=(const PreprocModel&) = delete;

    DrawingDocument& Document() { return document_; }
    const DrawingDocument& Document() const { return document_; }
    MaterialList& Materials() { return materials_; }
    const MaterialList& Materials() const { return materials_; }
    PreprocSettings& Settings() { return settings_; }
    const PreprocSettings& Settings() const { return settings_; }
    PreprocGeometry& Geometry() { return geometry_; }
    const PreprocGeometry& Geometry() const { return geometry_; }

    void AddListener(PreprocModelListener* listener);
    void RemoveListener(PreprocModelListener* listener);

    // SetGeometryUpToDate: whether the problem tables hold the export of the present drawing.
    bool GeometryUpToDate() const { return *geometryUpToDate_ != 0; }
    void SetGeometryUpToDate(bool value);
    // Makes sharedFlag (the program's SharedFlags::GeometryUpToDate, which run control and the
    // warning window read) the one place this flag is kept: it takes the model's value now, and
    // every edit and update writes it from then on. nullptr takes the flag back into the model,
    // for a model that outlives the flag.
    void ShareGeometryUpToDate(std::uint8_t* sharedFlag);

    // The Lock button: while down, the drawing is not edited and updates ask first.
    bool Locked() const { return locked_; }
    void SetLocked(bool value);

    // Ticks or unticks "Update text editor upon changes" and tells the listeners.
    void SetUpdateOnChanges(bool value);

    // F of "metres = drawing units × F / 10000".
    float LengthFactor() const { return GetLengthFactor(settings_); }

private:
    void OnBackup(BackupMode mode) override;
    void OnContentReplaced() override;
    void OnObjectsDeleted() override;
    void Invalidated();

    DrawingDocument document_;
    MaterialList materials_;
    PreprocSettings settings_;
    PreprocGeometry geometry_;
    std::uint8_t ownGeometryUpToDate_ = 1;
    std::uint8_t* geometryUpToDate_ = &ownGeometryUpToDate_;
    bool locked_ = false;
    std::vector<PreprocModelListener*> listeners_;
};

}  // namespace fento
