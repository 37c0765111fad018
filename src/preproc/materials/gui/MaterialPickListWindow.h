#pragma once
// MaterialPickListWindow: the material pick list, a small window kept above the main window
// beside the pre-processor. One line per entry of the material list (line i is entry i); its
// current line is the material that new boxes get and that a click gives to the selected boxes. A
// keyword database (first name beginning with '_' and an index file beside it) shows its keywords
// in a second list at the left that jumps to the materials under a keyword.  A mouse click on a
// line applies (MaterialClicked); the arrow keys only move the current line.

#include <QWidget>

#include <string>
#include <vector>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/materials/MaterialPickList.h"
#include "preproc/PreprocModel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSplitter;
class QToolButton;

namespace fento::gui {

class MaterialPickListWindow : public QWidget {
    Q_OBJECT
public:
    MaterialPickListWindow(PreprocModel& model, State& state, platform::Diagnostics& diagnostics,
                 QWidget* parent = nullptr);

    // The refill of the lists from the material list (steps up to the material panel); false
    // when a missing or unreadable index file ended it early.
    bool Refill();
    // The current entry (the selected line), -1 for none; setting it applies nothing.
    int CurrentMaterial() const;
    void SetCurrentMaterial(int index);
    // The keyword under which the current material lies.
    void FindTopMatch();
    // The name search from SearchStart; true when a name was found and selected.
    bool SearchNames();
    void Edit1Change();
    void SpeedButton1Click();
    void ShowTCClick();
    void ListBox1Click();
    void ListBox2Click();
    // What losing the focus does: a line is always selected, never a refused name or the
    // database's base entry.
    void FocusLost();
    // The colour panel that shows the current material's colour (0x00BBGGRR).
    void SetColorPanel(std::int32_t color);
    // During a run the controls are disabled.
    void SetRunLock(bool running);

    bool IndexMode = false;
    std::string IndexBaseName;  // Windows-1252
    MaterialNameSearch Search;
    std::vector<std::string> Keywords;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QCheckBox* ShowTC = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLabel* Panel3 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QListWidget* ListBox1 = nullptr;

signals:
    // A click chose entry index for the selected boxes.
    void MaterialClicked(int index);
    // The double click and "Edit": the material editor.
    void EditRequested();
    // The refill ended with entry index current: the material panel follows.
    void RefillDone(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void SelectLine(int line);
    int StartLine() const { return IndexMode ? 1 : 0; }

    PreprocModel& model_;
    State& state_;
    platform::Diagnostics& diagnostics_;
    std::vector<std::string> lines_;  // Windows-1252 texts of ListBox1
};

}  // namespace fento::gui
