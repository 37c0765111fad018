/*
 * Non-modal panel that edits an ArrowSettings it holds by reference. Each control writes into the
 * settings as soon as it changes and emits RefreshRequested, or ColourModeChanged for the colour
 * mode, so there is no apply step and Close only hides the panel. Five scroll bars are built from
 * a table that pairs each bar with the int field it drives. barChanged derives the arrow length
 * and the dragging flag from those values, and barReleased clears the flag. The normalise box also
 * shows or hides the label whose text the owner sets through SetNormText.
 */
#include "post/view2d/gui/HeatFlowArrowDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/gui/WindowRoles.h"
#include "post/view2d/Arrows2D.h"
#include "post/view2d/gui/QtCanvas2D.h"

namespace fento::gui {

HeatFlowArrowDialog::HeatFlowArrowDialog(ArrowSettings& settings, QWidget* parent) : QDialog(parent), settings_(settings) {
    setObjectName(QStringLiteral("Qarrform"));
    setWindowTitle(QStringLiteral("Heat flow arrays"));
    SetSecondaryWindowRole(this, Qt::Dialog);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // A row holds the object name, caption, range, single and page step, and the settings field
    // the bar drives.
    struct ArrowBar {
        const char* name;
        const char* caption;
        int min, max, small, large;
        int* position;
    };
    const ArrowBar bars[] = {
        {"ScrollBarLength", "Length", 0, 100, 5, 50, &settings_.LengthPosition},
        {"ScrollBarArrTop", "Head", 0, 100, 5, 10, &settings_.HeadPosition},
        {"ScrollBarPix", "Density", 1, 100, 1, 10, &settings_.DensityPosition},
        {"OffsetX", "Offset X", 0, 100, 1, 10, &settings_.OffsetXPosition},
        {"Offsety", "Offset Y", 0, 100, 1, 10, &settings_.OffsetYPosition},
    };
    for (const ArrowBar& entry : bars) {
        auto* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QString::fromLatin1(entry.name));
        bar->setRange(entry.min, entry.max);
        bar->setSingleStep(entry.small);
        bar->setPageStep(entry.large);
        // The value is set before the connection is made, so the initial position neither writes
        // back nor emits a refresh.
        bar->setValue(*entry.position);
        bar->setMinimumWidth(160);
        int* position = entry.position;
        // The lambda writes through a pointer into settings_, so the settings must outlive the
        // dialog.
        connect(bar, &QScrollBar::valueChanged, this, [this, position](int value) {
            *position = value;
            barChanged();
        });
        connect(bar, &QScrollBar::sliderReleased, this, &HeatFlowArrowDialog::barReleased);
        form->addRow(QString::fromLatin1(entry.caption), bar);
    }
    // This matches the maximum of the density bar.
    settings_.DensityMax = 100;
    layout->addLayout(form);
    auto check = [this, layout](const char* name, const QString& text, bool* value) {
        auto* box = new QCheckBox(text, this);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(*value);
        layout->addWidget(box);
        // Like the bars, each box writes through a pointer into the settings and asks for a
        // redraw.
        connect(box, &QCheckBox::toggled, this, [this, value](bool on) {
            *value = on;
            emit RefreshRequested();
        });
        return box;
    };
    check("Crosspattern", QStringLiteral("Cross pattern"), &settings_.CrossPattern);
    check("Fillhead", QStringLiteral("Fill head"), &settings_.FillHead);
    QCheckBox* normalize = check("Normalize", QStringLiteral("Normalize subareas"), &settings_.Normalize);
    qlabel_ = new QLabel(this);
    qlabel_->setObjectName(QStringLiteral("Qlabel"));
    layout->addWidget(qlabel_);
    // The label follows the normalise box, and its initial visibility is set to match it right
    // after.
    connect(normalize, &QCheckBox::toggled, qlabel_, &QLabel::setVisible);
    qlabel_->setVisible(settings_.Normalize);

    auto* group = new QGroupBox(QStringLiteral("Array color"), this);
    group->setObjectName(QStringLiteral("ColorGroup"));
    auto* groupLayout = new QVBoxLayout(group);
    auto* items = new QButtonGroup(this);
    const char* captions[3] = {"Color coded", "Background opposite", "Defined"};
    for (int item = 0; item < 3; ++item) {
        auto* radio = new QRadioButton(QString::fromLatin1(captions[item]), group);
        items->addButton(radio, item);
        groupLayout->addWidget(radio);
    }
    // ColourMode must be 0 to 2 to match a button id; otherwise button() gives null.
    items->button(static_cast<int>(settings_.ColourMode))->setChecked(true);
    connect(items, &QButtonGroup::idClicked, this, [this](int item) {
        // Ids 0, 1 and 2 map to ArrowColourMode in the order of the captions.
        settings_.ColourMode = static_cast<ArrowColourMode>(item);
        emit ColourModeChanged();
    });
    auto* colour = new QPushButton(QStringLiteral("Color"), group);
    colour->setObjectName(QStringLiteral("Color"));
    groupLayout->addWidget(colour);
    connect(colour, &QPushButton::clicked, this, [this, items] {
        const QColor chosen = QColorDialog::getColor(ToQColor(settings_.ArrowColor), this);
        if (chosen.isValid())
            settings_.ArrowColor = static_cast<Colour>(chosen.red()) | (static_cast<Colour>(chosen.green()) << 8) |
                                   (static_cast<Colour>(chosen.blue()) << 16);
        // Even when the colour dialog is cancelled, the mode switches to "Defined" if it was not
        // already set.
        if (settings_.ColourMode == ArrowColourMode::Defined) {
            emit RefreshRequested();
        } else {
            items->button(2)->setChecked(true);
            settings_.ColourMode = ArrowColourMode::Defined;
            emit ColourModeChanged();
        }
    });
    layout->addWidget(group);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close hides the dialog rather than destroying it, so the settings and connections stay in
    // place for the next show.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::hide);
    layout->addWidget(close);
}

QScrollBar* HeatFlowArrowDialog::Bar(const char* name) const { return findChild<QScrollBar*>(QString::fromLatin1(name)); }
QCheckBox* HeatFlowArrowDialog::Check(const char* name) const { return findChild<QCheckBox*>(QString::fromLatin1(name)); }
// The index relies on findChildren listing the three radios in creation order; an index outside 0
// to 2 gives null through value().
QRadioButton* HeatFlowArrowDialog::ColourItem(int item) const { return findChildren<QRadioButton*>().value(item); }

void HeatFlowArrowDialog::SetNormText(const QString& text) { qlabel_->setText(text); }

void HeatFlowArrowDialog::barChanged() {
    // The length is four times the bar position: 25 gives 100.
    settings_.ArrowLength = 4 * settings_.LengthPosition;
    // While the bar is dragged only the arrows follow; a click or key step ends at once.
    QScrollBar* bar = qobject_cast<QScrollBar*>(sender());
    // sender() is null when this is called directly, and isSliderDown is true only while the
    // handle is held, so a click or key step leaves the flag false.
    settings_.ArrowBarDragging = bar && bar->isSliderDown();
    emit RefreshRequested();
}

void HeatFlowArrowDialog::barReleased() {
    // After a drag, this refresh draws with the dragging flag cleared.
    settings_.ArrowBarDragging = false;
    emit RefreshRequested();
}

}  // namespace fento::gui
