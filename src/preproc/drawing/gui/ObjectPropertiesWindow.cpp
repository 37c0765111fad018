/*
 * Builds and drives the object inspector, a tool window with a material panel, a heat-source panel
 * and a placeholder label. ShowSummary and ShowEmpty store the selection's box and heat-source
 * counts and pass an ObjectInspectorView to Show. Show sets every control, and FitHeight then
 * sizes the window to the panels shown. The Apply buttons and the visibility box check their
 * input, ask for confirmation with the stored counts, mark the project unsaved and emit a signal;
 * the window changes no drawn object itself. SetRunLock disables those controls during a run.
 */
#include "preproc/drawing/gui/ObjectPropertiesWindow.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Helpers.h"
#include "core/NumberText.h"
#include "core/gui/GuiText.h"

namespace fento::gui {

namespace {


// A numeric entry field of single precision: -100000 to 100000, at most 14 characters.
QLineEdit* NumberField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    // The length limit only restricts typing, not the value.
    field->setMaxLength(14);
    // The validator is a child of the field and is deleted with it. Seven decimals, scientific
    // notation and the C locale let text such as 1.5e3 be typed with a point, whatever the system
    // locale.
    auto* validator = new QDoubleValidator(-100000, 100000, 7, field);
    validator->setNotation(QDoubleValidator::ScientificNotation);
    validator->setLocale(QLocale::c());
    field->setValidator(validator);
    return field;
}

// The value of a field; false when it is not a number of the range.
bool FieldValue(const QLineEdit* field, float& value) {
    double number = 0;
    // The validator lets intermediate text stand in the field, so the value is parsed and
    // range-checked again. For example, " 2.5 " is trimmed and accepted, while 1e6 is refused. On
    // failure value is left as it was.
    if (!TryParseReal(Trim(field->text().toStdString()), number) || number < -100000 || number > 100000)
        return false;
    value = static_cast<float>(number);
    return true;
}

}  // namespace

