#pragma once
// PreprocessorWindow: the pre-processor window. It shows the drawing on its canvas (cdDrawbox1) with
// the zoom track bar and the scale label, switches between the (x,y) and (x,z) views, cycles
// the display unit, fits the drawing into the window, prints it, and holds the Lock button and
// the calculation lock. The drawing tools plug into the canvas as CanvasTool classes; the
// editing commands, the tool buttons, the material and length-input panels and "<Update>" work
// through a DrawingEditor.

#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/drawing/CanvasTool.h"
#include "preproc/drawing/DrawingEditor.h"
#include "preproc/drawing/DrawingViewport.h"
#include "preproc/PreprocModel.h"

class QAction;
class QButtonGroup;
class QDialog;
class QColor;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QPrinter;
class QPushButton;
class QSlider;
class QToolButton;
class QWidget;

namespace fento {
class ProblemFileHost;
class ProjectFileHost;
struct PreprocFileContext;
}

namespace fento::gui {

class DrawingArea;

// The caption colour of a button while it is enabled (an invalid colour: the usual one); the
// disabled look stays the style's.
void SetCaptionColour(QWidget& button, const QColor& colour);

class PreprocessorWindow : public QMainWindow, private PreprocModelListener, private DrawingEditorListener {
    Q_OBJECT
public:
    PreprocessorWindow(PreprocModel& model, State& state, platform::Diagnostics& diagnostics,
                 QWidget* parent = nullptr);
    // A window with a program state and diagnostics of its own (nobody is asked anything).
    explicit PreprocessorWindow(PreprocModel& model, QWidget* parent = nullptr);
    ~PreprocessorWindow() override;

    DrawingEditor& Editor() { return *editor_; }
    // Where a geometry update's result goes: the main window's editor takes a written text.
    void SetUpdateSink(std::function<void(const GeometryUpdateResult&)> sink) { updateSink_ = std::move(sink); }
    // The last geometry update that ran from this window.
    const GeometryUpdateResult& LastUpdate() const { return lastUpdate_; }

    // Keys of the drawing that belong to other windows (F2, F6 .. F11, Tab): the application
    // connects them; a key without a handler does nothing.
    void SetCommandKeyHandler(std::function<void(int key)> handler) { commandKey_ = std::move(handler); }
    // The numerical-mesh dialog that "Mesh" shows, and the project's saved flag it clears.
    void SetMeshDialog(class NumericalMeshDialog* dialog, std::uint8_t* projectSaved) {
        meshDialog_ = dialog;
        projectSaved_ = projectSaved;
    }
    // The scale-factor dialog that "Scale factor" shows.
    void SetScaleDialog(class ScaleFactorDialog* dialog) { scaleDialog_ = dialog; }

    // Commands.
    void Fitinwindow1Click();
    void Redraw1Click();
    void RectBtnxzClick();
    void unitbtnClick();
    void ChooseUnit(LengthUnit unit);
    void TrackBar1Change(int position);
    void ZoombuttonClick();
    void zoomundoClick();
    void LockClick();
    // "Print to current printer": the printer of "P&rint setup...", or a PDF file when the
    // machine has no printer.
    void Print1Click();
    // "Mesh": the geometry goes out of date and the numerical-mesh dialog is shown modally.
    void Numericalgrid1Click();
    // "Scale factor": the geometry goes out of date, the dialog is shown modally and the scale
    // label follows the new factor.
    void ScalefactorbtnClick();
    // Prints the drawing scaled to fit the page, without margins. With the printing window set,
    // it shows the progress meanwhile and its "Abort" stops the printout (a file printed to is
    // then removed); false when the printout was aborted.
    bool PrintDrawing(QPrinter& printer);
    // The printing window ("Printing", with "Abort").
    void SetPrintProgressWindow(class PrintProgressWindow* window) { printDlg_ = window; }

    // The calculation lock; running says whether a calculation runs now.
    void UpdateSimulationLock(bool running);

