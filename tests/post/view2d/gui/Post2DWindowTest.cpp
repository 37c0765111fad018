// The 2-D post-processor window on the solved sample wall.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "../../Post3DTestSupport.h"
#include "post/view2d/gui/QtCanvas2D.h"
#include "post/view2d/gui/SolidLegend2D.h"
#include "post/view2d/gui/CutPlaneDialog.h"
#include "post/view2d/gui/MaterialLegend2DDialog.h"
#include "post/view2d/gui/Post2DWindow.h"
#include "post/view2d/gui/HeatFlowArrowDialog.h"
#include "post/gui/ShortcutsWindow.h"
#include "post/view2d/gui/ColourScale2DDialog.h"
#include "post/view2d/gui/TempLegend2D.h"
#include "post/view2d/gui/IsothermDialog.h"
#include "post/view2d/gui/ViewArea2D.h"
#include "shell/messages/gui/QtDiagnostics.h"

using namespace fento;

namespace {

// The middle of a scroll bar's trough after its handle, or a null point when the handle is at the
// end. An arrow pressed while the machine is slow repeats, so a fixed point of the trough may
// already lie under the handle.
QPoint TroughAfterHandle(const QScrollBar* bar) {
    struct Peek : QScrollBar {
        static void Options(const QScrollBar* b, QStyleOptionSlider* o) { (b->*&Peek::initStyleOption)(o); }
    };
    QStyleOptionSlider option;
    Peek::Options(bar, &option);
    const QRect page = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddPage, bar);
    return page.isEmpty() ? QPoint() : page.center();
}

}  // namespace

class Post2DWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<testing::SampleWall> wall_;
    std::unique_ptr<gui::Post2DWindow> form_;

    // The window shown with the cut (x,y) at z = 0.5 and the display chosen.
    void ShowCut(const char* displayButton) {
        form_ = std::make_unique<gui::Post2DWindow>(wall_->state, wall_->diagnostics);
        ShowCutOn();
        if (!form_->Button(displayButton)->isChecked()) form_->Button(displayButton)->click();
    }

    // Shows the window made and cuts at z = 0.5.
    void ShowCutOn() {
        wall_->state.Flags.Post2DDataReady = 0;
        wall_->state.Flags.Post2DViewReady = 0;
        form_->resize(1000, 760);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        gui::CutPlaneDialog* dialog = form_->CutDialog();
        dialog->show();
        dialog->Field(3)->setText(QStringLiteral("0.5"));
        dialog->Upbtn()->click();
    }

