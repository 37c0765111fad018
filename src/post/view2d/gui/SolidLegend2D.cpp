/*
 * Shows the material legend as a panel. LayOutMaterialLegend2D turns the view's legend and
 * colours, at the panel's height, into layout_, and PaintOn draws that layout into any rectangle,
 * both for the widget and for a printed page. A resize places the title and foot buttons and lays
 * out again. The width buttons change the fixed width within its bounds, and a left press and
 * release inside the panel emits OptionsRequested.
 */
#include "post/view2d/gui/SolidLegend2D.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "post/view2d/gui/QtCanvas2D.h"

namespace fento::gui {

namespace {

// Height kept free at the bottom for the "<" and ">" buttons.
constexpr int FootHeight = 24;

}  // namespace

SolidLegend2D::SolidLegend2D(const MaterialLegend2D& legend, const std::array<Colour, 16>& colours, QWidget* parent)
    : QWidget(parent), legend_(legend), colours_(colours) {
    setObjectName(QStringLiteral("SolidScalePanel"));
    setFont(QFont(QStringLiteral("Times New Roman"), 9));
    setAutoFillBackground(true);
    setToolTip(QStringLiteral("Click for options"));
    setFixedWidth(DefaultWidth);
    // The title, three bars and the buttons of the foot.
    setMinimumHeight(30 + 3 * LabelHeight() + FootHeight);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("SolidLabel"));
    QFont titleFont = font();
    titleFont.setBold(true);
    title_->setFont(titleFont);
    // The title's clicks belong to the panel.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Makes one foot button; its click calls Widen with its own step, +10 or -10.
    auto button = [this](const char* name, const QString& text, int pixels) {
        auto* tool = new QToolButton(this);
        tool->setObjectName(QString::fromLatin1(name));
        tool->setText(text);
        tool->setFocusPolicy(Qt::NoFocus);
        connect(tool, &QToolButton::clicked, this, [this, pixels] { Widen(pixels); });
        return tool;
    };
    larger_ = button("larger", QStringLiteral("<"), 10);
    smaller_ = button("smaller", QStringLiteral(">"), -10);
    larger_->setToolTip(QStringLiteral("Wider"));
    smaller_->setToolTip(QStringLiteral("Narrower"));
}

QString SolidLegend2D::Title() const { return QString::fromStdString(layout_.Title); }

int SolidLegend2D::LabelHeight() const { return fontMetrics().height(); }

// The width stays within 60 to 600 pixels: 595 + 10 gives 600. Rebuild runs even when the width is
// already at a bound and nothing is resized.
void SolidLegend2D::Widen(int pixels) {
    setFixedWidth(std::clamp(width() + pixels, MinimumWidth, MaximumWidth));
    Rebuild();
}

void SolidLegend2D::Rebuild() {
    // The bars end 2 pixels above the buttons of the foot.
    layout_ = LayOutMaterialLegend2D(legend_, colours_, height() - FootHeight + 8, LabelHeight());
    title_->setText(Title());
    update();
}

// The title takes a 20-pixel strip at the top. The two 24-pixel buttons sit side by side at the
// left of the foot, then the entries are laid out for the new height.
void SolidLegend2D::resizeEvent(QResizeEvent*) {
    title_->setGeometry(4, 4, width() - 8, 20);
    const int buttonWidth = 24;
    larger_->setGeometry(2, height() - FootHeight, buttonWidth, FootHeight - 2);
    smaller_->setGeometry(4 + buttonWidth, height() - FootHeight, buttonWidth, FootHeight - 2);
    Rebuild();
}

void SolidLegend2D::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    PaintOn(p, rect(), false);  // the title is a label here
}

// Every layout coordinate is scaled by the ratio of the area's height to the panel's: a 400-high
// panel drawn 3000 high scales by 7.5, x offsets included. Label width comes from the area's own
// width.
void SolidLegend2D::PaintOn(QPainter& p, const QRect& area, bool withTitle) const {
    const double s = static_cast<double>(area.height()) / std::max(height(), 1);
    auto scaled = [s](double v) { return static_cast<int>(std::lround(v * s)); };
    p.save();
    QFont labelFont = font();
    // The label font is the label height less 3, scaled and set in pixels, never below 1.
    labelFont.setPixelSize(std::max(scaled(LabelHeight() - 3), 1));
    p.setFont(labelFont);
    const QFontMetrics metrics(labelFont, p.device());
    if (withTitle) {
        QFont titleFont = labelFont;
        titleFont.setBold(true);
        p.setFont(titleFont);
        p.setPen(Qt::black);
        p.drawText(QRect(area.x() + scaled(4), area.y() + scaled(4), area.width() - scaled(8), scaled(20)),
                   Qt::AlignLeft | Qt::AlignVCenter, Title());
        p.setFont(labelFont);
    }
    const int labelLeft = area.x() + scaled(25);
    // Kept at 1 or more so that elidedText always gets a positive width.
    const int labelWidth = std::max(area.width() - scaled(27), 1);
    for (const MaterialLegendEntry2D& entry : layout_.Entries) {
        const QRect bar(area.x() + scaled(2), area.y() + scaled(entry.BarTop), scaled(20),
                        std::max(scaled(entry.BarHeight), 1));
        p.fillRect(bar, ToQColor(entry.Color));
        p.setPen(Qt::darkGray);
        p.setBrush(Qt::NoBrush);
        p.drawRect(bar.adjusted(0, 0, -1, -1));
        // A label that does not fit ends in an ellipsis; "<" widens the panel.
        const QString text = metrics.elidedText(QString::fromStdString(entry.Label), Qt::ElideRight, labelWidth);
        // The label box is at least one font line tall, so scaled-down text is not clipped.
        const int labelHeight = std::max(scaled(LabelHeight()), metrics.height());
        p.setPen(Qt::black);
        p.drawText(QRect(labelLeft, area.y() + scaled(entry.LabelTop), labelWidth, labelHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    p.restore();
}

// Only a left press arms the click.
void SolidLegend2D::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

// A click needs a left press and a left release, with the release inside the panel; any release
// disarms it.
void SolidLegend2D::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click) emit OptionsRequested();
}

}  // namespace fento::gui
