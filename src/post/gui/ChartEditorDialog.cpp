/*
 * Edits a live QChart in a modal dialog: the chart's title, legend and background, the title and
 * range of its left or bottom axis, and the visibility, pen and markers of each XY series, each
 * change going straight to the chart. The constructor builds three group boxes and then fills
 * their fields from the chart. While fields are being filled, showing_ is set, so their change
 * handlers do not write back. A range typed by hand is checked by ChartRangeRefusal, set on the
 * axes or through the window's ShowValueRange hook, and then marked as fixed on the axes. Run
 * places the dialog beside its owner so that it covers the plot as little as it can.
 */
#include "post/gui/ChartEditorDialog.h"

#include <QAbstractAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QPixmap>
#include <QHBoxLayout>
#include <QLegend>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointF>
#include <QPushButton>
#include <QSpinBox>
#include <QValueAxis>
#include <QVariant>
#include <QVBoxLayout>
#include <QXYSeries>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "core/DialogOpenScope.h"
#include "core/gui/NumberField.h"
#include "core/gui/TextEdit.h"
#include "core/gui/WindowRoles.h"
#include "post/gui/ChartAxisSetup.h"

namespace fento::gui {

namespace {

// Sets an axis range by hand. A value axis takes it through the chart windows' own set-up, which
// keeps its ticks to a few dozen whatever interval it had (a range far wider than an old tick
// interval would otherwise build a tick item for every interval); the time-string axis keeps
// the labels its window gives it.
void SetAxisRange(QAbstractAxis* axis, double low, double high) {
    // QCategoryAxis derives from QValueAxis, so the cast alone would also take the time-string
    // axis.
    auto* values = qobject_cast<QValueAxis*>(axis);
    if (values && !qobject_cast<QCategoryAxis*>(axis))
        SetUpValueAxis(*values, low, high);
    else
        axis->setRange(low, high);
}

// Marks the axes' present ranges as fixed (after the window's own axes have followed them).
void KeepFixedRanges(const QList<QAbstractAxis*>& axes) {
    // The ends are stored in plotted numbers, exactly as HasFixedRange later compares them. An
    // axis that is not a QValueAxis gets no mark.
    for (QAbstractAxis* axis : axes)
        if (const auto* values = qobject_cast<const QValueAxis*>(axis)) SetFixedRange(*axis, std::pair{values->min(), values->max()});
}

// A range end in the editor's fields: enough digits to tell the ends of the narrowest range
// the chart shows apart, '.' as the decimal point, no trailing zeros.
QString RangeText(double value) {
    // With twelve significant digits, 0.30000000000000004 reads "0.3".
    char buffer[40];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(end.ptr - buffer));
}

void ShowColour(QPushButton* button, const QColor& colour) {
    button->setText(colour.name());
    QPixmap swatch(14, 14);
    swatch.fill(colour);
    button->setIcon(QIcon(swatch));
}

}  // namespace

