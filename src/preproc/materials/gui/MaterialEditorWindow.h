#pragma once
// MaterialEditorWindow: the material editor. Its List page shows the material database of the
// pre-processor's model one name a line; its Edit page edits one entry (name, the two
// conductivities in W/(m·K), the volumetric heat capacity in MJ/(m³·K), colour and brush).
// The File menu loads, merges and saves material files (.MTL) and merges material text files;
// closing asks whether a changed list is saved. It is shown modally from the pre-processor
// (ShowModalAt); the caller re-binds the drawing to the list afterwards.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

#include "core/State.h"
#include "platform/Diagnostics.h"
#include "preproc/materials/MaterialEditRules.h"
#include "preproc/materials/MaterialFile.h"
#include "preproc/PreprocModel.h"

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace fento::gui {

class MaterialEditorWindow : public QDialog {
    Q_OBJECT
public:
    MaterialEditorWindow(PreprocModel& model, State& state, platform::Diagnostics& diagnostics,
                 QWidget* parent = nullptr);

    // What a file dialog asks: title, filter, whether it saves, the name it starts with; the
    // chosen file or an empty text. QFileDialog unless set otherwise (tests answer themselves).
    using FileChooser = std::function<QString(const QString& title, const QString& filter, bool save,
                                              const QString& start)>;
    void SetFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }

    // The initial load of the program's start: the file named in Default_MTL_Filename.txt or
    // DEFAULT.MTL in StartDir, else the reserved entries and two sample materials.
    void LoadInitialMaterialFile();
    // LoadMaterialFile: replaces the list by the file (or merges it); false when unreadable.
    bool LoadMaterialFile(const std::string& path, bool merge);
    // SaveMaterialFile: writes the list atomically; false (told) when the file was not written.
    bool SaveMaterialFile(const std::string& path);
    void SetMaterialFileName(const std::string& path);
    // The list was replaced from a file without this window (a project's material file): the
    // caption names the file in force and the list and its count are the new ones.
    void MaterialFileReplaced();
    void MergeMaterialText(const std::string& path, int format);
    // ShowModalAt: selects entry index when it is 0 or more, shows the editor modally and
    // returns the entry selected then (-1 for none).
    int ShowModalAt(int index);

    // Menu and tool-bar commands.
    void New1Click();
    void Open1Click(bool merge);
    bool Save1Click();
    bool SaveAs1Click();
    void MergeText1Click(int format);
    void InsertRecord1Click();
    void ModifyRecord1Click();
    void DeleteRecord1Click();
    void Help1Click();
    void SelectEntry(int index);
    int SelectedEntry() const;
    // Leaves the Edit page for the List page, storing the edit; false when it stays.
    bool ShowListPage();

    bool Modified() const { return modified_; }
    MaterialEditMode EditMode() const { return editMode_; }

    QTabWidget* PageControl = nullptr;
    QListWidget* ListBox1 = nullptr;
    QCheckBox* ShowColors = nullptr;
    QLabel* CountLabel = nullptr;
    QLineEdit* NameEdit = nullptr;
    QLineEdit* LambdaXEdit = nullptr;
    QLineEdit* LambdaYEdit = nullptr;
    QLineEdit* CapacityEdit = nullptr;
    QLabel* ColorPanel = nullptr;
    QButtonGroup* BrushButtons = nullptr;
    QFrame* ReplacedPanel = nullptr;
    QLabel* ReplaceLabel = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QFrame* HelpPanel = nullptr;
    QLabel* StatusPanel = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* BuildListPage();
    QWidget* BuildEditPage();
    QWidget* BuildPanels();
    void BuildMenus(QVBoxLayout* layout);
    void FillList(int select);
    void ShowCount();
    void ShowRecord(const TMaterialRecord& record);
    void SetColor(std::int32_t color);
    void EnterEditPage();
    bool LeaveEditPage();
    void PageChanged(int page);
    // The List page without storing or counting it as a change.
    void ShowListPageQuietly();
    void ShowExistingNames(const MaterialAddReport& report);
    bool CanClose();
    TMaterialRecord DefaultRecord() const;

    PreprocModel& model_;
    State& state_;
    platform::Diagnostics& diagnostics_;
    FileChooser chooseFile_;
    MaterialEditMode editMode_ = MaterialEditMode::None;
    bool insertPending_ = false;
    // The list differs from the file: set when an entry is added, changed or removed (an edit
    // counts once it is stored in the list, not while it is typed or when it is dropped).
    bool modified_ = false;
    std::int32_t color_ = 16711680;
    int shownPage_ = 0;
    bool switchingPage_ = false;
};

}  // namespace fento::gui