    // The model changed from outside the window (load, undo): show it again.
    void DrawingChanged();

    // Editing commands and tools.
    void export1Click();
    // The last geometry update stopped at a check; nothing of it was exported.
    bool LastUpdateFailed() const;
    void Undo2Click();
    void UndoButton1Click();
    void Delete1Click();
    void Copy1Click();
    void PasteSelection();
    void BringToFront2Click();
    void SendToBack2Click();
    void Markall1Click();
    void Unselect1Click();
    void Selectallofsame1Click();
    void ActivateTool(ToolKind tool);
    // "Import picture (bmp, emf, wmf, ico)": asks for the file, then a click places it.
    void ImportpictureWMFEMFBMPICO1Click();
    // Reads the picture of file for the picture tool; an empty name (a cancelled dialog), a
    // Windows metafile or a file that is not a picture returns to the select tool.
    bool ImportPicture(const QString& file);

    QAction* export1 = nullptr;
    QAction* Updateonchanges1 = nullptr;
    QAction* Undo2 = nullptr;
    QToolButton* SelBtn = nullptr;
    QToolButton* Selectfew = nullptr;
    QToolButton* RectBtn = nullptr;
    QToolButton* BCBtn = nullptr;
    QToolButton* refbtn = nullptr;
    QToolButton* ExpBtn = nullptr;
    QToolButton* CutOutBtn = nullptr;
    QToolButton* TempLineBtn = nullptr;
    QToolButton* UndoButton1 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QToolButton* SelectKind = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QWidget* Lpanel = nullptr;
    QLineEdit* _x1 = nullptr;
    QLineEdit* _x2 = nullptr;
    QLineEdit* _dx = nullptr;
    QLineEdit* _y1 = nullptr;
    QLineEdit* _y2 = nullptr;
    QLineEdit* _dy = nullptr;
    QRadioButton* x1adjust = nullptr;
    QRadioButton* x2adjust = nullptr;
    QLabel* y1lab = nullptr;
    QLabel* y2lab = nullptr;
    QLabel* dylab = nullptr;
    QLabel* MyLambX = nullptr;
    QLabel* MyCap = nullptr;
    QLabel* PanelCol = nullptr;
    // ---- Materials: the pick list, the material editor and the object inspector
    // (PreprocessorWindowMaterials.cpp).
    void SetMaterialWindows(class MaterialEditorWindow* editor, class MaterialPickListWindow* pickList,
                            class ObjectPropertiesWindow* inspector, State& state,
                            platform::Diagnostics& diagnostics);
    // The geometry update that follows a change of the selected boxes, and the temperature
    // reset that follows a new start temperature.
    void SetAutoUpdateGeometry(std::function<void()> update) { autoUpdateGeometry_ = std::move(update); }
    void SetResetTemperatures(std::function<void()> reset) { resetTemperatures_ = std::move(reset); }
    // The windows of other objects that a double-click opens (the boundary-condition box window).
    void SetObjectWindowOpener(std::function<void(TcdObject&)> opener) { objectWindowOpener_ = std::move(opener); }
    // The boundary-condition windows that follow a click on a boundary-condition box.
    void SetBCBoxClickHandler(std::function<void(TBCObj&)> handler) { bcBoxClickHandler_ = std::move(handler); }
    // The curve along a line, which a click (show false) or a double-click (show true) on the
    // temperature line numbered n hands that line to.
    void SetTempLineViewer(std::function<void(int n, bool show)> viewer) { tempLineViewer_ = std::move(viewer); }
    void RefreshMaterialPickList();
    // After any change of the material list: every box re-bound to its material by name, the
    // pick list refilled, the drawing and the inspector shown again.
    void MaterialListChanged();
    // Runs change (the material editor, a material file loaded) and then MaterialListChanged.
    // When a drawn box's material now reads otherwise (its values, its colour, its place in
    // the list, or whether it is there at all), the model exported before is out of date, as
    // after an edit of the drawing: "<CLICK TO UPDATE>", and the automatic update when it runs.
    void ChangeMaterialList(const std::function<void()>& change);
    void Editmaterials1Click();
    void Picklist1Click();
    // Shows the pick list in front of the drawing, which keeps the focus.
    void ShowPickListBesideDrawing();
    void ObjBtnClick();
    void UpdateObjectInspector();
    void ApplyMaterialToSelection();
    void ShowMaterialPanel(const std::string& rawName, int index);
    // The pick list's current entry (the material of new boxes), -1 without one; setting it
    // applies nothing.
    int PickListMaterial() const;
    void SetPickListMaterial(int index);