ChartEditorDialog::ChartEditorDialog(QChart& chart, ChartEditorHooks hooks, QWidget* parent)
    : QDialog(parent), chart_(chart), hooks_(std::move(hooks)) {
    setWindowTitle(QStringLiteral("Edit chart"));
    setObjectName(QStringLiteral("ChartEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildChartBox());
    layout->addWidget(BuildAxisBox());
    layout->addWidget(BuildSeriesBox());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Return in a field applies the field; it presses no button (a colour dialog or the close).
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // These run only after all three boxes exist, since ShowAxis touches the range fields and the
    // refusal label.
    ShowAxis();
    ShowSeries();
}

void ChartEditorDialog::Run(QWidget& owner, QChart& chart, State& state, ChartEditorHooks hooks) {
    const DialogOpenScope open(state);
    ChartEditorDialog editor(chart, std::move(hooks), &owner);
    // Its own size before it is placed: a dialog not yet shown has a stand-in size, and placed
    // by that it grew past the screen's bottom when it took its real size.
    editor.adjustSize();
    QRect plot;
    // A chart that is in no view leaves plot empty, so no candidate covers any of it.
    if (chart.scene() && !chart.scene()->views().isEmpty()) {
        const QGraphicsView* view = chart.scene()->views().front();
        // The plot area is mapped from chart coordinates to the scene, then to the view, then to
        // global screen coordinates.
        const QRect inView = view->mapFromScene(chart.mapRectToScene(chart.plotArea())).boundingRect();
        plot = QRect(view->viewport()->mapToGlobal(inView.topLeft()), inView.size());
    }
    const QRect ownerFrame = FrameRect(owner.window());
    // The screen under the centre of the owner's frame is used, else the owner's own screen. With
    // neither, the dialog keeps Qt's own placement.
    const QScreen* screen = QGuiApplication::screenAt(ownerFrame.center());
    if (!screen) screen = owner.screen();
    if (screen) {
        // The candidates are frames, so the client size is grown by the frame margins.
        const QSize frameSize = editor.size().grownBy(FrameMargins(&editor));
        const QRect place = FirstPlace(frameSize, ownerFrame, plot, screen->availableGeometry(), MainMenuArea());
        editor.move(place.topLeft());  // taken as the frame's corner; no longer centred over the owner
    }
    ExecOver(&editor, &owner);
}

// Tries four frames that touch the owner's frame: to its right and to its left with tops aligned,
// then below and above it with left edges aligned. Each is moved by KeepFrameOnScreen. The result
// is the frame covering least of the plot; a tie goes to the one covering least of the owner, then
// to the earlier candidate. Example: an owner spanning x 100 … 899 with a 400 × 300 frame gives
// (900, 100) first.
QRect ChartEditorDialog::FirstPlace(const QSize& frameSize, const QRect& owner, const QRect& plot,
                                    const QRect& available, const QRect& keepFree) {
    const QSize size = frameSize;
    // QRect::right() is left + width − 1, which is why 1 is added.
    const QPoint corners[] = {QPoint(owner.right() + 1, owner.top()), QPoint(owner.left() - size.width(), owner.top()),
                              QPoint(owner.left(), owner.bottom() + 1), QPoint(owner.left(), owner.top() - size.height())};
    const auto covered = [](const QRect& a, const QRect& b) {
        const QRect both = a.intersected(b);
        // Areas are multiplied in 64 bits, and an empty intersection counts as 0.
        return both.isEmpty() ? 0LL : static_cast<long long>(both.width()) * both.height();
    };
    QRect best;
    long long bestPlot = 0, bestOwner = 0;
    for (const QPoint& corner : corners) {
        const QRect frame = KeepFrameOnScreen(QRect(corner, size), available, keepFree);
        const long long onPlot = covered(frame, plot), onOwner = covered(frame, owner);
        // best.isNull() takes the first candidate; the strict comparisons keep the earlier
        // candidate on a tie.
        if (best.isNull() || onPlot < bestPlot || (onPlot == bestPlot && onOwner < bestOwner)) {
            best = frame;
            bestPlot = onPlot;
            bestOwner = onOwner;
        }
    }
    return best;
}

// Reverses TitleOf. &amp; is replaced last, so an escaped "&amp;lt;" becomes the text "&lt;" and
// not "<".
QString ChartEditorDialog::TitleLines(const QString& chartTitle) {
    // The windows write a title of several lines as escaped text joined by <br>.
    QStringList lines = chartTitle.split(QStringLiteral("<br>"));
    for (QString& line : lines)
        line.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return lines.join(QLatin1Char('\n'));
}

QString ChartEditorDialog::TitleOf(const QString& lines) {
    // Each line is escaped and the lines are joined with <br>. Trailing empty lines are dropped,
    // so a final newline in the field adds no empty line to the title. Three blanks become "
    // &nbsp; ", and all three are shown.
    QStringList html;
    // A chart title is shown as rich text, which takes a run of blanks as one: every blank after
    // the first of a run is written as a non-breaking one, so that "°C   Max:" keeps its three.
    for (const QString& line : lines.split(QLatin1Char('\n')))
        html.append(line.toHtmlEscaped().replace(QStringLiteral("  "), QStringLiteral(" &nbsp;")));
    while (!html.isEmpty() && html.back().isEmpty()) html.removeLast();
    return html.join(QStringLiteral("<br>"));
}

QWidget* ChartEditorDialog::BuildChartBox() {
    auto* box = new QGroupBox(QStringLiteral("Chart"), this);
    auto* form = new QFormLayout(box);
    title_ = new TextEdit(box);
    title_->setObjectName(QStringLiteral("ChartTitle"));
    title_->setPlainText(TitleLines(chart_.title()));
    title_->setFixedHeight(title_->fontMetrics().lineSpacing() * 3 + 12);
    // Tab moves the focus instead of typing a tab into the title.
    title_->setTabChangesFocus(true);
    // This is connected after setPlainText, so filling the field does not rewrite the title. From
    // then on each keystroke does.
    connect(title_, &QPlainTextEdit::textChanged, this, [this] { chart_.setTitle(TitleOf(title_->toPlainText())); });
    form->addRow(QStringLiteral("Title"), title_);
    legend_ = new QCheckBox(QStringLiteral("Show legend"), box);
    legend_->setObjectName(QStringLiteral("LegendVisible"));
    legend_->setChecked(chart_.legend()->isVisible());
    connect(legend_, &QCheckBox::toggled, this, [this](bool on) { chart_.legend()->setVisible(on); });
    form->addRow(legend_);
    background_ = new QPushButton(box);
    background_->setObjectName(QStringLiteral("BackgroundColour"));
    // A brush that is not solid, such as a gradient, has no single colour, so the colour dialog
    // starts from white.
    if (chart_.backgroundBrush().style() == Qt::SolidPattern)
        ShowColour(background_, chart_.backgroundBrush().color());
    else
        background_->setText(QStringLiteral("Shaded"));  // the window's "Blue panel"
    connect(background_, &QPushButton::clicked, this, [this] {
        const QBrush present = chart_.backgroundBrush();
        const QColor colour = QColorDialog::getColor(present.style() == Qt::SolidPattern ? present.color() : QColor(Qt::white),
                                                     this, QStringLiteral("Background"));
        // A cancelled dialog gives an invalid colour and leaves the background as it is.
        if (!colour.isValid()) return;
        chart_.setBackgroundBrush(colour);
        ShowColour(background_, colour);
    });
    form->addRow(QStringLiteral("Background"), background_);
    return box;
}

QWidget* ChartEditorDialog::BuildAxisBox() {
    auto* box = new QGroupBox(QStringLiteral("Axes"), this);
    auto* form = new QFormLayout(box);
    axis_ = new QComboBox(box);
    axis_->setObjectName(QStringLiteral("AxisChoice"));
    axis_->addItem(QStringLiteral("Left axis"));
    axis_->addItem(QStringLiteral("Bottom axis"));
    connect(axis_, &QComboBox::currentIndexChanged, this, &ChartEditorDialog::ShowAxis);
    form->addRow(QStringLiteral("Axis"), axis_);
    axisTitle_ = new QLineEdit(box);
    axisTitle_->setObjectName(QStringLiteral("AxisTitle"));
    // textEdited fires only on typing, not on ShowAxis's setText. The title goes to every axis of
    // the chosen side.
    connect(axisTitle_, &QLineEdit::textEdited, this, &ChartEditorDialog::ApplyAxisTitle);
    form->addRow(QStringLiteral("Title"), axisTitle_);
    automatic_ = new QCheckBox(QStringLiteral("Automatic range"), box);
    automatic_->setObjectName(QStringLiteral("AxisAutomatic"));
    // The box is checked before its handler is connected, since that handler touches minimum_ and
    // maximum_, which are made further down.
    automatic_->setChecked(true);
    connect(automatic_, &QCheckBox::toggled, this, [this](bool on) {
        minimum_->setEnabled(!on);
        maximum_->setEnabled(!on);
        // Unchecking only enables the fields; the range becomes fixed when one is applied.
        if (showing_ || !on) return;
        // The window fits both axes: the other axis keeps a range fixed here.
        const Side other = ChosenSide() == Side::Left ? Side::Bottom : Side::Left;
        std::optional<QPointF> kept;
        const QList<QAbstractAxis*> others = Axes(other);
        if (!others.isEmpty() && HasFixedRange(*others.front())) {
            // HasFixedRange holds only for a QValueAxis, which makes this cast valid.
            const auto* values = static_cast<const QValueAxis*>(others.front());
            kept = QPointF(values->min(), values->max());
        }
        refusal_->hide();
        // The chosen side loses its marks before FitAxes. The other side gets its range back
        // afterwards and is marked again.
        for (QAbstractAxis* axis : Axes(ChosenSide())) SetFixedRange(*axis, std::nullopt);
        if (hooks_.FitAxes) hooks_.FitAxes();
        if (kept) {
            for (QAbstractAxis* axis : others) SetAxisRange(axis, kept->x(), kept->y());
            if (hooks_.AxesChanged) hooks_.AxesChanged();
            KeepFixedRanges(others);
        }
        ShowAxis();
    });
    form->addRow(automatic_);
    auto* range = new QHBoxLayout;
    minimum_ = new NumberField(NumberField::Kind::Real, -1e300, 1e300, 6, box);
    minimum_->setObjectName(QStringLiteral("AxisMinimum"));
    minimum_->setAccessibleName(QStringLiteral("Minimum"));
    maximum_ = new NumberField(NumberField::Kind::Real, -1e300, 1e300, 6, box);
    maximum_->setObjectName(QStringLiteral("AxisMaximum"));
    maximum_->setAccessibleName(QStringLiteral("Maximum"));
    for (NumberField* field : {minimum_, maximum_}) {
        field->setEnabled(false);
        // editingFinished fires on Return or when the field loses focus, and each time both ends
        // are applied.
        connect(field, &QLineEdit::editingFinished, this, &ChartEditorDialog::ApplyAxisRange);
        range->addWidget(field);
    }
    form->addRow(QStringLiteral("Minimum, maximum"), range);
    refusal_ = new QLabel(box);
    refusal_->setObjectName(QStringLiteral("Refusal"));
    refusal_->setWordWrap(true);
    refusal_->setStyleSheet(QStringLiteral("color: #c00000"));
    refusal_->hide();
    form->addRow(refusal_);
    return box;
}

QWidget* ChartEditorDialog::BuildSeriesBox() {
    auto* box = new QGroupBox(QStringLiteral("Series"), this);
    auto* form = new QFormLayout(box);
    series_ = new QComboBox(box);
    series_->setObjectName(QStringLiteral("SeriesChoice"));
    // Series are listed by name, and ChosenSeries finds the first chart series that bears the
    // chosen name.
    for (QAbstractSeries* series : chart_.series())
        if (qobject_cast<QXYSeries*>(series)) series_->addItem(series->name());
    connect(series_, &QComboBox::currentIndexChanged, this, &ChartEditorDialog::ShowSeries);
    form->addRow(QStringLiteral("Series"), series_);
    seriesVisible_ = new QCheckBox(QStringLiteral("Visible"), box);
    seriesVisible_->setObjectName(QStringLiteral("SeriesVisible"));
    connect(seriesVisible_, &QCheckBox::toggled, this, [this](bool on) {
        if (QXYSeries* series = ChosenSeries(); series && !showing_) series->setVisible(on);
    });
    form->addRow(seriesVisible_);
    colour_ = new QPushButton(box);
    colour_->setObjectName(QStringLiteral("SeriesColour"));
    connect(colour_, &QPushButton::clicked, this, [this] {
        QXYSeries* series = ChosenSeries();
        if (!series) return;
        const QColor colour = QColorDialog::getColor(series->pen().color(), this, QStringLiteral("Series colour"));
        if (colour.isValid()) ApplySeriesPen(colour);
    });
    form->addRow(QStringLiteral("Colour"), colour_);
    width_ = new QSpinBox(box);
    width_->setObjectName(QStringLiteral("SeriesWidth"));
    width_->setRange(1, 10);
    // A new width is applied with the present colour. Because ShowSeries sets the spin box under
    // showing_, showing a series does not rewrite its pen.
    connect(width_, &QSpinBox::valueChanged, this, [this] {
        if (QXYSeries* series = ChosenSeries(); series && !showing_) ApplySeriesPen(series->pen().color());
    });
    form->addRow(QStringLiteral("Line width"), width_);
    markers_ = new QCheckBox(QStringLiteral("Point markers"), box);
    markers_->setObjectName(QStringLiteral("SeriesMarkers"));
    connect(markers_, &QCheckBox::toggled, this, [this](bool on) {
        if (QXYSeries* series = ChosenSeries(); series && !showing_) series->setPointsVisible(on);
    });
    form->addRow(markers_);
    // Without any XY series, the whole box is disabled.
    box->setEnabled(series_->count() > 0);
    return box;
}

QList<QAbstractAxis*> ChartEditorDialog::Axes(Side side) const {
    // A side may hold several axes; visible ones are moved first, keeping their order.
    QList<QAbstractAxis*> axes = chart_.axes(side == Side::Left ? Qt::Vertical : Qt::Horizontal);
    // The shown axis leads: the record chart keeps a hidden time-string axis beside its value axis.
    std::stable_partition(axes.begin(), axes.end(), [](const QAbstractAxis* axis) { return axis->isVisible(); });
    return axes;
}

ChartEditorDialog::Side ChartEditorDialog::ChosenSide() const {
    return axis_->currentIndex() == 0 ? Side::Left : Side::Bottom;
}

// Returns null when the list is empty or when the named series is not an XY series.
QXYSeries* ChartEditorDialog::ChosenSeries() const {
    const QString name = series_->currentText();
    for (QAbstractSeries* series : chart_.series())
        if (series->name() == name) return qobject_cast<QXYSeries*>(series);
    return nullptr;
}

void ChartEditorDialog::ShowAxis() {
    const QList<QAbstractAxis*> axes = Axes(ChosenSide());
    // A side without axes leaves the fields as they were.
    if (axes.isEmpty()) return;
    refusal_->hide();
    showing_ = true;
    axisTitle_->setText(axes.front()->titleText());
    // Each axis shows its own state: automatic unless its range was fixed here and still holds.
    automatic_->setChecked(!HasFixedRange(*axes.front()));
    ShowRangeFields();
    showing_ = false;
}

void ChartEditorDialog::ShowRangeFields() {
    const QList<QAbstractAxis*> axes = Axes(ChosenSide());
    if (axes.isEmpty()) return;
    if (auto* values = qobject_cast<QValueAxis*>(axes.front())) {
        // The numbers the labels read: the window may plot the values scaled.
        const double scale = AxisValueScale(*values);
        // ShowRangeFields also runs inside ShowAxis. std::exchange restores the previous value of
        // showing_, so ShowAxis's guard stays set.
        const bool wasShowing = std::exchange(showing_, true);
        // Example: with a scale of 1e8, a plotted range of 0 … 3 shows as 0 … 3e-08.
        minimum_->setText(RangeText(values->min() / scale));
        maximum_->setText(RangeText(values->max() / scale));
        showing_ = wasShowing;
    }
}

void ChartEditorDialog::ApplyAxisTitle() {
    // Every axis of the side, the hidden time-string axis included, gets the same title.
    for (QAbstractAxis* axis : Axes(ChosenSide())) axis->setTitleText(axisTitle_->text());
}

void ChartEditorDialog::ApplyAxisRange() {
    // Nothing happens while fields are being filled, or while the range is automatic.
    if (showing_ || automatic_->isChecked()) return;
    const QList<QAbstractAxis*> axes = Axes(ChosenSide());
    if (axes.isEmpty()) return;
    const double low = minimum_->Value(), high = maximum_->Value();
    QString refusal = minimum_->RefusalText();
    if (refusal.isEmpty()) refusal = maximum_->RefusalText();
    // The left axis is plotted scaled when the window offers ShowValueRange. The window then
    // replots in label numbers, and MinPlottedSpan does not apply.
    const bool scaled = ChosenSide() == Side::Left && hooks_.ShowValueRange;
    if (refusal.isEmpty()) refusal = ChartRangeRefusal(low, high, scaled);
    // A refused range leaves the chart as it is, and the fields show what the chart shows.
    refusal_->setText(refusal);
    refusal_->setVisible(!refusal.isEmpty());
    if (refusal.isEmpty()) {
        if (scaled) {
            hooks_.ShowValueRange(low, high);
        } else {
            // Label numbers are turned back into plotted ones with the leading axis's scale.
            // Example: a scale of 1e8 and 0 … 3e-8 sets 0 … 3 on every axis of the side.
            const double scale = AxisValueScale(*axes.front());
            for (QAbstractAxis* axis : axes) SetAxisRange(axis, low * scale, high * scale);
            if (hooks_.AxesChanged) hooks_.AxesChanged();
        }
        // The axes are marked after the window has redrawn, so the marks hold the ends the axes
        // finally show.
        KeepFixedRanges(axes);
    }
    ShowRangeFields();
}

void ChartEditorDialog::ShowSeries() {
    QXYSeries* series = ChosenSeries();
    if (!series) return;
    showing_ = true;
    seriesVisible_->setChecked(series->isVisible());
    ShowColour(colour_, series->pen().color());
    // A pen width of 0 is raised to 1, the spin box's least value.
    width_->setValue(std::max(1, series->pen().width()));
    markers_->setChecked(series->pointsVisible());
    showing_ = false;
}

// The pen's other settings are kept; only its colour and, from the spin box, its width are
// replaced.
void ChartEditorDialog::ApplySeriesPen(const QColor& colour) {
    QXYSeries* series = ChosenSeries();
    if (!series) return;
    QPen pen = series->pen();
    pen.setColor(colour);
    pen.setWidth(width_->value());
    series->setPen(pen);
    ShowColour(colour_, colour);
}

}  // namespace fento::gui
