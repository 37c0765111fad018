/*
 * Builds the Guess dialog (a grid of three cell-count fields and three value fields, a box of
 * three selectable result labels, a Guess button and a Close button) and answers the Guess button.
 * BitBtn2Click reads all six fields, where text that does not read as a number counts as 0. It
 * passes levels 1 and 2, then levels 2 and 3, to the two-level extrapolation, and all three levels
 * to the three-level one. Each returned text is shown behind its level label. The fields and
 * labels are public members that the constructor creates, so the click handler relies on the
 * constructor having run.
 */
#include "preproc/automesh/gui/GuessWindow.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "core/NumberText.h"
#include "preproc/automesh/MeshExtrapolation.h"

namespace fento::gui {

namespace {

// Parented to the dialog so Qt deletes it with the dialog; its object name repeats the member
// name, and its width is capped at 110 pixels so the grid stays narrow.
QLineEdit* Field(QWidget* parent, const char* name, const char* text) {
    auto* field = new QLineEdit(QString::fromLatin1(text), parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMaximumWidth(110);
    return field;
}

// An integer field; what does not read as a number counts as 0 cells.
int CellCount(const QLineEdit* field) {
    bool ok = false;
    const int value = field->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A single-precision value; what does not read as a number counts as 0.
double FlowValue(const QLineEdit* field) {
    double value = 0;
    if (!TryParseReal(field->text().trimmed().toStdString(), value)) return 0;
    // The result is rounded through float, so a typed 0.1 reaches the extrapolation as
    // 0.100000001490116…; every value is used at single precision.
    return static_cast<float>(value);
}

}  // namespace

GuessWindow::GuessWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GuessForm"));
    setWindowTitle(QStringLiteral("Guess"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    N1 = Field(this, "N1", "");
    N2 = Field(this, "N2", "");
    N3 = Field(this, "N3", "");
    v1 = Field(this, "v1", "");
    v2 = Field(this, "v2", "");
    v3 = Field(this, "v3", "");
    // Only the count fields get a validator, parented to the field so it dies with it; the value
    // fields accept any text, which FlowValue turns into 0 when it does not parse.
    for (QLineEdit* field : {N1, N2, N3}) field->setValidator(new QIntValidator(field));
    grid->addWidget(new QLabel(QStringLiteral("N:"), this), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("V:"), this), 2, 0);
    QLineEdit* counts[] = {N1, N2, N3};
    QLineEdit* values[] = {v1, v2, v3};
    // Column c+1 holds level c+1: the number header in row 0, its count in row 1 and its value in
    // row 2, with the N: and V: labels in column 0.
    for (int column = 0; column < 3; ++column) {
        grid->addWidget(new QLabel(QString::number(column + 1), this), 0, column + 1, Qt::AlignHCenter);
        grid->addWidget(counts[column], 1, column + 1);
        grid->addWidget(values[column], 2, column + 1);
    }
    layout->addLayout(grid);

    auto* results = new QGroupBox(QStringLiteral("Results:"), this);
    auto* resultLayout = new QVBoxLayout(results);
    G1 = new QLabel(results);
    G2 = new QLabel(results);
    G3 = new QLabel(results);
    for (QLabel* label : {G1, G2, G3}) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        resultLayout->addWidget(label);
    }
    G1->setObjectName(QStringLiteral("G1"));
    G2->setObjectName(QStringLiteral("G2"));
    G3->setObjectName(QStringLiteral("G3"));
    layout->addWidget(results);

    auto* buttons = new QDialogButtonBox(this);
    BitBtn2 = buttons->addButton(QStringLiteral("&Guess"), QDialogButtonBox::ActionRole);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    connect(BitBtn2, &QPushButton::clicked, this, &GuessWindow::BitBtn2Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized,
    // matching the fixed-size window flag.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void GuessWindow::BitBtn2Click() {
    const int n1 = CellCount(N1), n2 = CellCount(N2), n3 = CellCount(N3);
    const double q1 = FlowValue(v1), q2 = FlowValue(v2), q3 = FlowValue(v3);
    // Receives the numeric estimate of each two-level call; only the text output is shown.
    float unused = 0;
    std::string text;
    ExtrapolateTwoLevels(n1, n2, q1, q2, unused, text);
    G1->setText(QStringLiteral("1+2: ") + QString::fromStdString(text));
    // Emptied between calls so one call's text never carries over into the next label.
    text.clear();
    ExtrapolateTwoLevels(n2, n3, q2, q3, unused, text);
    G2->setText(QStringLiteral("2+3: ") + QString::fromStdString(text));
    text.clear();
    ExtrapolateThreeLevels(1, n1, n2, n3, q1, q2, q3, text);
    G3->setText(QStringLiteral("1+2+3: ") + QString::fromStdString(text));
}

}  // namespace fento::gui