    // ---- The File menu's drawing files, the clipboard image, the printer setup, the Layers
    // menu and the Settings items of the canvas (PreprocessorWindowFile.cpp).
    // The main window's file side (file dialogs, the input-data text) and the pre-processor's
    // project side, looked up when a command runs; without them the file items do nothing.
    void SetFileCommands(std::function<ProblemFileHost*()> files,
                         std::function<ProjectFileHost*()> project);
    void New1Click();
    void Open1Click();
    void Importandadd1Click();
    void SaveAs1Click();
    void ImportQ6P1Click();
    void ImportQ6Pandadd1Click();
    // The drawing as the canvas shows it goes to the clipboard as an image.
    void Cutimagetoclipboard1Click();
    // The printer dialog: the printer chosen there is the one "Print to current printer" uses.
    void PrintSetup1Click();
    void Snaptogrid1Click(bool ticked);
    void Showmaterialpanel1Click(bool ticked);
    // Layers by number (1 = the drawing's first layer).
    bool LayerVisible(int layer) const;
    void SetLayerVisible(int layer, bool visible);
    QMenu* Layers1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* Snaptogrid1 = nullptr;
    QAction* Showmaterialpanel1 = nullptr;

    DrawingArea* cdDrawbox1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLabel* ScaleLab = nullptr;
    QPushButton* RectBtnxz = nullptr;
    QPushButton* unitbtn = nullptr;
    QPushButton* Lock = nullptr;
    // "^": shows or hides the length-input panel.
    QToolButton* SpeedButton1 = nullptr;
    QAction* Showlengthinputpanel1 = nullptr;
    QToolButton* Zoombutton = nullptr;
    QWidget* Panel1 = nullptr;
    QLabel* xref = nullptr;
    QLabel* L1 = nullptr;
    QLabel* L3 = nullptr;
    QLabel* dx1 = nullptr;
    QLabel* dy1 = nullptr;
    QLabel* MatLab = nullptr;
    QToolButton* ObjBtn = nullptr;
    bool DrawingCentred = false;

