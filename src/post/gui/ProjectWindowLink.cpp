/*
 * Implements the host interfaces through which the main window's project commands reach the
 * pre-processor's model and the windows that keep project settings. LinkProjectFiles creates one
 * link, parented to the main window, and hands it to the main window's file commands. Load, save,
 * clear and update calls pass the shared state, model and diagnostics to the project-file
 * functions. Each call that changes the drawing ends in RedrawPreprocessor. Window settings start
 * from the base class's values; each of the record, notes, probe and steps windows is read or
 * written only when the registry finds it.
 */
#include "post/gui/ProjectWindowLink.h"

#include <QAction>
#include <QPlainTextEdit>

#include "core/gui/NumberField.h"
#include "core/gui/FunctionStepsWindow.h"
#include "post/records/Recorder.h"
#include "post/probes/gui/PointProbeWindow.h"
#include "post/records/gui/RecordWindow.h"
#include "preproc/model/GeometryUpdate.h"
#include "preproc/gui/PreprocessorWindow.h"
#include "preproc/materials/gui/MaterialEditorWindow.h"
#include "preproc/project/PreprocFileCommands.h"
#include "shell/problemfiles/gui/MainFileCommands.h"
#include "shell/gui/MainWindow.h"
#include "shell/messages/gui/ProjectNotesWindow.h"
#include "shell/gui/WindowRegistry.h"
#include "core/gui/WindowRoles.h"

