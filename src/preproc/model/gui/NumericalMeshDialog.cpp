/*
 * Builds the modal numerical-mesh dialog. It offers a choice between one maximum count for the
 * widest direction and separate x, y and z counts, with quick-fill buttons, plus a choice of
 * expansion factors with three spin boxes. The two radio groups drive ApplyUseMeshRule and
 * ApplyExpGroupRule, which enable only the fields of the chosen mode. showEvent reloads every
 * value from PreprocSettings and State each time the dialog opens. done checks the four counts
 * with CheckMeshCounts and writes the counts, both choices and the expansion factors back, and
 * keeps the dialog open while a count is refused.
 */
#include "preproc/model/gui/NumericalMeshDialog.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/gui/WindowRoles.h"
#include "preproc/model/NumMeshCheck.h"

namespace fento::gui {

namespace {

// The validator accepts a sign and up to six digits, so a zero or negative count can be typed;
// only the check in done judges the range. An empty field reads as 0 there.
QLineEdit* CountField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setValidator(new QIntValidator(-99999, 999999, field));
    field->setMaxLength(6);
    field->setFixedWidth(80);
    return field;
}

// Auto-default is off so that Enter in a count field triggers only the default OK button, not the
// nearest button in the same group.
QPushButton* Button(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

NumericalMeshDialog::NumericalMeshDialog(PreprocSettings& settings, State& state,
                                 platform::Diagnostics& diagnostics, QWidget* parent)
    : QDialog(parent), settings_(settings), state_(state), diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("PreNumMeshForm"));
    setWindowTitle(QStringLiteral("Numerical mesh"));
    SetSecondaryWindowRole(this, Qt::Dialog);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    // The ids matter: 0 is the single maximum count and 1 the per-axis counts. ApplyUseMeshRule
    // and the stored UseMesh setting rely on this numbering.
    UseMesh = new QButtonGroup(this);
    auto* useBox = new QGroupBox(this);
    auto* useLayout = new QVBoxLayout(useBox);
    const QString useTexts[] = {
        QStringLiteral("Use (max N) cells for max (Lx, Ly, Lz) and apply density in all directions "),
        QStringLiteral("Use (Nx, Ny, Nz) cells in each direction")};
    for (int item = 0; item < 2; ++item) {
        auto* radio = new QRadioButton(useTexts[item], useBox);
        UseMesh->addButton(radio, item);
        useLayout->addWidget(radio);
    }
    layout->addWidget(useBox);

    auto* axesBox = new QGroupBox(this);
    auto* axes = new QGridLayout(axesBox);
    L_CellsInXDir = CountField("L_CellsInXDir", axesBox);
    L_CellsInYDir = CountField("L_CellsInYDir", axesBox);
    L_CellsInZDir = CountField("L_CellsInZDir", axesBox);
    Button2 = Button("Button2", {}, axesBox);
    Button3 = Button("Button3", {}, axesBox);
    Button4 = Button("Button4", {}, axesBox);
    // Each row pairs a per-axis count with its Get max button. The button captions are filled in
    // showEvent, because they show MaxCells.
    const std::tuple<const char*, QLineEdit*, QPushButton*> rows[] = {
        {"Numerical cells in x-dir, Nx=", L_CellsInXDir, Button2},
        {"Numerical cells in y-dir, Ny=", L_CellsInYDir, Button3},
        {"Numerical cells in z-dir, Nz=", L_CellsInZDir, Button4}};
    int row = 0;
    for (const auto& [text, field, button] : rows) {
        axes->addWidget(new QLabel(QString::fromLatin1(text), axesBox), row, 0);
        axes->addWidget(field, row, 1);
        axes->addWidget(button, row, 2);
        // The init-capture copies the structured binding, which a lambda cannot capture directly
        // before C++20. Each button fills only its own row's field.
        connect(button, &QPushButton::clicked, this, [field = field] { field->setText(QString::number(MaxCells)); });
        ++row;
    }
    layout->addWidget(axesBox);

