/*
 * Builds the Insert mesh point dialog and runs its commands on the main window's editor text. The
 * radio buttons pick an axis from 1 to 3, and the spin box picks an index. Insert validates the
 * input through the main window and checks the index with MeshInsertIndexError. It then splits the
 * editor text into lines, lets RenumberAfterMeshInsert rewrite them, and puts the joined result
 * back as one edit. The text before the first insertion of a dialog opening is kept so that Undo
 * insert can restore it, and showEvent resets that state each time the dialog opens.
 */
#include "shell/inputdata/gui/InsertMeshPointDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/inputdata/MeshInsert.h"
#include "shell/gui/MainWindow.h"

namespace fento::gui {

namespace {

// The field takes up to three digits; its arrows first bring a value beyond the chosen axis'
// segments back to the last segment and then step within 0 … that count.
class MeshPointSpinBox : public QSpinBox {
public:
    // The limit callback is called again at each arrow step, so the bound follows whichever axis
    // is checked at that moment. The fixed range of 0 to 999 only caps what can be typed.
    MeshPointSpinBox(std::function<int()> limit, QWidget* parent)
        : QSpinBox(parent), limit_(std::move(limit)) {
        setRange(0, 999);
    }
    void stepBy(int steps) override {
        // Example: with a limit of 4 and a value of 7, one step down gives min(7, 4) = 4 and then
        // 4 − 1 = 3. One step up gives 4 + 1 = 5, clamped to 4. A limit below zero collapses the
        // range to 0 … 0.
        const int limit = limit_();
        int value = std::min(this->value(), limit);
        value = std::clamp(value + steps, 0, std::max(limit, 0));
        setValue(value);
    }

protected:
    // Both arrows stay enabled even at the ends, so stepBy always runs and can pull an
    // out-of-range value back to the limit.
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

private:
    std::function<int()> limit_;
};

// Splitting on '\n' keeps a trailing empty element when the text ends with a newline, so JoinLines
// gives back the same text. An empty text gives one empty line.
std::vector<std::string> SplitLines(const QString& text) {
    std::vector<std::string> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines.push_back(line.toStdString());
    return lines;
}

// Puts '\n' only between lines, the inverse of SplitLines.
QString JoinLines(const std::vector<std::string>& lines) {
    QString text;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n) text += QLatin1Char('\n');
        text += QString::fromStdString(lines[n]);
    }
    return text;
}

// Puts text into the editor as one edit, so that the editor's change handling sees it once
// and the editor's own undo takes it back in one step.
void ReplaceEditorText(QPlainTextEdit& editor, const QString& text) {
    QTextCursor cursor(editor.document());
    // The caret is read before the replacement and set back afterwards, clamped to
    // characterCount() − 1 because the new text may be shorter. Example: a caret at 120 and a new
    // text of 100 characters (characterCount 101) puts the caret at 100.
    const int caret = editor.textCursor().position();
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    QTextCursor back(editor.document());
    back.setPosition(std::min(caret, editor.document()->characterCount() - 1));
    editor.setTextCursor(back);
}

}  // namespace

// Keeps a reference to the main window for the state, the editor and the validation used later.
// The x button starts checked and the spin box starts at 1.
InsertMeshPointDialog::InsertMeshPointDialog(MainWindow& main)
    : QDialog(&main, Qt::Dialog), main_(main) {
    setObjectName(QStringLiteral("insertmeshform"));
    setWindowTitle(QStringLiteral("Insert mesh point"));
    auto* layout = new QVBoxLayout(this);

    auto* group = new QGroupBox(QStringLiteral("Insert direction:"), this);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto* groupLayout = new QVBoxLayout(group);
    const char* captions[3] = {"x-direction", "y-direction", "z-direction"};
    for (int n = 0; n < 3; ++n) {
        directions_[n] = new QRadioButton(QString::fromLatin1(captions[n]), group);
        groupLayout->addWidget(directions_[n]);
        // Each radio click pulls the spin box value back within the segment count of the newly
        // checked axis.
        connect(directions_[n], &QRadioButton::clicked, this, &InsertMeshPointDialog::RadioGroup1Click);
    }
    directions_[0]->setChecked(true);
    layout->addWidget(group);

    auto* fieldRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Insert before mesh point"), this);
    // The spin box asks SegmentCount of the checked axis at each arrow step.
    insertbefore_ = new MeshPointSpinBox([this] { return SegmentCount(MeshInsertAxis()); }, this);
    insertbefore_->setObjectName(QStringLiteral("insertbefore"));
    insertbefore_->setValue(1);
    label->setBuddy(insertbefore_);
    fieldRow->addWidget(label);
    fieldRow->addWidget(insertbefore_);
    fieldRow->addStretch();
    layout->addLayout(fieldRow);

    auto* buttons = new QHBoxLayout;
    auto* insert = new QPushButton(QStringLiteral("&Insert"), this);
    insert->setObjectName(QStringLiteral("BitBtn1"));
    // Insert is the default button, so Enter in the spin box runs an insertion.
    insert->setDefault(true);
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("BitBtn2"));
    undoIns_ = new QPushButton(QStringLiteral("&Undo insert"), this);
    undoIns_->setObjectName(QStringLiteral("UndoIns"));
    // Undo stays disabled until an insertion has stored a text to return to.
    undoIns_->setEnabled(false);
    buttons->addWidget(insert);
    buttons->addWidget(closeButton);
    buttons->addWidget(undoIns_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(insert, &QPushButton::clicked, this, &InsertMeshPointDialog::BitBtn1Click);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(undoIns_, &QPushButton::clicked, this, &InsertMeshPointDialog::UndoInsClick);
}