private slots:
    void initTestCase() {
        wall_ = std::make_unique<testing::SampleWall>();
        wall_->Solve();
    }

    void CellByCellTemperatureFieldIsCaptionedAndPainted() {
        ShowCut("Tempbtn");
        form_->View().Method = DrawMethod2D::CellByCell;
        form_->DrawView(27);
        QCOMPARE(form_->windowTitle(), QStringLiteral("Post-2D (x,y) 660 polygons drawn -T"));
        QVERIFY(form_->Legend()->isVisible());
        QCOMPARE(form_->Legend()->BarCount(), 21);
        QCOMPARE(form_->Legend()->Header(), QStringLiteral("Temp [\u00B0C]"));
        // The middle of the cut is coloured, not background.
        const QImage& image = form_->Area()->Image;
        QVERIFY(!image.isNull());
        double x, y;
        form_->View().View.TransformPoint2D(form_->View().Cut.TotXLen2d / 2, form_->View().Cut.TotYLen2d / 2, x, y);
        const QRgb centre = image.pixel(form_->View().View.PixelX(x), form_->View().View.PixelY(y));
        QVERIFY(centre != qRgb(255, 255, 255));
    }

    void ReadoutFollowsTheMouseOverTheCut() {
        ShowCut("Tempbtn");
        form_->Button("HideTool")->click();
        QVERIFY(form_->ToolPanel()->isVisible());
        double x, y;
        Post2DView& view = form_->View();
        view.View.TransformPoint2D(0.3, 0.1, x, y);
        const QPoint at(view.View.PixelX(x), view.View.PixelY(y));
        QTest::mouseMove(form_->Area(), at);
        QTRY_VERIFY(form_->ReadoutLabel("labelT")->text().startsWith(QStringLiteral("T=")));
        QVERIFY(form_->ReadoutLabel("labelT")->text().endsWith(QStringLiteral("\u00B0C")));
        const QString shown = form_->ReadoutLabel("labelx")->text();
        QVERIFY(shown.startsWith(QStringLiteral(" x=")) && shown.endsWith(QStringLiteral(" m")));
        QVERIFY(std::fabs(shown.mid(3, shown.size() - 5).toDouble() - 0.3) < 0.005);
        QCOMPARE(form_->ReadoutLabel("Labeli3d")->text(), QStringLiteral("(z=0.5 m  k=2)"));
        // Off the model the values are cleared.
        QTest::mouseMove(form_->Area(), QPoint(3, 3));
        QTRY_COMPARE(form_->ReadoutLabel("labelT")->text(), QStringLiteral("T="));
    }

    // At the window's first place on a 1600 × 1000 screen, at 1000 pixels and in small windows,
    // with the cut at the upper x face: every readout text fits its label, and no label covers
    // another.
    void PointReadoutFitsItsLabels() {
        const QSize sizes[] = {gui::Post2DWindow::FirstPlacement(QRect(0, 0, 1600, 1000), 0).size(),
                               QSize(1000, 760), QSize(710, 500), QSize(520, 460)};
        for (const QSize& size : sizes) {
            ShowCut("Tempbtn");
            form_->resize(size);
            form_->Button("HideTool")->click();
            form_->CutDialog()->CutItemClick(5);
            QCoreApplication::processEvents();
            double x, y;
            Post2DView& view = form_->View();
            view.View.TransformPoint2D(0.3, 0.5, x, y);
            QTest::mouseMove(form_->Area(), QPoint(view.View.PixelX(x), view.View.PixelY(y)));
            QTRY_VERIFY(form_->ReadoutLabel("labelT")->text().endsWith(QStringLiteral("\u00B0C")));
            QCOMPARE(form_->ReadoutLabel("Labeli3d")->text(), QStringLiteral("(x=0.365 m  i=22)"));
            QVERIFY(form_->ReadoutLabel("LabelQ")->text().startsWith(QStringLiteral("Abs q(3D)=")));
            const char* names[] = {"labelx", "Labely", "Labeli", "Labeli3d", "labelT", "LabelQ", "labelqx", "labelqy", "Labelqz"};
            QWidget* panel = form_->ToolPanel();
            std::vector<QRect> places;
            for (const char* name : names) {
                const QLabel* label = form_->ReadoutLabel(name);
                const QString where = QStringLiteral("%1 at %2x%3: \"%4\"").arg(QLatin1String(name)).arg(size.width()).arg(size.height()).arg(label->text());
                QVERIFY2(label->isVisible(), qPrintable(where));
                QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), qPrintable(where));
                const QRect place(label->mapTo(panel, QPoint(0, 0)), label->size());
                QVERIFY2(panel->rect().contains(place), qPrintable(where));
                for (const QRect& other : places) QVERIFY2(!other.intersects(place), qPrintable(where));
                places.push_back(place);
            }
        }
    }

    // In a small window with the tools shown the scale's bars are low: the labels beside them
    // are lines of text with space between, the lowest and the highest value among them.
    void LegendLabelsStayApartInASmallWindow() {
        ShowCut("Tempbtn");
        form_->resize(710, 500);
        form_->Button("HideTool")->click();
        QVERIFY(form_->ToolPanel()->isVisible());
        QCoreApplication::processEvents();
        form_->DrawView(27);
        gui::TempLegend2D* legend = form_->Legend();
        QVERIFY(legend->isVisible());
        QFont labelFont = legend->font();
        labelFont.setPixelSize(QFontMetrics(legend->font()).height() - 3);
        const int lineHeight = QFontMetrics(labelFont).height();
        const QImage shown = legend->grab().toImage();
        std::vector<int> lines;  // heights of the runs of rows with ink right of the bars
        int run = 0;
        for (int y = 26; y < legend->height() - 28; ++y) {  // between the header and the range buttons
            bool ink = false;
            for (int x = 25; x < shown.width() - 2 && !ink; ++x) ink = qGray(shown.pixel(x, y)) < 100;
            if (ink) ++run;
            else if (run > 0) lines.push_back(std::exchange(run, 0));
        }
        QVERIFY2(lines.size() >= 3, qPrintable(QString::number(lines.size())));
        for (int height : lines) QVERIFY2(height <= lineHeight, qPrintable(QStringLiteral("%1 > %2").arg(height).arg(lineHeight)));
    }

    // A small window asked for with the tools shown (400 × 300) becomes the smallest usable one:
    // every caption fits its button, the scroll bars and the readout keep their widths, nothing
    // overlaps, and the scale has room for bars.
    void SmallWindowWithToolsKeepsEveryPartUsable() {
        ShowCut("Tempbtn");
        form_->Button("HideTool")->click();
        form_->resize(400, 300);
        QCoreApplication::processEvents();
        QVERIFY(form_->ToolPanel()->isVisible());
        for (const QAbstractButton* button : form_->findChildren<QAbstractButton*>()) {
            if (!button->isVisible()) continue;
            const int caption = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(QLatin1Char('&')));
            QVERIFY2(caption + 6 <= button->width(),
                     qPrintable(QStringLiteral("\"%1\": %2 > %3").arg(button->text()).arg(caption + 6).arg(button->width())));
        }
        for (const QScrollBar* bar : form_->ToolPanel()->findChildren<QScrollBar*>()) {
            QVERIFY2(bar->width() >= bar->minimumWidth() && bar->height() >= bar->minimumHeight(), qPrintable(bar->objectName()));
        }
        for (const QLabel* label : form_->ToolPanel()->findChildren<QLabel*>())
            QVERIFY2(label->width() >= label->minimumWidth(), qPrintable(label->objectName()));
        // The parts of the window, and the groups of the tool panel, lie inside it apart.
        const auto apart = [](const QWidget* within, const QList<QWidget*>& parts) {
            std::vector<QRect> places;
            for (const QWidget* part : parts) {
                if (!part->isVisible()) continue;
                const QRect place(part->mapTo(within, QPoint(0, 0)), part->size());
                QVERIFY2(within->rect().contains(place), qPrintable(part->objectName()));
                for (const QRect& other : places) QVERIFY2(!other.intersects(place), qPrintable(part->objectName()));
                places.push_back(place);
            }
        };
        apart(form_.get(), {form_->findChild<QMenuBar*>(), form_->ToolPanel(), form_->Area(), form_->SolidLegend(),
                            form_->Legend(), form_->ToolBar()});
        apart(form_->ToolPanel(), form_->ToolPanel()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        apart(form_->ToolBar(), form_->ToolBar()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
        // Room for three bars between the header and the range buttons.
        const gui::TempLegend2D* legend = form_->Legend();
        QVERIFY(legend->isVisible());
        QVERIFY2(legend->height() - 60 >= 3 * legend->fontMetrics().height(), qPrintable(QString::number(legend->height())));
    }

    void KeysMoveTheViewAndAnUnknownKeyLeavesTheWindowDrawing() {
        ShowCut("Solidbtn");
        Post2DView& view = form_->View();
        QCOMPARE(form_->windowTitle(), QStringLiteral("Post-2D (x,y) 660 polygons drawn -Materials"));
        const double before = view.View.ViewMatrix2D[2][0];
        QTest::keyClick(form_.get(), Qt::Key_Right);
        QVERIFY(std::fabs(view.View.ViewMatrix2D[2][0] - before - 0.1) < 1e-9);
        QTest::keyClick(form_.get(), Qt::Key_F7);
        QTest::keyClick(form_.get(), Qt::Key_Left);
        QVERIFY(std::fabs(view.View.ViewMatrix2D[2][0] - before) < 1e-9);
        QCOMPARE(form_->windowTitle(), QStringLiteral("Post-2D (x,y) 660 polygons drawn -Materials"));
    }

    // C opens the font dialog on the view's own bold face; Cancel and OK alike are followed by
    // the whole picture, not by the outlines alone. The key's release goes to the dialog.
    void FontKeyOpensTheViewsFontAndRedrawsTheWholePicture() {
        ShowCut("Tempbtn");
        form_->DrawView(27);
        const QImage before = form_->Area()->Image.copy();
        for (const bool choose : {false, true}) {
            bool presetBold = false;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                auto* dialog = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
                if (!dialog) return;
                poll.stop();
                presetBold = dialog->currentFont().bold();
                choose ? dialog->accept() : dialog->reject();
            });
            poll.start(0);
            QTest::keyPress(form_.get(), Qt::Key_C);
            QVERIFY(presetBold);
            QVERIFY2(form_->Area()->Image == before, choose ? "OK" : "Cancel");
        }
    }

    // A click on an arrow or in the trough of Rotate, Move or Zoom turns, moves or zooms the
    // picture, and the release draws it whole with the window's own caption.
    void ScrollBarClickDrawsTheWholePicture() {
        ShowCut("Tempbtn");
        form_->Button("HideTool")->click();
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        for (int n : {3, 4, 6}) {
            for (const bool trough : {false, true}) {
                const QString row = QStringLiteral("bar %1 %2").arg(n).arg(trough ? "trough" : "arrow");
                auto* bar = form_->findChild<QScrollBar*>(QStringLiteral("ScrollBar%1").arg(n));
                QVERIFY(bar && bar->isVisible());
                form_->DrawView(27);
                const QImage before = form_->Area()->Image.copy();
                const int value = bar->value();
                const QPoint at = trough ? TroughAfterHandle(bar) : QPoint(bar->width() - 4, bar->height() / 2);
                QVERIFY2(!at.isNull(), qPrintable(row));
                QTest::mouseClick(bar, Qt::LeftButton, {}, at);
                QVERIFY2(bar->value() > value, qPrintable(row));
                const QImage shown = form_->Area()->Image.copy();
                QVERIFY2(shown != before, qPrintable(row));
                QVERIFY2(!form_->windowTitle().startsWith(QStringLiteral("Window size")), qPrintable(row));
                form_->DrawView(27);
                QVERIFY2(form_->Area()->Image == shown, qPrintable(row));
            }
        }
    }

    void CutDialogSwitchesThePlane() {
        ShowCut("Solidbtn");
        gui::CutPlaneDialog* dialog = form_->CutDialog();
        dialog->CutItemClick(4);
        QVERIFY(!dialog->Field(3)->isEnabled());
        QVERIFY(dialog->Field(1)->isEnabled());
        QVERIFY(form_->windowTitle().startsWith(QStringLiteral("Post-2D (y,z) ")));
        QCOMPARE(form_->View().Cut.D2Nx, 30);
        QCOMPARE(form_->View().Cut.D2Ny, 3);
    }

    void IsothermDialogKeepsInvalidRangesOpenAndAppliesAValidOne() {
        ShowCut("Tempbtn");
        gui::IsothermDialog* dialog = form_->IsoDialog();
        struct Case {
            const char *min, *max, *step, *message;
        };
        const Case cases[] = {{"5", "5", "1", "Max must be larger than min!"},
                              {"0", "10", "0", "Temperature step be larger than zero!"},
                              {"0", "10", "2.5", nullptr}};
        for (const Case& c : cases) {
            wall_->diagnostics.Boxes.clear();
            QTimer::singleShot(0, dialog, [&] {
                dialog->Check("automaticrange")->setChecked(false);
                dialog->automaticrangeClick();
                dialog->Field("IsoTemp_Min")->setText(QString::fromLatin1(c.min));
                dialog->Field("IsoTemp_Max")->setText(QString::fromLatin1(c.max));
                dialog->Field("val_isodiff")->setText(QString::fromLatin1(c.step));
                dialog->accept();
                if (dialog->isVisible()) dialog->reject();  // refused: leave the dialog
            });
            form_->Optionsforisotherms1Click();
            if (c.message) {
                QCOMPARE(wall_->diagnostics.Boxes.size(), std::size_t{1});
                QCOMPARE(QString::fromStdString(wall_->diagnostics.Boxes[0].Text), QString::fromLatin1(c.message));
            } else {
                QVERIFY(wall_->diagnostics.Boxes.empty());
            }
        }
        const IsoSettings& iso = form_->View().Iso.Settings;
        QVERIFY(iso.IsoSettingsSet);
        QCOMPARE(iso.IsoStep, 2.5f);
        QCOMPARE(iso.IsoLevelCount, 4);
        QVERIFY(form_->Button("isoBtn")->isChecked());
    }

    void ArrowDialogShowsTheNormalisingFlux() {
        ShowCut("Tempbtn");
        form_->OptionsQarr1Click();
        QVERIFY(form_->ArrowDialog()->isVisible());
        QVERIFY(form_->Button("Qarrbtn")->isChecked());
        QVERIFY(form_->ArrowDialog()->Qlabel()->text().startsWith(QStringLiteral("Max Q=")));
        QVERIFY(form_->ArrowDialog()->Qlabel()->text().endsWith(QStringLiteral(" [W/m\u00B2]")));
        form_->Button("Qarrbtn")->click();
        QVERIFY(!form_->ArrowDialog()->isVisible());
    }

    void PrintedPageShowsFieldLegendAndIsotherms() {
        ShowCut("Tempbtn");
        form_->Button("isoBtn")->click();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        form_->PrintTo(printer);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        // The window draws on its own page again afterwards.
        QCOMPARE(form_->View().View.PageWidthPx, form_->Area()->width());
        const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (renderer.isEmpty()) QSKIP("pdftoppm is not installed: the printed page is not rendered");
        const QString prefix = dir.filePath(QStringLiteral("page"));
        QCOMPARE(QProcess::execute(renderer, {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), pdf, prefix}), 0);
        QVERIFY(QFile::exists(prefix + QStringLiteral("-1.png")));
        QVERIFY(!QFile::exists(prefix + QStringLiteral("-2.png")));  // one page
        const QImage page(prefix + QStringLiteral("-1.png"));
        QVERIFY(!page.isNull());
        // Coloured field pixels, a coloured legend at the right edge, and dark isotherm pixels.
        int coloured = 0, legend = 0, dark = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                const bool colourful = std::abs(c.red() - c.blue()) > 60 || std::abs(c.green() - c.blue()) > 60;
                if (colourful && x > page.width() * 7 / 8) ++legend;
                else if (colourful) ++coloured;
                if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++dark;
            }
        }
        QVERIFY2(coloured > page.width() * page.height() / 50, qPrintable(QString::number(coloured)));
        QVERIFY(legend > 50);
        QVERIFY(dark > 20);
    }

    // The printed legend is laid out on the page: with the tool panel shown its bars are as
    // wide as without it, and its header ends inside the page.
    void PrintedLegendKeepsItsSizeWithTheToolPanel() {
        ShowCut("Tempbtn");
        const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (renderer.isEmpty()) QSKIP("pdftoppm is not installed: the printed page is not rendered");
        QTemporaryDir dir;
        const auto printed = [&](const QString& name) {
            const QString pdf = dir.filePath(name + QStringLiteral(".pdf"));
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            form_->PrintTo(printer);
            const QString prefix = dir.filePath(name);
            QProcess::execute(renderer, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf, prefix});
            return QImage(prefix + QStringLiteral("-1.png"));
        };
        // The widest run of coloured pixels in a row of the page's right eighth: a bar.
        const auto barWidth = [](const QImage& page) {
            int widest = 0;
            for (int y = 0; y < page.height(); ++y) {
                int run = 0;
                for (int x = page.width() * 7 / 8; x < page.width(); ++x) {
                    const QColor c = page.pixelColor(x, y);
                    const bool colourful = std::abs(c.red() - c.blue()) > 60 || std::abs(c.green() - c.blue()) > 60;
                    run = colourful ? run + 1 : 0;
                    widest = std::max(widest, run);
                }
            }
            return widest;
        };
        const auto inkAtTheRightEdge = [](const QImage& page) {
            int ink = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = page.width() - 3; x < page.width(); ++x) ink += page.pixelColor(x, y).lightness() < 128;
            return ink;
        };
        const QImage plain = printed(QStringLiteral("plain"));
        QVERIFY(!plain.isNull());
        form_->Button("HideTool")->click();
        QVERIFY(form_->ToolPanel()->isVisible());
        QCoreApplication::processEvents();
        const QImage withTools = printed(QStringLiteral("tools"));
        QVERIFY(!withTools.isNull());
        const int bar = barWidth(plain);
        QVERIFY2(bar > 3, qPrintable(QString::number(bar)));
        QVERIFY2(std::abs(barWidth(withTools) - bar) <= 1,
                 qPrintable(QStringLiteral("bars %1 and %2 wide").arg(bar).arg(barWidth(withTools))));
        QCOMPARE(inkAtTheRightEdge(withTools), 0);
    }

    // "Preview print..." of a window taller than wide with the tool panel shown: the page
    // frame lies whole in the view, its lower edge as well as its upper one.
    void PreviewFrameStaysInsideTheView() {
        ShowCut("Tempbtn");
        form_->Button("HideTool")->click();
        form_->resize(380, 560);
        QCoreApplication::processEvents();
        form_->Action("Printpreview1")->trigger();
        QCoreApplication::processEvents();
        form_->DrawView(27);
        const QImage& image = form_->Area()->Image;
        const QRgb green = qRgb(0, 0x80, 0);
        std::vector<int> edges;  // rows that are mostly frame
        for (int y = 0; y < image.height(); ++y) {
            int count = 0;
            for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == green;
            if (count > image.width() / 3) edges.push_back(y);
        }
        QCOMPARE(edges.size(), std::size_t{2});
        QCOMPARE(edges.front(), 10);
        QVERIFY(edges.back() < image.height() - 1);
        form_->Action("Printpreview1")->trigger();
    }

    // Z pressed until the picture reaches the drawing limit: "Zoom limit reached!" in a box
    // titled "INFO".
    void ZoomLimitIsToldInABoxTitledInfo() {
        gui::QtDiagnostics diagnostics(wall_->state);
        form_ = std::make_unique<gui::Post2DWindow>(wall_->state, diagnostics);
        ShowCutOn();
        form_->Button("Tempbtn")->click();
        QString title, text;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            title = box->windowTitle();
            text = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        poll.start(0);
        for (int press = 0; press < 400 && title.isEmpty(); ++press) QTest::keyClick(form_.get(), Qt::Key_Z);
        poll.stop();
        form_.reset();
        QCOMPARE(text, QStringLiteral("Zoom limit reached!"));
        QCOMPARE(title, QStringLiteral("INFO"));
    }

    void ClipboardImageAsksItsQuestionsAndRestoresTheToolBars() {
        ShowCut("Tempbtn");
        form_->DrawView(52);  // black background
        QVERIFY(!form_->View().WhiteBackground);
        form_->Button("HideTool")->click();
        wall_->diagnostics.Boxes.clear();
        wall_->diagnostics.ScriptedAnswers = {platform::ButtonYes, platform::ButtonYes};
        QApplication::clipboard()->clear();
        form_->CutThisClick();
        QCOMPARE(wall_->diagnostics.Boxes.size(), std::size_t{2});
        QCOMPARE(wall_->diagnostics.Boxes[0].Text, std::string("Do you want to have white background?"));
        QCOMPARE(wall_->diagnostics.Boxes[1].Text, std::string("Do you want to hide toolbars?"));
        QVERIFY(form_->View().WhiteBackground);  // and it stays white
        QVERIFY(form_->ToolBar()->isVisible());
        QVERIFY(form_->ToolPanel()->isVisible());
        const QImage image = QApplication::clipboard()->image();
        QVERIFY(!image.isNull());
        // The image has the legend beside the view.
        QVERIFY(image.width() >= form_->Area()->width() + form_->Legend()->width());
    }

    void ScaleDialogRefusesAnEmptyRangeAndGreyScaleUsesAHundredColours() {
        ShowCut("Tempbtn");
        gui::ColourScale2DDialog* dialog = form_->ScaleDialog();
        wall_->diagnostics.Boxes.clear();
        QTimer::singleShot(0, dialog, [&] {
            dialog->Field("Temp_Min")->setText(QStringLiteral("5"));
            dialog->Field("Temp_Max")->setText(QStringLiteral("5"));
            dialog->Field("Num_Col")->setText(QStringLiteral("30"));
            dialog->Check("UseGrayScale")->setChecked(true);
            dialog->accept();
            // Refused: still open, with max = min + 1; a second Apply is taken.
            QVERIFY(dialog->isVisible());
            QCOMPARE(dialog->Field("Temp_Max")->text(), QStringLiteral("6"));
            dialog->accept();
        });
        form_->TempformshowClick();
        QCOMPARE(wall_->diagnostics.Boxes.size(), std::size_t{1});
        QCOMPARE(wall_->diagnostics.Boxes[0].Text, std::string("Max must be larger than min!"));
        const ColourScale& scale = form_->View().Field.Scale;
        QCOMPARE(scale.TScaleMin, 5.0f);
        QCOMPARE(scale.TScaleMax, 6.0f);
        QVERIFY(scale.UseGreyScale);
        QCOMPARE(scale.ColourCount, 100);
    }

    void MaterialLegendListsTheCutsMaterialsAndFollowsTheDisplay() {
        ShowCut("Solidbtn");
        gui::SolidLegend2D* legend = form_->SolidLegend();
        QVERIFY(legend->isVisible());
        QVERIFY(!form_->Legend()->isVisible());
        QVERIFY(form_->Action("Solidformshow")->isEnabled());
        QCOMPARE(legend->Title(), QStringLiteral("Material"));
        const MaterialLegendLayout2D& layout = legend->Layout();
        QCOMPARE(layout.Entries.size(), std::size_t{5});
        QCOMPARE(layout.Entries[2].Label, std::string("Concrete column"));
        // Each bar has the colour in which the field shows its material: the middle of the
        // column is drawn in the colour of the column's entry.
        double x, y;
        Post2DView& view = form_->View();
        view.View.TransformPoint2D(0.015 + 0.12, 0.5 + 0.1, x, y);
        const QRgb column = form_->Area()->Image.pixel(view.View.PixelX(x), view.View.PixelY(y));
        QCOMPARE(QColor(column), gui::ToQColor(layout.Entries[2].Color));
        // The legend reads: every label fits beside its bar.
        const QFontMetrics metrics(legend->font());
        for (const MaterialLegendEntry2D& entry : layout.Entries)
            QVERIFY2(metrics.horizontalAdvance(QString::fromStdString(entry.Label)) <= legend->width() - 27,
                     entry.Label.c_str());
        // The last bar ends above the buttons of the foot.
        QVERIFY(layout.Entries.back().BarTop + layout.Entries.back().BarHeight < legend->LargerButton()->y());
        // The window's image takes the legend along.
        QVERIFY(form_->FormImage().width() >= form_->Area()->width() + legend->width());

        form_->Button("Tempbtn")->click();
        QVERIFY(!legend->isVisible());
        QVERIFY(form_->Legend()->isVisible());
        QVERIFY(!form_->Action("Solidformshow")->isEnabled());
        form_->Button("Solidbtn")->click();
        QVERIFY(legend->isVisible());
        QVERIFY(!form_->Legend()->isVisible());

        // "<" widens the panel by 10 pixels, ">" narrows it.
        const int width = legend->width();
        legend->LargerButton()->click();
        QCOMPARE(legend->width(), width + 10);
        legend->SmallerButton()->click();
        legend->SmallerButton()->click();
        QCOMPARE(legend->width(), width - 10);
    }

    void MaterialDialogChangesWhatTheLegendShowsAndHidesIt() {
        ShowCut("Solidbtn");
        gui::MaterialLegend2DDialog* dialog = form_->SolidDialog();
        auto runDialog = [&](QRadioButton* mode, bool show) {
            QTimer::singleShot(0, dialog, [=] {
                mode->setChecked(true);
                dialog->ShowSolidScaleChecked->setChecked(show);
                dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
            });
        };
        // A click on the panel opens the dialog.
        runDialog(dialog->SolidTypeBtn1, true);
        QTest::mouseClick(form_->SolidLegend(), Qt::LeftButton, {}, QPoint(80, 10));
        QCOMPARE(form_->View().MatLegend.SolidMode2D, 1);
        QCOMPARE(form_->SolidLegend()->Title(), QStringLiteral("Lambda (x)"));
        QCOMPARE(form_->SolidLegend()->Layout().Entries[3].Label, std::string(" 0.035"));
        runDialog(dialog->SolidTypeBtn3, false);
        form_->Action("Solidformshow")->trigger();
        QCOMPARE(form_->View().MatLegend.SolidMode2D, 3);
        QVERIFY(!form_->SolidLegend()->isVisible());
        // The right button on "Mat" opens it too; the dialog shows the present choices.
        QTimer::singleShot(0, dialog, [=] {
            QVERIFY(dialog->SolidTypeBtn3->isChecked());
            QVERIFY(!dialog->ShowSolidScaleChecked->isChecked());
            dialog->SolidTypeBtn4->setChecked(true);
            dialog->ShowSolidScaleChecked->setChecked(true);
            dialog->reject();  // closing takes the choices as well
        });
        emit form_->Button("Solidbtn")->customContextMenuRequested(QPoint(2, 2));
        QVERIFY(form_->SolidLegend()->isVisible());
        QCOMPARE(form_->SolidLegend()->Layout().Entries[0].Label, std::string("Gypsum plaster"));
        QCOMPARE(form_->windowTitle(), QStringLiteral("Post-2D (x,y) 660 polygons drawn -Materials"));
    }

    void ButtonHeldInAnotherWindowShowsTheCellPictureThenThePixelPicture() {
        ShowCut("Tempbtn");
        QCOMPARE(form_->View().Method, DrawMethod2D::PixelByPixel);
        const QImage finished = form_->Area()->Image.copy();
        QVERIFY(form_->Snapshot() == finished);
        QWidget other;
        other.resize(200, 200);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        const QString title = form_->windowTitle();
        QTest::mousePress(&other, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(QGuiApplication::mouseButtons() & Qt::LeftButton);
        QVERIFY(!form_->LeftButtonDownAndActive());
        form_->RefreshView();
        // The quick cell picture; the caption stays while the button is held.
        QVERIFY(form_->View().ExactPicturePending);
        QCOMPARE(form_->windowTitle(), title);
        QVERIFY(QString::fromStdString(form_->View().CaptionText2D).endsWith(QStringLiteral(" polygons drawn")));
        QTest::qWait(20);
        QVERIFY(form_->View().ExactPicturePending);
        QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(50, 50));
        QTRY_VERIFY(!form_->View().ExactPicturePending);
        QVERIFY(form_->windowTitle().contains(QStringLiteral(" pixels drawn (")));
        QVERIFY(form_->Area()->Image == finished);
    }

    void DragOnTheViewDrawsTheQuickLayersAndTheReleaseTheWholePicture() {
        ShowCut("Tempbtn");
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        const QImage finished = form_->Area()->Image.copy();
        double x, y;
        form_->View().View.TransformPoint2D(0.2, 0.6, x, y);
        const QPoint at(form_->View().View.PixelX(x), form_->View().View.PixelY(y));
        const QRgb field = finished.pixel(at);
        QTest::mousePress(form_->Area(), Qt::RightButton, {}, at);
        QTest::mouseMove(form_->Area(), at + QPoint(1, 0));
        // Only the line work while the button is held; the snapshot keeps the finished picture.
        QCOMPARE(form_->Area()->Image.pixel(at), qRgb(255, 255, 255));
        QCOMPARE(form_->Snapshot().pixel(at), field);
        QTest::mouseRelease(form_->Area(), Qt::RightButton, {}, at + QPoint(1, 0));
        QVERIFY(form_->Area()->Image.pixel(at) != qRgb(255, 255, 255));
        QVERIFY(form_->Snapshot() == form_->Area()->Image);
    }

    // A left click on a band of the legend switches the band off and the field is drawn again
    // without it on the release; a second click brings it back.
    void LegendBandClickRedrawsTheFieldOnRelease() {
        ShowCut("Tempbtn");
        form_->activateWindow();
        QTRY_VERIFY(form_->isActiveWindow());
        auto colouredPixels = [this] {
            const QImage& image = form_->Area()->Image;
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    count += c.saturation() > 60;
                }
            return count;
        };
        const int all = colouredPixels();
        QVERIFY(all > 10000);
        gui::TempLegend2D* legend = form_->Legend();
        const int n = legend->BarCount(), h = (legend->height() - 60) / n;
        const QPoint middleBand(12, (n - 11) * h + 30 + h / 2);
        QCOMPARE(legend->BarAt(middleBand), 11);
        QTest::mouseClick(legend, Qt::LeftButton, {}, middleBand);
        QVERIFY(form_->View().Field.Bands.Off[11]);
        const int withoutBand = colouredPixels();
        QVERIFY2(withoutBand > all / 2 && withoutBand < all, qPrintable(QStringLiteral("%1 of %2").arg(withoutBand).arg(all)));
        QTest::mouseClick(legend, Qt::LeftButton, {}, middleBand);
        QCOMPARE(colouredPixels(), all);
    }

    // "Input mesh coordinates" and "Number of cells" on a printed page: the mesh numbers and the
    // cell counts stand in two rows at the foot of the page, as in the window, not one over the
    // other.
    void PrintedNumberingKeepsItsRowsApart() {
        ShowCut("Solidbtn");
        form_->Button("Solidbtn")->click();  // no field: the numbers are the only navy marks
        form_->Action("InputmeshcoordinatesI2")->trigger();
        form_->Action("NumberOfCells")->trigger();
        QVERIFY(form_->View().Numbering.AtEdges);
        const QString renderer = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (renderer.isEmpty()) QSKIP("pdftoppm is not installed: the printed page is not rendered");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        form_->PrintTo(printer);
        const QString prefix = dir.filePath(QStringLiteral("page"));
        QCOMPARE(QProcess::execute(renderer, {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"), pdf, prefix}), 0);
        const QImage page(prefix + QStringLiteral("-1.png"));
        QVERIFY(!page.isNull());
        // Rows of the lowest fifth of the page that hold navy text, from the bottom up.
        std::vector<int> rows;
        for (int y = page.height() - 1; y > page.height() * 4 / 5; --y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.blue() > c.red() + 50 && c.blue() > c.green() + 50) {
                    rows.push_back(y);
                    break;
                }
            }
        }
        QVERIFY(!rows.empty());
        int bands = 1;
        for (std::size_t k = 1; k < rows.size(); ++k) bands += rows[k - 1] - rows[k] > 1;
        QVERIFY2(bands == 2, qPrintable(QStringLiteral("%1 bands of navy rows").arg(bands)));
        // Both rows of numbers lie wholly on the page.
        QVERIFY(rows.front() < page.height() - 2);
    }

    // With the upper tool panel shown the page is lower; the letter of the vertical axis stays
    // whole on it and in the saved image.
    void AxisLetterStaysOnThePageWithTheToolPanel() {
        ShowCut("Solidbtn");
        form_->resize(900, 780);
        form_->Button("HideTool")->click();
        QCoreApplication::processEvents();
        Post2DView& view = form_->View();
        const int letterHeight = form_->Area()->fontMetrics().height();
        double x, y;
        view.View.TransformPoint2D(0, 1.1 * view.Cut.TotYLen2d, x, y);
        QVERIFY2(view.View.PixelY(y) < letterHeight / 2, "the letter's place lies above the page");
        view.View.TransformPoint2D(0, view.Cut.TotYLen2d, x, y);
        const int axisX = view.View.PixelX(x), cutTop = view.View.PixelY(y);
        QVERIFY(cutTop > 0);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("view.png"));
        QVERIFY(form_->SaveImageTo(file, 27));
        const QImage saved(file);
        int letter = 0, onEdge = 0;
        for (int row = 0; row < cutTop; ++row)
            for (int column = std::max(axisX - 30, 0); column < axisX + 30; ++column) {
                const QColor c = saved.pixelColor(column, row);
                const bool navy = c.blue() > c.red() + 50 && c.blue() > c.green() + 50;
                letter += navy;
                onEdge += navy && row == 0;
            }
        QVERIFY2(letter > 5, qPrintable(QString::number(letter)));
        QCOMPARE(onEdge, 0);
    }

    // After the mesh the text takes the mesh colour (K steps through the colours, here to
    // green); Restore gives the text its navy again.
    void TextAfterTheMeshTakesTheMeshColour() {
        ShowCut("Solidbtn");
        Post2DView& view = form_->View();
        for (int press = 0; press < 16 && view.MeshColor2D != 0x008000; ++press) QTest::keyClick(form_.get(), Qt::Key_K);
        QCOMPARE(view.MeshColor2D, Colour{0x008000});
        QVERIFY(form_->Button("meshbtn")->isChecked());
        // The letter of the horizontal axis, right of the cut.
        auto letterPixels = [&](bool (*colour)(const QColor&)) {
            double x, y;
            view.View.TransformPoint2D(view.Cut.TotXLen2d, 0, x, y);
            const int cutRight = view.View.PixelX(x), axisY = view.View.PixelY(y);
            const QImage& image = form_->Area()->Image;
            int count = 0;
            for (int row = axisY - 12; row <= axisY + 12; ++row)
                for (int column = cutRight + 4; column < cutRight + 40; ++column) count += colour(image.pixelColor(column, row));
            return count;
        };
        const auto green = [](const QColor& c) { return c.green() > c.red() + 50 && c.green() > c.blue() + 50; };
        const auto navy = [](const QColor& c) { return c.blue() > c.red() + 50 && c.blue() > c.green() + 50; };
        QVERIFY(letterPixels(green) > 5);
        QCOMPARE(letterPixels(navy), 0);
        form_->Button("meshbtn")->click();
        QTest::keyClick(form_.get(), Qt::Key_R);
        QVERIFY(letterPixels(navy) > 5);
    }

    // The heat capacities stand in MJ/(m³K), the unit that the dialog names.
    void CapacityLegendShowsTheDialogsUnit() {
        ShowCut("Solidbtn");
        gui::MaterialLegend2DDialog* dialog = form_->SolidDialog();
        QVERIFY(dialog->SolidTypeBtn3->text().contains(QStringLiteral("MJ/")));
        QTimer::singleShot(0, dialog, [=] {
            dialog->SolidTypeBtn3->setChecked(true);
            dialog->ShowSolidScaleChecked->setChecked(true);
            dialog->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click();
        });
        form_->SolidformshowClick();
        QStringList labels;
        for (const MaterialLegendEntry2D& entry : form_->SolidLegend()->Layout().Entries)
            labels << QString::fromStdString(entry.Label);
        QCOMPARE(labels, (QStringList{"1.4", "1.6", "2.2", "0.05", "1.5"}));
    }

    // "Help shortcuts" of the Tools menu shows the keys and mouse actions of the 2-D view,
    // opened at that view's section even when the list was left elsewhere.
    void HelpShortcutsShowsTheViewsCommands() {
        form_ = std::make_unique<gui::Post2DWindow>(wall_->state, wall_->diagnostics);
        gui::ShortcutsWindow help;
        form_->SetShortcutsWindow(&help);
        QAction* item = form_->Action("Help1");
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Help shortcuts"));
        bool inTools = false;
        for (QObject* owner : item->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(owner)) inTools = inTools || menu->title() == QStringLiteral("Tools");
        QVERIFY(inTools);
        help.show();
        help.Memo->moveCursor(QTextCursor::Start);
        item->trigger();
        QVERIFY(help.isVisible());
        QCOMPARE(help.windowTitle(), QStringLiteral("Mouse and keyboard commands"));
        const auto lineAt = [&help](int y) { return help.Memo->cursorForPosition(QPoint(4, y)).block().text(); };
        QCOMPARE(lineAt(4), QStringLiteral("2-D view"));
        const int lineHeight = help.Memo->fontMetrics().lineSpacing();
        QVERIFY(help.Memo->toPlainText().contains(QStringLiteral("rotate 90 degrees")));
        bool rotateShown = false;
        for (int y = 4; y < help.Memo->viewport()->height(); y += lineHeight)
            rotateShown = rotateShown || lineAt(y).contains(QStringLiteral("rotate 90 degrees"));
        QVERIFY(rotateShown);
    }

    // "CUT" and the main menu's "Post-2D" bring the cut dialog back in the normal state,
    // whatever of the view and the dialog was minimised: minimised alone, both minimised
    // while shown, and both minimised when the view was closed and opened again.
    void CutDialogComesBackFromMinimised() {
        ShowCut("Tempbtn");
        gui::CutPlaneDialog* dialog = form_->CutDialog();
        const auto backNormal = [&](const char* step) {
            QVERIFY2(form_->isVisible() && !form_->isMinimized(), step);
            QVERIFY2(dialog->isVisible() && !dialog->isMinimized(), step);
        };
        dialog->showMinimized();
        QVERIFY(dialog->isMinimized());
        form_->Button("SpeedButton1")->click();
        backNormal("CUT");
        form_->showMinimized();
        dialog->showMinimized();
        form_->BringToFront();
        backNormal("Post-2D on the minimised view");
        form_->showMinimized();
        dialog->showMinimized();
        form_->close();
        QVERIFY(!dialog->isVisible());
        form_->ToggleFromMainWindow();
        backNormal("Post-2D on the closed view");
    }

    // The open heat flow arrow options go with the view and come back with it, closed or
    // minimised; options that were closed stay closed.
    void ArrowDialogGoesAndComesBackWithTheView() {
        ShowCut("Tempbtn");
        form_->OptionsQarr1Click();
        QVERIFY(form_->ArrowDialog()->isVisible());
        form_->close();
        QVERIFY(!form_->ArrowDialog()->isVisible());
        form_->ToggleFromMainWindow();
        QVERIFY(form_->isVisible());
        QVERIFY(form_->ArrowDialog()->isVisible());
        form_->ArrowDialog()->close();
        form_->close();
        form_->ToggleFromMainWindow();
        QVERIFY(!form_->ArrowDialog()->isVisible());
        // Minimised with the view (its own minimise button): "Post-2D" brings them back together.
        form_->OptionsQarr1Click();
        form_->showMinimized();
        form_->ArrowDialog()->showMinimized();
        form_->BringToFront();
        QVERIFY(!form_->isMinimized());
        QVERIFY(form_->ArrowDialog()->isVisible());
        QVERIFY(!form_->ArrowDialog()->isMinimized());
    }

    // Placed before its first show, as the desktop file's corner is on a desktop that draws
    // frames (the client area set at the size the dialog has until then), the cut dialog comes
    // up at its own size: its field shows the plane's coordinate whole, 0.365 and not 365.
    void CutDialogPlacedBeforeItsFirstShowShowsTheCoordinateWhole() {
        form_ = std::make_unique<gui::Post2DWindow>(wall_->state, wall_->diagnostics);
        gui::CutPlaneDialog* dialog = form_->CutDialog();
        dialog->setGeometry(QRect(QPoint(300, 500), dialog->size()));
        form_->ToggleFromMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        dialog->findChildren<QRadioButton*>().at(5)->click();  // (y,z)-plane at upper x
        QLineEdit* field = dialog->Field(1);
        QCOMPARE(field->text(), QStringLiteral("0.365"));
        QVERIFY2(field->fontMetrics().horizontalAdvance(field->text()) + 12 <= field->width(),
                 qPrintable(QStringLiteral("field %1 px wide").arg(field->width())));
        QCOMPARE(dialog->size(), dialog->sizeHint());
    }

    // The cut dialog's first place lies beside the view (off its legend's buttons), right of
    // it, or left of it where the screen ends.
    void CutDialogFirstPlaceIsBesideTheView() {
        const QRect screen(0, 0, 1600, 1000);
        const QSize dialog(300, 260);
        struct Case {
            QRect view;
            QPoint corner;
        };
        const Case cases[] = {
            {QRect(100, 150, 700, 500), QPoint(800, 150)},
            {QRect(872, 150, 720, 500), QPoint(572, 150)},
        };
        for (const Case& c : cases) {
            const QRect place = gui::Post2DWindow::CutDialogFirstPlace(c.view, dialog, screen);
            QCOMPARE(place.topLeft(), c.corner);
            QVERIFY(!place.intersects(c.view));
        }
    }

    // The arrow dialog's first place covers neither the view nor the cut dialog where the screen
    // has room (below the cut dialog, else beside the view, else above it), and otherwise the
    // least of them; it is whole on the screen and off the main menu bar.
    void ArrowDialogFirstPlaceIsOffTheViewAndTheCut() {
        const QRect screen(0, 0, 1600, 1000);
        const QRect menu(0, 0, 1600, 60);
        const QSize dialog(238, 416);
        struct Case {
            QRect view, cut;
            QPoint corner;
        };
        const Case cases[] = {
            // Below the cut dialog, right of the view.
            {QRect(100, 150, 700, 500), QRect(800, 150, 300, 260), QPoint(800, 410)},
            // A view moved below the cut dialog: right of the view, level with the cut's foot.
            {QRect(281, 459, 713, 526), QRect(577, 150, 316, 288), QPoint(994, 438)},
            // No room right of the view nor below the cut dialog: left of the view.
            {QRect(300, 300, 1000, 700), QRect(1300, 300, 300, 300), QPoint(62, 584)},
            // A view as wide as the screen: above it.
            {QRect(100, 500, 1400, 500), QRect(), QPoint(100, 84)},
            // No free room: the least covered, under the menu bar.
            {QRect(100, 400, 1400, 600), QRect(), QPoint(100, 60)},
        };
        for (const Case& c : cases) {
            const QRect place = gui::Post2DWindow::ArrowDialogFirstPlace(c.view, c.cut, dialog, screen, menu);
            QCOMPARE(place.topLeft(), c.corner);
            QCOMPARE(place.size(), dialog);
            QVERIFY(screen.contains(place));
            QVERIFY(!place.intersects(menu));
        }
    }

    // Below about 240 pixels without the tool panel the lower tool bar takes more rows: the
    // window keeps room for them above its bottom, apart from the legend and its buttons.
    void NarrowWindowKeepsTheToolBarOffTheLegend() {
        ShowCut("Tempbtn");
        QVERIFY(!form_->ToolPanel()->isVisible());
        for (const int width : {400, 230, 200, 180}) {
            form_->resize(width, 180);
            QCoreApplication::processEvents();
            form_->resize(form_->width(), 180);
            QCoreApplication::processEvents();
            const QRect bar(form_->ToolBar()->mapTo(form_.get(), QPoint(0, 0)), form_->ToolBar()->size());
            QVERIFY2(form_->rect().contains(bar), qPrintable(QString::number(width)));
            for (const QAbstractButton* button : form_->Legend()->findChildren<QAbstractButton*>()) {
                if (!button->isVisible()) continue;
                const QRect place(button->mapTo(form_.get(), QPoint(0, 0)), button->size());
                QVERIFY2(!place.intersects(bar), qPrintable(QStringLiteral("%1 at width %2").arg(button->text()).arg(width)));
            }
        }
    }

    void FirstPlacementKeepsTheWindowOnTheScreen() {
        struct Case {
            QRect screen;
            int pickListTop;
            QRect place;
        };
        const Case cases[] = {
            {QRect(0, 0, 1400, 1000), 100, QRect(772, 150, 620, 500)},
            // A second screen to the right.
            {QRect(1920, 0, 1400, 1000), 100, QRect(1920 + 772, 150, 620, 500)},
            // A small screen with the pick list low on it: the smallest place, moved up.
            {QRect(0, 0, 640, 480), 400, QRect(272, 180, 360, 300)},
            // A screen smaller than the smallest place.
            {QRect(0, 0, 300, 200), 0, QRect(0, 0, 300, 200)},
        };
        for (const Case& c : cases)
            QCOMPARE(gui::Post2DWindow::FirstPlacement(c.screen, c.pickListTop), c.place);

        form_ = std::make_unique<gui::Post2DWindow>(wall_->state, wall_->diagnostics);
        const QRect place(100, 120, 620, 500);
        form_->PlaceAtCreation(place);
        QCOMPARE(form_->geometry(), place);
        form_->resize(300, 300);  // what another window might do before the first show
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QCOMPARE(form_->geometry().size(), place.size());
        form_->close();
        // A loaded desktop places the window itself.
        form_ = std::make_unique<gui::Post2DWindow>(wall_->state, wall_->diagnostics);
        const QRect before = form_->geometry();
        wall_->state.Flags.DesktopLoaded = 1;
        form_->PlaceAtCreation(place);
        wall_->state.Flags.DesktopLoaded = 0;
        QCOMPARE(form_->geometry(), before);
    }

    void cleanup() { form_.reset(); }
};

QTEST_MAIN(Post2DWindowTest)
#include "Post2DWindowTest.moc"
