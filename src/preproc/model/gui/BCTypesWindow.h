#pragma once
// BCTypesWindow: the boundary-condition types window "Boundary conditions (F6)". Its table edits the
// type definitions (BCTypeDefs) one row per type: the type choice, q, T and R. The window sets
// the number of types, the display colour of a type (double click on its number), assigns the
// active type to the selected boundary-condition boxes (mouse release on the number column),
// and brings the model up to date through the pre-processor's geometry update.

#include <QWidget>

#include <functional>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/PreprocModel.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace fento::gui {

class BCBoxWindow;
class WindowDirectory;

class BCTypesWindow : public QWidget, private PreprocModelListener {
    Q_OBJECT
public:
    BCTypesWindow(State& state, PreprocModel& model, platform::Diagnostics& diagnostics,
            const WindowDirectory& windows, QWidget* parent = nullptr);
    ~BCTypesWindow() override;

    // The pre-processor's geometry update after an edit (its AutoUpdateGeometry), the repaint
    // of the drawing, and the BC box window that follows a type change of its box.
    void SetGeometryUpdater(std::function<void()> update) { autoUpdate_ = std::move(update); }
    void SetDrawingRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }
    void SetBoxEditor(BCBoxWindow* editor) { boxEditor_ = editor; }
    // The drawing's commands: assign gives a type to the selected boundary-condition boxes (or
    // only shows it with nothing selected); armTool makes the BC tool the drawing's tool.
    void SetTypeCommands(std::function<void(int type)> assign, std::function<void()> armTool) {
        assignType_ = std::move(assign);
        armBCTool_ = std::move(armTool);
    }

    // Before a run: ends the cell editing, refuses invalid numbers ("Check boundary
    // conditions!") and brings a changed table (an edit still open or one already confirmed)
    // into the model as closing the window does; with Lock down that asks to release it.
    bool CommitBCTable();
    // Stores the table and runs the geometry update (asking first to release the Lock).
    void updategraphics();
    bool StoreTable();
    // Fills the window from the definitions (on every show and after a change of the number
    // of types).
    void FormShow();
    // The number field's new value (typed or from the spinner).
    void NumberOfTypesChanged(int value);
    void UpdatebtnClick();
    void FuncbtnClick();
    void GetL3DbtnClick();
    // The colour of type row; the boxes of the selection follow.
    void ChooseColor(int row, const QColor& color);
    // The active row's type goes to the selected boundary-condition boxes.
    void SetSelectionBCType();

    // The table's active type (row) and column; a click on a box of the drawing sets them.
    int ActiveRow() const;
    int ActiveColumn() const;
    void SetActiveCell(int row, int column);
    // Whether a table cell holds a number that the table cannot take (it keeps the text).
    bool HasInvalidCell() const;
    bool TableChanged() const { return tableChanged_; }

    // The calculation lock: the table, the number of types and "&Update" are disabled.
    void UpdateSimulationLock(bool running);

    QLineEdit* L_NumOfAreas = nullptr;
    QWidget* UpDown1 = nullptr;
    QPushButton* GetL3Dbtn = nullptr;
    QPushButton* Funcbtn = nullptr;
    QTableWidget* OvcTable1 = nullptr;
    QPushButton* Updatebtn = nullptr;
    QPushButton* BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildTable();
    void FillRow(int row);
    void CellEdited(int row, int column);
    void TypeChosen(int row, int typeIndex);
    void EndCellEditing();
    bool CellBeingEdited() const;
    void MarkChanged();
    void StepNumberOfTypes(int step);
    void NumberFieldEdited();
    void TableMouseReleased();
    void OpenColorDialog(int row);
    // An update of the model, from here or from the pre-processor, has taken the table in.
    void OnGeometryUpToDateChanged(bool upToDate) override;

    State& state_;
    PreprocModel& model_;
    platform::Diagnostics& diagnostics_;
    const WindowDirectory& windows_;
    std::function<void()> autoUpdate_;
    std::function<void()> repaint_;
    BCBoxWindow* boxEditor_ = nullptr;
    std::function<void(int type)> assignType_;
    std::function<void()> armBCTool_;
    bool tableChanged_ = false;  // BCTableChanged: edited since the last update of the graphics
    bool filling_ = false;
};

}  // namespace fento::gui