    auto* allBox = new QGroupBox(this);
    auto* all = new QGridLayout(allBox);
    L_CellsInAllDir = CountField("L_CellsInAllDir", allBox);
    Button1 = Button("Button1", {}, allBox);
    Button6 = Button("Button6", QStringLiteral("20"), allBox);
    Button5 = Button("Button5", QStringLiteral("60"), allBox);
    Button7 = Button("Button7", QStringLiteral("100"), allBox);
    all->addWidget(new QLabel(QStringLiteral("Maximum numerical cells, Ni="), allBox), 0, 0);
    all->addWidget(L_CellsInAllDir, 0, 1);
    all->addWidget(Button1, 0, 2);
    auto* presets = new QHBoxLayout;
    // The preset buttons copy their own caption into the maximum-count field, so changing a
    // caption also changes the value it sets.
    for (QPushButton* button : {Button6, Button5, Button7}) {
        presets->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, button] { L_CellsInAllDir->setText(button->text()); });
    }
    all->addLayout(presets, 0, 3);
    all->addWidget(new QLabel(QStringLiteral("The maximum number of cells will apply for the widest direction."),
                              allBox), 1, 0, 1, 4);
    connect(Button1, &QPushButton::clicked, this, [this] { L_CellsInAllDir->setText(QString::number(MaxCells)); });
    layout->addWidget(allBox);

    // Ids 0 and 1 are the two automatic choices and 2 is the manual one. ApplyExpGroupRule enables
    // the spin boxes only for id 2.
    ExpGroup = new QButtonGroup(this);
    auto* expBox = new QGroupBox(QStringLiteral("Expansion coefficient "), this);
    auto* exp = new QGridLayout(expBox);
    const QString expTexts[] = {QStringLiteral("Automatically chosen increasing"),
                                QStringLiteral("Automatically chosen decreasing"),
                                QStringLiteral("Let me specify it (0.5-2):")};
    for (int item = 0; item < 3; ++item) {
        auto* radio = new QRadioButton(expTexts[item], expBox);
        ExpGroup->addButton(radio, item);
        exp->addWidget(radio, item + 1, 0);
    }
    const char* headings[] = {"x-dir", "y-dir", "z-dir"};
    const char* fieldNames[] = {"L_Expx", "L_Expy", "L_Expz"};
    const char* labelNames[] = {"ExpLx", "ExpLy", "ExpLz"};
    // Column axis+1 holds one direction. Row 0 has the heading, row 1 the label for an
    // automatically chosen factor (beside the first radio), and row 3 the spin box (beside the
    // manual radio). The 0.5 to 2 range matches the manual radio's text.
    for (int axis = 0; axis < 3; ++axis) {
        exp->addWidget(new QLabel(QString::fromLatin1(headings[axis]), expBox), 0, axis + 1);
        L_Exp[axis] = new QDoubleSpinBox(expBox);
        L_Exp[axis]->setObjectName(QString::fromLatin1(fieldNames[axis]));
        L_Exp[axis]->setRange(0.5, 2);
        L_Exp[axis]->setDecimals(3);
        L_Exp[axis]->setSingleStep(0.05);
        exp->addWidget(L_Exp[axis], 3, axis + 1);
        ExpL[axis] = new QLabel(expBox);
        ExpL[axis]->setObjectName(QString::fromLatin1(labelNames[axis]));
        exp->addWidget(ExpL[axis], 1, axis + 1);
    }
    layout->addWidget(expBox);

    BitBtn1 = Button("BitBtn1", QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    // A fixed size constraint makes the dialog take its layout's size hint and prevents resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* field : {L_CellsInXDir, L_CellsInYDir, L_CellsInZDir, L_CellsInAllDir})
        field->installEventFilter(this);
    connect(UseMesh, &QButtonGroup::idClicked, this, &NumericalMeshDialog::ApplyUseMeshRule);
    connect(ExpGroup, &QButtonGroup::idClicked, this, &NumericalMeshDialog::ApplyExpGroupRule);
    // Any UseMesh other than 1 selects button 0, and any ExpGroup outside 0..2 also selects button
    // 0. So a stray setting such as ExpGroup 5 still checks a button, and button() is never asked
    // for a missing id.
    UseMesh->button(settings_.UseMesh == 1 ? 1 : 0)->setChecked(true);
    ExpGroup->button(settings_.ExpGroup >= 0 && settings_.ExpGroup <= 2 ? settings_.ExpGroup : 0)->setChecked(true);
    ApplyUseMeshRule();
    ApplyExpGroupRule();
    // ApplyExpGroupRule clears these labels only in the manual mode, so they are cleared here for
    // the automatic modes too; showEvent fills them.
    for (QLabel* label : ExpL) label->clear();
}

// Enables either the three per-axis fields with their Get max buttons, or the maximum-count field
// with its Get max and preset buttons, never both. Any checked id other than 1 counts as the
// single-count mode.
void NumericalMeshDialog::ApplyUseMeshRule() {
    const bool perAxis = UseMesh->checkedId() == 1;
    for (QWidget* widget : std::initializer_list<QWidget*>{L_CellsInXDir, L_CellsInYDir, L_CellsInZDir,
                                                           Button2, Button3, Button4})
        widget->setEnabled(perAxis);
    for (QWidget* widget : std::initializer_list<QWidget*>{L_CellsInAllDir, Button1, Button5, Button6, Button7})
        widget->setEnabled(!perAxis);
}

