// The two MATLAB export dialogs on the solved sample wall: the 3-D script and its message, the
// box fields' refusals, and the plane files with the overwrite question.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

#include "../../../post/Post3DTestSupport.h"
#include "core/model/Preparation.h"
#include "core/gui/NumberField.h"
#include "post/view3d/gui/CutOutDialog.h"
#include "shell/matlab/gui/TemperaturePlaneExportDialog.h"
#include "shell/matlab/gui/Matlab3DExportDialog.h"

using namespace fento;
using namespace fento::gui;
using namespace fento::testing;

class MatlabExportDialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Lengths summed in singles show as typed in the MATLAB box and the cut-out box fields,
    // rounded to the digits a single holds, never cut off below them.
    void BoxFieldsShowSinglesRounded() {
        struct Case {
            float value;
            const char* shown;
        };
        const Case cases[] = {
            {0.36500004f, "0.365"}, {1.2999990f, "1.3"}, {-24.56f, "-24.56"},
            {0.0125f, "0.0125"},    {1234.5f, "1234.5"}, {0.000015f, "0.000015"},
        };
        SampleWall wall;
        wall.Solve();
        DisplaySettings& d = wall.state.Display;
        for (const Case& c : cases) {
            d.MatlabXMin = d.CutOutXMin = c.value;
            d.MatlabXMax = d.CutOutXMax = 1e6f;
            Matlab3DExportDialog matlab(wall.state, wall.diagnostics);
            matlab.show();
            QCOMPARE(matlab.Lower(0)->text(), QString::fromLatin1(c.shown));
            CutOutDialog cutOut(wall.state, wall.diagnostics);
            cutOut.show();
            cutOut.LoadCutOutBox();
            QCOMPARE(cutOut.Lower(0)->text(), QString::fromLatin1(c.shown));
        }
    }

    void WriteFileSaysHowManyPolygons() {
        SampleWall wall;
        wall.Solve();
        Matlab3DExportDialog form(wall.state, wall.diagnostics);
        form.show();
        QTemporaryDir folder;
        QString asked;
        form.ChooseFile = [&](const QString& start) -> std::optional<QString> {
            asked = start;
            return folder.filePath(QStringLiteral("WALL.M"));
        };
        wall.state.Files.CurrentFileName = "/some/where/wall.dat";
        form.BitBtn1->click();
        QCOMPARE(asked, QStringLiteral("WALL.m"));
        QCOMPARE(wall.diagnostics.Boxes.back().Text, std::string("1632 polygons written"));
        // Written with a lower-case extension, so that the script runs by its name.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files) == QStringList{QStringLiteral("WALL.m")});
        QVERIFY(form.BitBtn1->isEnabled());
        QVERIFY(form.helppanel->isHidden());
        // A folder that does not exist: nothing is written, and the person is told.
        QVERIFY(!form.WriteMatlabFile(folder.filePath(QStringLiteral("missing/WALL.M"))));
        QCOMPARE(wall.diagnostics.Boxes.back().Kind, platform::MessageKind::Error);
    }

    // The plane files and the 3-D script start from the same name: neither replaces the other's
    // script unasked, and Cancel (or No) keeps it.
    void ExportsAskBeforeReplacingTheOthersScript() {
        SampleWall wall;
        wall.Solve();
        wall.state.Files.CurrentFileName = "/some/where/wall.dat";
        wall.state.Display.PlaneNormal = 3;
        wall.state.Display.PlaneCut = 0.5f;
        QTemporaryDir folder;
        const QString script = folder.filePath(QStringLiteral("WALL.m"));
        Matlab3DExportDialog solid(wall.state, wall.diagnostics);
        solid.show();
        solid.ChooseFile = [&](const QString& start) -> std::optional<QString> { return folder.filePath(start); };
        solid.BitBtn1->click();
        const auto read = [](const QString& path) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        };
        const QByteArray solidScript = read(script);
        QVERIFY(solidScript.startsWith("clear;"));

        TemperaturePlaneExportDialog plane(wall.state, wall.diagnostics);
        plane.show();
        wall.diagnostics.ScriptedAnswers.push_back(platform::ButtonCancel);
        QVERIFY(!plane.WriteFiles(folder.filePath(QStringLiteral("WALL.z")), true));
        QCOMPARE(wall.diagnostics.Boxes.back().Text,
                 std::string("WALL.m already exists. Do you want to overwrite the file (and also WALL.z, WALL.x, "
                             "and WALL.y) ?"));
        QCOMPARE(read(script), solidScript);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("WALL.z"))));
        // Without the script nothing of the 3-D export is touched: nothing to ask.
        const std::size_t asked = wall.diagnostics.Boxes.size();
        QVERIFY(plane.WriteFiles(folder.filePath(QStringLiteral("WALL.z")), false));
        QCOMPARE(wall.diagnostics.Boxes[asked].Text.find("already exists"), std::string::npos);
        QCOMPARE(read(script), solidScript);

        // The plane's script now takes the name (Yes); the 3-D export chosen as WALL.M would
        // write WALL.m and asks first.
        wall.diagnostics.ScriptedAnswers.push_back(platform::ButtonYes);
        QVERIFY(plane.WriteFiles(folder.filePath(QStringLiteral("WALL.z")), true));
        QVERIFY(read(script).startsWith("figure"));
        solid.ChooseFile = [&](const QString&) -> std::optional<QString> {
            return folder.filePath(QStringLiteral("WALL.M"));
        };
        wall.diagnostics.ScriptedAnswers.push_back(platform::ButtonNo);
        solid.BitBtn1->click();
        QCOMPARE(wall.diagnostics.Boxes.back().Text, std::string("WALL.m already exists.\nDo you want to replace it?"));
        QVERIFY(read(script).startsWith("figure"));
    }

    void BoxFieldsRefuseALowerAboveTheUpperAndBeyondTheModel() {
        SampleWall wall;
        wall.Solve();
        Matlab3DExportDialog form(wall.state, wall.diagnostics);
        form.show();
        QVERIFY(!form.BoxGroup->isEnabled());
        form.Opt2->button(1)->click();
        QVERIFY(form.BoxGroup->isEnabled());
        form.Upper(0)->setText(QStringLiteral("5"));
        form.UpperFieldExit(0);
        QCOMPARE(wall.diagnostics.Boxes.back().Text, std::string("Max value of x is 0.365"));
        QCOMPARE(form.Upper(0)->text(), QStringLiteral("0.365"));
        form.Upper(0)->setText(QStringLiteral("0.1"));
        form.UpperFieldExit(0);
        QCOMPARE(wall.state.Display.MatlabXMax, 0.1f);
        form.Lower(0)->setText(QStringLiteral("0.2"));
        form.LowerFieldExit(0);
        QCOMPARE(wall.diagnostics.Boxes.back().Text, std::string("Lower x must be less than upper x"));
        QCOMPARE(form.Lower(0)->text(), QStringLiteral("0"));
        QCOMPARE(wall.state.Display.MatlabXMin, 0.0f);
    }

    // A box typed the wrong way round, the lower limit first and then an upper one below it
    // (which no field check sees), is refused at "Write file": both fields are marked red, the
    // person is told, and no file is asked for or written. Set right, the box is written.
    void AWrongWayRoundBoxIsRefusedAtWriteFile() {
        struct Case {
            int axis;
            const char *lower, *upper, *fixed, *message;
        };
        const Case cases[] = {
            {0, "0.3", "0.1", "0.35", "Lower x must be less than upper x"},
            {1, "0.8", "0.2", "1.1", "Lower y must be less than upper y"},
        };
        for (const Case& c : cases) {
            SampleWall wall;
            wall.Solve();
            // The box of an earlier export reaches to the model's far corner.
            DisplaySettings& d = wall.state.Display;
            d.MatlabXMax = d.MatlabYMax = d.MatlabZMax = 1e6f;
            Matlab3DExportDialog form(wall.state, wall.diagnostics);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            // "Box", clicked on its round button.
            QAbstractButton* box = form.Opt2->button(1);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
            QCOMPARE(form.Opt2->checkedId(), 1);
            QTemporaryDir folder;
            int asked = 0;
            form.ChooseFile = [&](const QString&) -> std::optional<QString> {
                ++asked;
                return folder.filePath(QStringLiteral("BOX.m"));
            };
            const auto type = [](NumberField* field, const char* text) {
                field->selectAll();
                QTest::keyClicks(field, QString::fromLatin1(text));
                QTest::keyClick(field, Qt::Key_Return);
            };
            // Both fields of an axis shown in the colour of a refused entry.
            const auto marked = [&form](int axis) {
                return form.Lower(axis)->styleSheet().contains(QStringLiteral("#ffb0b0")) &&
                       form.Upper(axis)->styleSheet().contains(QStringLiteral("#ffb0b0"));
            };
            type(form.Lower(c.axis), c.lower);
            type(form.Upper(c.axis), c.upper);
            const std::size_t told = wall.diagnostics.Boxes.size();
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            QCOMPARE(asked, 0);
            QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("BOX.m"))));
            QCOMPARE(wall.diagnostics.Boxes.size(), told + 1);
            QCOMPARE(wall.diagnostics.Boxes.back().Text, std::string(c.message));
            QCOMPARE(wall.diagnostics.Boxes.back().Kind, platform::MessageKind::Error);
            QVERIFY(marked(c.axis));
            QVERIFY(!marked((c.axis + 1) % 3));
            // The grabbed field shows the mark.
            const QImage field = form.Upper(c.axis)->grab().toImage();
            QCOMPARE(QColor(field.pixel(field.width() - 6, field.height() / 2)), QColor(0xff, 0xb0, 0xb0));

            // The upper limit typed above the lower one takes the mark, and the box is written.
            type(form.Upper(c.axis), c.fixed);
            QVERIFY(!marked(c.axis));
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            QCOMPARE(asked, 1);
            QVERIFY(QFile::exists(folder.filePath(QStringLiteral("BOX.m"))));
            QVERIFY2(wall.diagnostics.Boxes.back().Text.ends_with(" polygons written"),
                     wall.diagnostics.Boxes.back().Text.c_str());
        }
    }

    // A height of 1.3 m in 39 cells sums to 1.299999 in singles, which the fields show as 1.3.
    // An entry above it is refused once, whether Return, Tab or both end it, and the field
    // then holds what the message names; typing that value is no refusal.
    void AnEntryBeyondTheModelIsRefusedOnce() {
        std::string bytes;
        platform::ReadFileBytes(std::filesystem::path(FENTO_TEST_DATA_DIR) / ".." / ".." / "examples" /
                                    "wall-with-thermal-bridge.dat",
                                bytes);
        std::string text = platform::Cp1252ToUtf8(bytes);
        std::erase(text, '\r');
        const std::string height = "; z: height\n1\n3\n1\n1.0\n";
        QVERIFY(text.find(height) != std::string::npos);
        text.replace(text.find(height), height.size(), "; z: height\n1\n39\n1\n1.3\n");
        SampleWall wall(text);
        PrepareCellMap(wall.state);
        QVERIFY(static_cast<double>(wall.state.Grid.ModelExtentZ) < 1.3 - 1e-6);
        struct Case {
            bool plane;
            const char* typed;
            std::vector<int> keys;
            int refusals;
        };
        const Case cases[] = {
            {true, "5", {Qt::Key_Return, Qt::Key_Tab}, 1}, {true, "5", {Qt::Key_Tab}, 1},
            {true, "1.3", {Qt::Key_Return, Qt::Key_Tab}, 0}, {false, "5", {Qt::Key_Return, Qt::Key_Tab}, 1},
            {false, "5", {Qt::Key_Tab}, 1}, {false, "1.3", {Qt::Key_Return}, 0},
        };
        for (const Case& c : cases) {
            wall.state.Display.PlaneNormal = 3;
            wall.state.Display.PlaneCut = 0.5f;
            wall.state.Display.MatlabZMax = 0.5f;
            TemperaturePlaneExportDialog plane(wall.state, wall.diagnostics);
            Matlab3DExportDialog box(wall.state, wall.diagnostics);
            QDialog& dialog = c.plane ? static_cast<QDialog&>(plane) : box;
            dialog.show();
            if (!c.plane) box.Opt2->button(1)->click();
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            NumberField* field = c.plane ? plane.L_cutat : box.Upper(2);
            field->setFocus();
            field->selectAll();
            const std::size_t before = wall.diagnostics.Boxes.size();
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            for (int key : c.keys) QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
            const QString where = QStringLiteral("%1 %2 keys %3").arg(c.plane ? "plane" : "box", c.typed).arg(c.keys.size());
            int refusals = 0;
            for (std::size_t n = before; n < wall.diagnostics.Boxes.size(); ++n) {
                QVERIFY2(wall.diagnostics.Boxes[n].Text == "Max value of z is 1.3", qPrintable(where));
                ++refusals;
            }
            QVERIFY2(refusals == c.refusals, qPrintable(where + QStringLiteral(": %1 refusals").arg(refusals)));
            QCOMPARE(field->text(), QStringLiteral("1.3"));
            // What is stored lies within the model.
            if (c.refusals == 0) {
                const float stored = c.plane ? wall.state.Display.PlaneCut : wall.state.Display.MatlabZMax;
                QCOMPARE(stored, wall.state.Grid.ModelExtentZ);
            }
        }
    }

    void PlaneFilesAskBeforeOverwritingAndCountTheTemperatures() {
        SampleWall wall;
        wall.Solve();
        wall.state.Display.PlaneNormal = 3;
        wall.state.Display.PlaneCut = 0.45f;
        TemperaturePlaneExportDialog form(wall.state, wall.diagnostics);
        form.show();
        QCOMPARE(form.CutLabel->text(), QStringLiteral("Cut at z="));
        form.Opt1->button(1)->setChecked(true);  // closest cell
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Wall.z"));
        QVERIFY(form.WriteFiles(path, true));
        QCOMPARE(wall.diagnostics.Boxes[0].Text, std::string("Plane is changed to middle of cell 0.5 from 0.45"));
        QCOMPARE(wall.diagnostics.Boxes.back().Text, std::string("660 temperatures written"));
        QCOMPARE(form.L_cutat->text(), QStringLiteral("0.5"));
        for (const char* name : {"WALL.z", "WALL.x", "WALL.y", "WALL.m"})
            QVERIFY2(QFile::exists(folder.filePath(QString::fromLatin1(name))), name);
        // The chosen file exists now: Cancel keeps every file as it is.
        QFile(path).open(QIODevice::WriteOnly);
        wall.diagnostics.ScriptedAnswers.push_back(platform::ButtonCancel);
        QVERIFY(!form.WriteFiles(path, false));
        QCOMPARE(wall.diagnostics.Boxes.back().Text,
                 std::string("WALL.Z already exists. Do you want to overwrite the file (and also WALL.x, and WALL.y) ?"));
        // The cut field refuses a plane beyond the model.
        form.L_cutat->setText(QStringLiteral("3"));
        form.CutFieldExit();
        QCOMPARE(wall.diagnostics.Boxes.back().Text, std::string("Max value of z is 1"));
        QCOMPARE(wall.state.Display.PlaneCut, 0.5f);
    }
};

QTEST_MAIN(MatlabExportDialogsTest)
#include "MatlabExportDialogsTest.moc"