    // The post-processors' part when the cut-out box changed (deleted: it was deleted).
    void SetCutOutFollower(std::function<void(bool deleted)> follower) { cutOutFollower_ = std::move(follower); }
    // Told after every geometry update from this window, which takes the cut-out limits from
    // the drawing anew.
    void SetGeometryFollower(std::function<void()> follower) { geometryFollower_ = std::move(follower); }
    // Pressing BCBtn shows the boundary-condition types window with its number column active.
    void SetBCTypesWindowOpener(std::function<void()> opener) { bcTypesWindowOpener_ = std::move(opener); }
    // The boundary-condition box window, hidden with the object inspector when the window is
    // closed.
    void SetBCBoxWindow(QWidget* window) { bcBoxWindow_ = window; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Initialise();
    // Runs a modal dialog of the window's commands above the window.
    void ExecAbove(QDialog& dialog);
    void BuildMenus();
    void BuildEditMenu(QMenu* edit);
    void BuildSettingsItems(QMenu* settings);
    void OnUpdateOnChangesChanged(bool ticked) override;
    void OnBackup(BackupMode mode) override;
    QWidget* BuildToolButtons();
    QWidget* BuildMaterialPanel(QWidget* parent);
    QWidget* BuildLengthPanel();
    void ShowLengthFields();
    void ReadLengthFields();
    void EnableLockedButtons();
    // DrawingEditorListener.
    void OnToolChanged(ToolKind tool) override;
    void OnPanelChanged() override;
    void OnGeometryUpdated(const GeometryUpdateResult& result) override;
    void OnDrawingChanged() override;
    void OnStatusError(const std::string& text) override;
    void OnObjectWindowRequested(TcdObject& object) override;
    void OnMaterialPicked(int materialIndex) override;
    void OnBCBoxClicked(TBCObj& box) override;
    void OnTempLineChosen(const TTempLineObj& line, bool showWindow) override;
    void OnGeometryUpToDateChanged(bool upToDate) override;
    void OnCutOutChanged(bool deleted) override;
    // Pressing the draw and BC tool buttons.
    void RectBtnMouseDown();
    void BCBtnMouseDown();
    // Writes the length fields; force: also the one being typed in (after a unit change).
    void WriteLengthFields(bool force);
    bool CanvasMouseDown(const ToolEvent& event);
    void CanvasMouseUp();
    QWidget* BuildToolBar();
    QWidget* BuildStatusPanel();
    void OnDrawingObjectsInvalidated() override;
    void OnLockChanged(bool locked) override;
    void UpdateScale();
    void ShowCoordinates();
    void OnKeyDown(class QKeyEvent* event);

    PreprocModel& model_;
    std::unique_ptr<State> ownState_;
    std::unique_ptr<platform::Diagnostics> ownDiagnostics_;
    State& state_;
    platform::Diagnostics& diagnostics_;
    std::unique_ptr<DrawingEditor> editor_;
    std::function<void(const GeometryUpdateResult&)> updateSink_;
    GeometryUpdateResult lastUpdate_;
    QButtonGroup* toolButtons_ = nullptr;
    std::function<void(int key)> commandKey_;
    PixelPoint mouse_{};
    bool mouseSeen_ = false;
    class NumericalMeshDialog* meshDialog_ = nullptr;
    std::uint8_t* projectSaved_ = nullptr;
    class ScaleFactorDialog* scaleDialog_ = nullptr;

    void BuildFileMenu(QMenu* file);
    void BuildLayersMenu();
    void RebuildLayersMenu();
    void BuildCanvasSettingsItems(QMenu* settings);
    // Runs a file command with the file sides when they are there; false without them.
    bool RunFileCommand(const std::function<bool(PreprocFileContext&)>& command);
    std::function<ProblemFileHost*()> problemFiles_;
    std::function<ProjectFileHost*()> projectFiles_;
    std::unique_ptr<QPrinter> printer_;  // chosen in "P&rint setup..."; null until then
    class PrintProgressWindow* printDlg_ = nullptr;
    class QTimer* printTimer_ = nullptr;  // hides the printing window a second after a printout

    void BuildMaterialHooks();
    void AfterSelectionEdit(bool resetTemperatures, bool keepTemperatures);
    class MaterialEditorWindow* matEditForm_ = nullptr;
    class MaterialPickListWindow* matListForm_ = nullptr;
    class ObjectPropertiesWindow* objEditor_ = nullptr;
    QPointer<QWidget> bcBoxWindow_;
    State* materialState_ = nullptr;
    platform::Diagnostics* materialDiagnostics_ = nullptr;
    std::function<void()> autoUpdateGeometry_;
    std::function<void(TcdObject&)> objectWindowOpener_;
    std::function<void(TBCObj&)> bcBoxClickHandler_;
    std::function<void(int n, bool show)> tempLineViewer_;
    std::function<void()> resetTemperatures_;
    std::function<void(bool deleted)> cutOutFollower_;
    std::function<void()> geometryFollower_;
    std::function<void()> bcTypesWindowOpener_;
};

}  // namespace fento::gui