// In the manual mode the automatically chosen factors no longer apply, so their labels are
// cleared. Switching back to an automatic mode leaves them empty until the next showEvent.
void NumericalMeshDialog::ApplyExpGroupRule() {
    const bool manual = ExpGroup->checkedId() == 2;
    for (QDoubleSpinBox* field : L_Exp) field->setEnabled(manual);
    if (manual)
        for (QLabel* label : ExpL) label->clear();
}

void NumericalMeshDialog::showEvent(QShowEvent* event) {
    // The choices come from the settings every time (a project read meanwhile sets them), so
    // that OK keeps them rather than writing back what the dialog showed last.
    UseMesh->button(settings_.UseMesh == 1 ? 1 : 0)->setChecked(true);
    ExpGroup->button(settings_.ExpGroup >= 0 && settings_.ExpGroup <= 2 ? settings_.ExpGroup : 0)->setChecked(true);
    ApplyUseMeshRule();
    ApplyExpGroupRule();
    L_CellsInXDir->setText(QString::number(settings_.CellsInXDir));
    L_CellsInYDir->setText(QString::number(settings_.CellsInYDir));
    L_CellsInZDir->setText(QString::number(settings_.CellsInZDir));
    L_CellsInAllDir->setText(QString::number(settings_.CellsInAllDir));
    // The expansion factors are floats in State. Each spin box clamps its value to 0.5..2 and
    // rounds it to three decimals, and done stores the shown value back.
    L_Exp[0]->setValue(state_.Mesh.ExpansionX);
    L_Exp[1]->setValue(state_.Mesh.ExpansionY);
    L_Exp[2]->setValue(state_.Mesh.ExpansionZ);
    // The automatically chosen factor texts are shown only when an automatic choice is checked; in
    // the manual mode the labels stay empty.
    if (ExpGroup->checkedId() != 2)
        for (int axis = 0; axis < 3; ++axis)
            ExpL[axis]->setText(QString::fromStdString(settings_.ChosenExpansionText[axis]));
    // The Get max captions are rebuilt on every show from the current MaxCells.
    const QString limit = QString::number(MaxCells);
    Button1->setText(QStringLiteral("Get max (N=") + limit + ")");
    Button2->setText(QStringLiteral("Get max (Nx=") + limit + ")");
    Button3->setText(QStringLiteral("Get max (Ny=") + limit + ")");
    Button4->setText(QStringLiteral("Get max (Nz=") + limit + ")");
    QDialog::showEvent(event);
    // Focus is set after the base showEvent has run. In the per-axis mode no field is given focus
    // here.
    if (L_CellsInAllDir->isEnabled()) L_CellsInAllDir->setFocus();
}

bool NumericalMeshDialog::eventFilter(QObject* watched, QEvent* event) {
    // A click into a count selects its whole text.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease)
        if (auto* field = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, field, &QLineEdit::selectAll);
    return QDialog::eventFilter(watched, event);
}

// Every close goes through done, including OK, Escape and the window's close button (the last two
// reject). So the counts are checked and stored whichever result is given.
void NumericalMeshDialog::done(int result) {
    // While a calculation runs, the dialog closes at once and nothing is checked or written.
    if (state_.Flags.CalculationRunning) {
        QDialog::done(result);
        return;
    }
    QLineEdit* fields[] = {L_CellsInXDir, L_CellsInYDir, L_CellsInZDir, L_CellsInAllDir};
    long long counts[4];
    for (int i = 0; i < 4; ++i) counts[i] = fields[i]->text().trimmed().toLongLong();
    // On a refused count, the message is shown and focus moves to the field the check names (0 x,
    // 1 y, 2 z, 3 maximum). The dialog stays open because QDialog::done is not reached.
    if (const auto failure = CheckMeshCounts(counts[0], counts[1], counts[2], counts[3], MaxCells)) {
        diagnostics_.Notify(platform::MessageKind::Information, failure->Message);
        fields[failure->Field]->setFocus();
        return;
    }
    // The project is marked unsaved on every close that passes the check, even when no value
    // changed.
    state_.Flags.ProjectSaved = 0;
    settings_.CellsInXDir = static_cast<int>(counts[0]);
    settings_.CellsInYDir = static_cast<int>(counts[1]);
    settings_.CellsInZDir = static_cast<int>(counts[2]);
    settings_.CellsInAllDir = static_cast<int>(counts[3]);
    settings_.UseMesh = UseMesh->checkedId();
    // The expansion factors are stored even in an automatic mode; the disabled spin boxes still
    // hold the values loaded by showEvent.
    settings_.ExpGroup = ExpGroup->checkedId();
    state_.Mesh.ExpansionX = static_cast<float>(L_Exp[0]->value());
    state_.Mesh.ExpansionY = static_cast<float>(L_Exp[1]->value());
    state_.Mesh.ExpansionZ = static_cast<float>(L_Exp[2]->value());
    QDialog::done(result);
}

}  // namespace fento::gui