namespace fento::gui {

// The main window becomes the QObject parent, so it deletes the link. All other members are
// references, so the registry, model, state and diagnostics must outlive the link.
ProjectWindowLink::ProjectWindowLink(MainWindow& main, WindowRegistry& registry,
                                     PreprocModel& model, State& state,
                                     platform::Diagnostics& diagnostics)
    : QObject(&main), main_(main), registry_(registry), model_(model), state_(state),
      diagnostics_(diagnostics) {}

// The returned pointer is owned by the main window through the QObject parent, so callers must not
// delete it.
ProjectWindowLink* LinkProjectFiles(MainWindow& main, PreprocModel& model) {
    auto* link = new ProjectWindowLink(main, main.registry(), model, main.state(), main.diagnostics());
    // From here on, the main window's file commands hold this link and reach the project files
    // through it.
    main.fileCommands().SetProjectFiles(link);
    return link;
}

// ---- ProjectFileHost ---------------------------------------------------------------------

bool ProjectWindowLink::LoadProject(const std::filesystem::path& path,
                                    const std::function<void(const std::filesystem::path& read)>& beforeReplace) {
    // Passing *this lets the loader call back into the windows through the host methods below
    // while it reads the file.
    const ProjectLoadResult result =
        LoadProjectFile(path, state_, model_, *this, diagnostics_, beforeReplace);
    // Any result other than Loaded returns false without a redraw, so the pre-processor keeps
    // showing what it showed before.
    if (result != ProjectLoadResult::Loaded) return false;
    // Only a load fits the drawing to the window, since a new project has new extents; clearing,
    // updates and reloads redraw without fitting, which keeps the user's zoom.
    RedrawPreprocessor(true);
    return true;
}

bool ProjectWindowLink::SaveProject(const std::filesystem::path& path) {
    return SaveProjectFile(path, state_, model_, *this, diagnostics_);
}

// The drawing counts as empty when its content has no objects at all, whatever else the model
// holds.
bool ProjectWindowLink::DrawingEmpty() const { return !model_.Document().Content().HasObjects(); }

void ProjectWindowLink::ClearDrawing() {
    fento::ClearDrawing(state_, model_);
    RedrawPreprocessor(false);
}

void ProjectWindowLink::ReleaseLock() { model_.SetLocked(false); }

void ProjectWindowLink::ShowPreprocessor() {
    // Raises the window registered as "PreprocForm".
    ShowInFront(registry_.Find(QStringLiteral("PreprocForm")));
}

void ProjectWindowLink::HideEditorPanel() {
    // The "Showeditor" action is unchecked so its check mark agrees with the hidden panel; each
    // step is skipped when its action or panel is not found.
    if (QAction* show = main_.Action(QStringLiteral("Showeditor"))) show->setChecked(false);
    if (QWidget* panel = main_.findChild<QWidget*>(QStringLiteral("EditorPanel"))) panel->hide();
}

void ProjectWindowLink::SetCaption(const std::string& caption) {
    main_.setWindowTitle(QString::fromStdString(caption));
}

bool ProjectWindowLink::UpdateOnChanges() const { return model_.Settings().UpdateOnChanges; }

void ProjectWindowLink::UpdatePreprocessor() {
    // The pre-processor is redrawn even when the update wrote no text; the text is handed over
    // only when TextWritten is set.
    const GeometryUpdateResult update = UpdateCommand(model_, state_, diagnostics_);
    RedrawPreprocessor(false);
    if (!update.TextWritten) return;
    // The new text gets a trailing newline. Editor1Change then runs the main window's own handling
    // of a changed editor.
    main_.fileCommands().SetEditorText(update.Text + "\n");
    main_.Editor1Change();
}

DrawingFileDialogs ProjectWindowLink::FileDialogs() {
    return DrawingLoadDialogs(state_, main_.fileCommands());
}

void ProjectWindowLink::MaterialFileNotLoaded(const std::string& reason) {
    // Outside batch mode a material file that did not load is ignored here.
    if (state_.Flags.BatchMode) main_.BatchRunFailed(reason);
}

void ProjectWindowLink::RedrawPreprocessor(bool fit) {
    // When no pre-processor window is registered under this name, nothing is redrawn and no fit
    // happens.
    auto* form = registry_.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"));
    if (!form) return;
    form->DrawingChanged();
    if (fit) form->Fitinwindow1Click();
}

// ---- ProjectSettingsHost -----------------------------------------------------------------

ProjectWindowSettings ProjectWindowLink::WindowSettings() const {
    // Starts from the base class's settings, so every field whose window is not found keeps the
    // value the base class gives.
    ProjectWindowSettings settings = ProjectSettingsHost::WindowSettings();
    if (auto* record = registry_.Get<RecordWindow>(QStringLiteral("RecordForm1")))
        settings.RecordingOn = record->RecordEnabled();
    if (auto* notes = registry_.Get<ProjectNotesWindow>(QStringLiteral("NotesForm")))
        settings.Notes = notes->NotesText().toStdString();
    // The probe's fields are numbered 1 to 3 and ProbePoint is indexed 0 to 2: axis 2 goes to
    // ProbePoint[1]. The values are narrowed to float.
    if (auto* probe = registry_.Get<PointProbeWindow>(QStringLiteral("AskTempForm")))
        for (int axis = 1; axis <= 3; ++axis)
            settings.ProbePoint[static_cast<std::size_t>(axis - 1)] =
                static_cast<float>(probe->Field(axis)->Value());
    return settings;
}

void ProjectWindowLink::ApplyWindowSettings(const ProjectWindowSettings& settings) {
    // The base class applies its part first; each window found then takes its own field, the
    // probe's three values going back by the same index shift.
    ProjectSettingsHost::ApplyWindowSettings(settings);
    if (auto* record = registry_.Get<RecordWindow>(QStringLiteral("RecordForm1")))
        record->SetRecordEnabled(settings.RecordingOn);
    if (auto* notes = registry_.Get<ProjectNotesWindow>(QStringLiteral("NotesForm")))
        notes->SetNotesText(QString::fromStdString(settings.Notes));
    if (auto* probe = registry_.Get<PointProbeWindow>(QStringLiteral("AskTempForm")))
        for (int axis = 1; axis <= 3; ++axis)
            probe->Field(axis)->SetValue(settings.ProbePoint[static_cast<std::size_t>(axis - 1)]);
}

// Without a steps window the path is ignored.
void ProjectWindowLink::LoadStepsFile(const std::filesystem::path& path) {
    if (auto* steps = registry_.Get<FunctionStepsWindow>(QStringLiteral("StepsForm")))
        steps->LoadSteps(path.string());
}

void ProjectWindowLink::RecordColumnsRead() {
    // Columns run from 1 to RecordColumnCount, so RecordColumns[0] is not read here. Flow-list
    // columns have their surface lists parsed even when there is no record window.
    for (int column = 1; column <= state_.Problem.RecordColumnCount; ++column)
        if (state_.Problem.RecordColumns[column].Kind == RecordKindFlowList)
            ParseColumnSurfaceList(state_.Problem, column);
    auto* record = registry_.Get<RecordWindow>(QStringLiteral("RecordForm1"));
    if (!record) return;
    // Count and chart column are set before the window is shown, so the graph is drawn with the
    // columns just read.
    record->SetColumnCount(state_.Problem.RecordColumnCount);
    record->SetChartColumn(state_.Problem.ChartColumn);
    // The record window is shown and its graph drawn only when its "Enabled" box is on.
    if (record->RecordEnabled()) {
        record->show();
        record->Graphics1Click();
    }
}

void ProjectWindowLink::MaterialsReloaded() {
    // The material editor names the file in force and lists its materials.
    if (auto* editor = registry_.Get<MaterialEditorWindow>(QStringLiteral("MatEditForm"))) editor->MaterialFileReplaced();
    // The pick list shows the new list, so that a click applies the material clicked.
    if (auto* preproc = registry_.Get<PreprocessorWindow>(QStringLiteral("PreprocForm"))) preproc->RefreshMaterialPickList();
    // The redraw comes last, after the editor and the pick list hold the new materials.
    RedrawPreprocessor(false);
}

void ProjectWindowLink::SettingsApplied() {
    // Settings are redrawn without fitting.
    RedrawPreprocessor(false);
    // The text follows drags only where it can be seen.
    if (model_.Settings().WriteTextDuringDrag && !main_.EditorPanelVisible()) main_.ShowEditorPanel();
}

}  // namespace fento::gui
