/*
 * Registers the two boundary-condition windows with the window registry; each is built on demand
 * from the main window and then wired up. Both get a geometry updater of the same kind: it hands
 * the work to the pre-processor window's editor when that window exists, and otherwise runs
 * AutoUpdateGeometry itself, writes the text into the main window and repaints the drawing. The
 * types window also gets whatever box editor the registry returns at that moment and follows the
 * main window's lock. It also backs the main window's PreprocessorLink, which reports on the
 * drawing and commits the table before a run.
 */
#include "preproc/model/gui/BCWindows.h"

#include <QTableWidget>

#include "preproc/model/BCTypeTable.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/model/gui/BCBoxWindow.h"
#include "preproc/model/gui/BCTypesWindow.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/drawing/gui/DrawingArea.h"
#include "shell/gui/PreprocessorLink.h"
#include "shell/gui/MainWindow.h"
#include "shell/gui/WindowRegistry.h"

namespace fento::gui {

namespace {

// The main window's view of the pre-processor.
class BCPreprocessorLink : public QObject, public PreprocessorLink {
public:
    BCPreprocessorLink(PreprocModel& model, BCTypesWindow* form, QObject* parent)
        : QObject(parent), model_(model), form_(form) {}
    bool DrawingEmpty() const override { return !model_.Document().Content().HasObjects(); }
    int HighestBCTypeUsed() const override { return fento::HighestBCTypeUsed(model_.Document().Content()); }
    // A hidden types window counts as committed, so only a visible window can refuse a run.
    bool CommitBCTable() override { return !form_->isVisible() || form_->CommitBCTable(); }
    void SetWriteTextDuringDrag(bool on) override { model_.Settings().WriteTextDuringDrag = on; }
    bool UpdateOnChanges() const override { return model_.Settings().UpdateOnChanges; }
    void SetUpdateOnChanges(bool on) override { model_.SetUpdateOnChanges(on); }
    std::string WhyNoInputData() const override {
        const PreprocGeometry& geometry = model_.Geometry();
        // The failure reason is used only when the update failed and gave a text; an empty result
        // means no explanation is offered.
        if (geometry.UpdateFailed && !geometry.UpdateFailure.empty())
            return "the drawing could not be updated, as " + geometry.UpdateFailure;
        if (!model_.Settings().UpdateOnChanges)
            return "the drawing was not made into input data, as \"Update text editor upon changes\" "
                   "is off in the project";
        return {};
    }

private:
    PreprocModel& model_;
    BCTypesWindow* form_;
};

void RepaintDrawing(WindowRegistry& registry) {
    // Without a pre-processor window the repaint does nothing.
    if (auto* preproc = registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"))) preproc->cdDrawbox1->Redraw();
}

// The update after an edit: the model, the input-data text in the main window, the drawing.
std::function<void()> GeometryUpdater(WindowRegistry& registry, PreprocModel& model, State& state,
                                      platform::Diagnostics& diagnostics, QWidget* main) {
    auto* mainForm = qobject_cast<MainWindow*>(main);
    // Captures registry, model, state and diagnostics by reference, so they must outlive every
    // window holding this function; mainForm is null when main is not a MainWindow, and then no
    // text is written.
    return [&registry, &model, &state, &diagnostics, mainForm] {
        // With the pre-processor open, its editor runs the update: caption, Lock and the text.
        if (auto* preproc = registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"))) {
            // When the editor exists, the model is updated only through the editor, never also by
            // the direct path below.
            preproc->Editor().AutoUpdate();
            return;
        }
        const GeometryUpdateResult result = AutoUpdateGeometry(model, state, diagnostics);
        if (result.TextWritten && mainForm) mainForm->WriteInputText(result.Text);
        RepaintDrawing(registry);
    };
}

}  // namespace

void RegisterBCWindows(WindowRegistry& registry, PreprocModel& model, State& state,
                       platform::Diagnostics& diagnostics) {
    registry.Register(OrderBCEditor, QStringLiteral("BCEditor"), [&](QWidget* main) {
        auto* editor = new BCBoxWindow(state, model, main);
        editor->SetGeometryUpdater(GeometryUpdater(registry, model, state, diagnostics, main));
        if (auto* mainForm = qobject_cast<MainWindow*>(main))
            QObject::connect(mainForm, &MainWindow::UserInterfaceLocked, editor, &BCBoxWindow::UpdateSimulationLock);
        return editor;
    });
    registry.Register(OrderBCform, QStringLiteral("BCform"), [&](QWidget* main) {
        auto* form = new BCTypesWindow(state, model, diagnostics, registry, main);
        form->SetGeometryUpdater(GeometryUpdater(registry, model, state, diagnostics, main));
        form->SetDrawingRepaint([&registry] { RepaintDrawing(registry); });
        // The lookup happens once, at creation: if the box editor has not been created yet, the
        // form keeps a null editor.
        form->SetBoxEditor(registry.Get<BCBoxWindow>(QStringLiteral("BCEditor")));
        // The row made active is the type of new boundary-condition boxes.
        QObject::connect(form->OvcTable1, &QTableWidget::currentCellChanged, form, [&registry](int row) {
            // Table rows count from 0 while ActiveBCRow counts from 1, so row 0 becomes type 1;
            // row -1 (no current cell) is ignored.
            if (auto* preproc = registry.Get<PreprocessorWindow>(QStringLiteral("PreprocForm")); preproc && row >= 0)
                preproc->Editor().ActiveBCRow = row + 1;
        });
        if (auto* mainForm = qobject_cast<MainWindow*>(main)) {
            QObject::connect(mainForm, &MainWindow::UserInterfaceLocked, form, &BCTypesWindow::UpdateSimulationLock);
            // The link is parented to the main window, so it is owned there rather than by the
            // form.
            mainForm->SetPreprocessorLink(new BCPreprocessorLink(model, form, mainForm));
        }
        return form;
    });
}

}  // namespace fento::gui