// Returns the 1-based axis of the first checked button. With none checked it falls back to x (1).
int InsertMeshPointDialog::MeshInsertAxis() const {
    for (int n = 0; n < 3; ++n)
        if (directions_[n]->isChecked()) return n + 1;
    return 1;
}

// Any axis other than 2 or 3 reads the x count.
int InsertMeshPointDialog::SegmentCount(int axis) const {
    const InputMesh& mesh = main_.state().Mesh;
    return axis == 2 ? mesh.SegmentCountY : axis == 3 ? mesh.SegmentCountZ : mesh.SegmentCountX;
}

void InsertMeshPointDialog::showEvent(QShowEvent* event) {
    // The undo point is the text as it stands when the first insertion of this opening runs.
    meshInsertUndoReady_ = false;
    undoIns_->setEnabled(false);
    QDialog::showEvent(event);
}

// Only lowers a value above the count; a value within range is left as it is. A negative count
// sets 0.
void InsertMeshPointDialog::RadioGroup1Click() {
    const int count = SegmentCount(MeshInsertAxis());
    if (insertbefore_->value() > count) insertbefore_->setValue(std::max(count, 0));
}

void InsertMeshPointDialog::BitBtn1Click() {
    // The order matters. The whole input must validate before MeshInsertIndexError and
    // RenumberAfterMeshInsert read main_.state(). The text is taken before renumbering so that
    // undo can return to it.
    if (!main_.ValidateInput()) {
        main_.diagnostics().Notify(platform::MessageKind::Warning,
                                   "Input data file is not OK. Data must be valid before inserting "
                                   "mesh coordinate is possible.");
        return;
    }
    const int axis = MeshInsertAxis();
    const int index = insertbefore_->value();
    // A non-empty string from MeshInsertIndexError is the message to show. Focus returns to the
    // field so the index can be corrected.
    if (const std::string error = MeshInsertIndexError(main_.state(), axis, index); !error.empty()) {
        main_.diagnostics().Notify(platform::MessageKind::Warning, error);
        insertbefore_->setFocus();
        return;
    }
    QPlainTextEdit& editor = *main_.Editor1();
    const QString before = editor.toPlainText();
    std::vector<std::string> lines = SplitLines(before);
    RenumberAfterMeshInsert(main_.state(), lines, axis, index);
    // Only the first insertion since the dialog was shown or last undone records the text. Several
    // insertions are therefore undone together, back to that text.
    if (!meshInsertUndoReady_) {
        textBeforeInsert_ = before;
        meshInsertUndoReady_ = true;
    }
    // The editor's change handling validates the new text as the on-change options say.
    ReplaceEditorText(editor, JoinLines(lines));
    undoIns_->setEnabled(true);
}

// Restores the text as one edit too, so the editor's own undo can take the restoration back. The
// stored text is then dropped and the button disabled until the next insertion.
void InsertMeshPointDialog::UndoInsClick() {
    if (!meshInsertUndoReady_) return;
    ReplaceEditorText(*main_.Editor1(), textBeforeInsert_);
    meshInsertUndoReady_ = false;
    textBeforeInsert_.clear();
    undoIns_->setEnabled(false);
}

}  // namespace fento::gui