ObjectPropertiesWindow::ObjectPropertiesWindow(State& state, platform::Diagnostics& diagnostics, QWidget* parent)
    : QWidget(parent, Qt::Tool), state_(state), diagnostics_(diagnostics) {
    setObjectName(QStringLiteral("ObjEditor"));
    setWindowTitle(QStringLiteral("Object inspector"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(2);
    Label1 = new QLabel(QStringLiteral("Empty"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    column->addWidget(Label1);

    MaterialPanel = new QGroupBox(QStringLiteral("Material:"), this);
    MaterialPanel->setObjectName(QStringLiteral("MaterialPanel"));
    auto* grid = new QGridLayout(MaterialPanel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    MatLab = new QLabel(MaterialPanel);
    MatLab->setObjectName(QStringLiteral("MatLab"));
    TC = new QLabel(QStringLiteral("TC="), MaterialPanel);
    MyLambX = new QLabel(MaterialPanel);
    MyLambX->setObjectName(QStringLiteral("MyLambX"));
    HC = new QLabel(QStringLiteral("VHC="), MaterialPanel);
    MyCap = new QLabel(MaterialPanel);
    MyCap->setObjectName(QStringLiteral("MyCap"));
    VisBox = new QCheckBox(QStringLiteral("Visible in post-processor"), MaterialPanel);
    VisBox->setObjectName(QStringLiteral("VisBox"));
    NumStr = new QLabel(MaterialPanel);
    NumStr->setObjectName(QStringLiteral("NumStr"));
    TLab = new QLabel(QStringLiteral("Initial temperature T="), MaterialPanel);
    TLab->setObjectName(QStringLiteral("TLab"));
    _Ti = NumberField(MaterialPanel, "_Ti");
    TempBtn = new QPushButton(QStringLiteral("Apply"), MaterialPanel);
    TempBtn->setObjectName(QStringLiteral("TempBtn"));
    // The grid has four columns: the material name spans all of them, then the two values with
    // their captions, the visibility box beside the count label, and the start-temperature row.
    grid->addWidget(MatLab, 0, 0, 1, 4);
    grid->addWidget(TC, 1, 0);
    grid->addWidget(MyLambX, 1, 1);
    grid->addWidget(HC, 1, 2);
    grid->addWidget(MyCap, 1, 3);
    grid->addWidget(VisBox, 2, 0, 1, 3);
    grid->addWidget(NumStr, 2, 3);
    grid->addWidget(TLab, 3, 0, 1, 2);
    grid->addWidget(_Ti, 3, 2);
    grid->addWidget(TempBtn, 3, 3);
    grid->setColumnStretch(1, 1);
    // The fixed heights of both panels are what FitHeight adds up.
    MaterialPanel->setFixedHeight(101);
    column->addWidget(MaterialPanel);

    HSPanel = new QGroupBox(QStringLiteral("Heat source:"), this);
    HSPanel->setObjectName(QStringLiteral("HSPanel"));
    auto* row = new QHBoxLayout(HSPanel);
    row->setContentsMargins(4, 0, 4, 2);
    QLab = new QLabel(QStringLiteral("Q (W)="), HSPanel);
    QLab->setObjectName(QStringLiteral("QLab"));
    _Q = NumberField(HSPanel, "_Q");
    Qbtn = new QPushButton(QStringLiteral("Apply"), HSPanel);
    Qbtn->setObjectName(QStringLiteral("Qbtn"));
    row->addWidget(QLab, 1);
    row->addWidget(_Q);
    row->addWidget(Qbtn);
    HSPanel->setFixedHeight(45);
    column->addWidget(HSPanel);
    column->addStretch(1);

    connect(TempBtn, &QPushButton::clicked, this, &ObjectPropertiesWindow::TempBtnClick);
    connect(Qbtn, &QPushButton::clicked, this, &ObjectPropertiesWindow::QbtnClick);
    connect(VisBox, &QCheckBox::clicked, this, &ObjectPropertiesWindow::VisBoxClick);
    resize(330, 150);
    // The window starts in its empty state, with both counts zero.
    ShowEmpty();
}

void ObjectPropertiesWindow::ShowEmpty() {
    // Zero counts go to the confirmations until the next summary arrives.
    boxes_ = heatSources_ = 0;
    Show(InspectorView({}, MaterialList()));
}

void ObjectPropertiesWindow::ShowSummary(const MaterialSelectionSummary& summary, const MaterialList& list) {
    // The counts are kept for the confirmations that the Apply buttons ask for.
    boxes_ = summary.Boxes;
    heatSources_ = summary.HeatSources;
    Show(InspectorView(summary, list));
}

void ObjectPropertiesWindow::Show(const ObjectInspectorView& v) {
    setWindowTitle(Q(v.Caption));
    MaterialPanel->setVisible(v.MaterialPanelVisible);
    MaterialPanel->setTitle(Q(v.MaterialPanelCaption));
    MatLab->setVisible(v.MatLabVisible);
    MatLab->setText(Q(v.MatLab));
    for (QLabel* label : {TC, MyLambX, HC, MyCap}) label->setVisible(v.ValuesVisible);
    MyLambX->setText(Q(v.MyLambX));
    MyCap->setText(Q(v.MyCap));
    TLab->setText(Q(v.TLab));
    QLab->setText(Q(v.QLab));
    HSPanel->setVisible(v.HSPanelVisible);
    HSPanel->setTitle(Q(v.HSPanelCaption));
    NumStr->setVisible(v.NumStrVisible);
    NumStr->setText(Q(v.NumStr));
    // While the flag is set, VisBoxClick returns at once, so setting the box here applies nothing
    // to the selection. The grayed state is shown whenever the view asks for three states,
    // whatever VisBoxChecked says.
    settingVisBox_ = true;
    VisBox->setTristate(v.VisBoxThreeStates);
    VisBox->setCheckState(v.VisBoxThreeStates ? Qt::PartiallyChecked
                                              : (v.VisBoxChecked ? Qt::Checked : Qt::Unchecked));
    settingVisBox_ = false;
    _Ti->setText(Q(FormatStoredValue(v.Ti)));
    _Q->setText(Q(FormatStoredValue(v.Q)));
    // The placeholder label shows only when neither panel does.
    Label1->setVisible(!v.MaterialPanelVisible && !v.HSPanelVisible);
    FitHeight();
}

void ObjectPropertiesWindow::FitHeight() {
    int height = 0;
    // isVisibleTo(this) answers as if the window were shown, so the height comes out right even
    // while the window is hidden. With the fixed panel heights, both panels give 101 + 45 + 2 =
    // 148, the material panel alone 103, and the heat-source panel alone 47.
    if (MaterialPanel->isVisibleTo(this) && HSPanel->isVisibleTo(this))
        height = MaterialPanel->height() + HSPanel->height() + 2;
    else if (MaterialPanel->isVisibleTo(this))
        height = MaterialPanel->height() + 2;
    else if (HSPanel->isVisibleTo(this))
        height = HSPanel->height() + 2;
    else
        height = Label1->sizeHint().height() + 2;
    // The layout's minimum follows the panels shown now, not those of the last selection: a
    // window that showed the material panel shrinks to the heat source's.
    layout()->activate();
    resize(width(), height);
}

void ObjectPropertiesWindow::TempBtnClick() {
    float temperature = 0;
    // Text that is not a number in range is reported, and nothing else changes.
    if (!FieldValue(_Ti, temperature)) {
        diagnostics_.Notify(platform::MessageKind::Information,
                            "The initial temperature must be a number from -100000 to 100000.");
        return;
    }
    // If the confirmation for boxes_ boxes is refused, the flags are left untouched and no signal
    // goes out.
    if (!ConfirmStartTemperature(boxes_, diagnostics_)) return;
    state_.Flags.ProjectSaved = 0;
    // The caption goes back to its plain text, replacing whatever Show set for this selection.
    TLab->setText(QStringLiteral("Initial temperature T="));
    // A new start temperature clears the flag for valid temperatures; a new power in QbtnClick
    // does not.
    state_.Flags.TemperaturesValid = 0;
    emit StartTemperatureApplied(temperature);
}

void ObjectPropertiesWindow::QbtnClick() {
    float watts = 0;
    if (!FieldValue(_Q, watts)) {
        diagnostics_.Notify(platform::MessageKind::Information,
                            "The heat source power must be a number from -100000 to 100000.");
        return;
    }
    if (!ConfirmHeatSource(heatSources_, diagnostics_)) return;
    state_.Flags.ProjectSaved = 0;
    QLab->setText(QStringLiteral("Q (W)="));
    emit HeatSourceApplied(watts);
}

void ObjectPropertiesWindow::VisBoxClick() {
    if (settingVisBox_) return;
    // From the grayed state a click ticks the box: every selected box becomes visible.
    const bool ticked = VisBox->checkState() != Qt::Unchecked;
    settingVisBox_ = true;
    // Three states are switched off, so later clicks only toggle between ticked and unticked.
    VisBox->setTristate(false);
    VisBox->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    settingVisBox_ = false;
    // The count label is hidden once the visibility has been changed.
    NumStr->hide();
    // The signal carries hidden, which is the opposite of ticked.
    emit VisibilityApplied(!ticked);
}

void ObjectPropertiesWindow::SetRunLock(bool running) {
    // Labels stay enabled; only the controls that change the selection's values are locked.
    for (QWidget* control : std::initializer_list<QWidget*>{VisBox, _Ti, _Q, Qbtn, TempBtn})
        control->setEnabled(!running);
}

}  // namespace fento::gui
