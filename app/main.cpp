// FENTO: three-dimensional heat conduction in solids built from boxes.

#include <QTimer>

#include "core/State.h"
#include "shell/gui/FentoApplication.h"
#include "shell/gui/QtDiagnostics.h"
#include "shell/gui/Startup.h"
#include "shell/gui/TSplashScreen.h"
#include "shell/gui/WindowRegistry.h"

int main(int argc, char* argv[]) {
    fento::gui::FentoApplication application(argc, argv);
    auto* splash = new fento::gui::TSplashScreen;
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    QApplication::setApplicationName(QStringLiteral("FENTO"));
    QApplication::setApplicationVersion(QString::fromLatin1(fento::ProgramVersion));
    fento::State state;
    fento::gui::QtDiagnostics diagnostics(state);
    fento::gui::WindowRegistry registry;
    fento::gui::RegisterShellWindows(registry, state, diagnostics);
    auto mainForm = fento::gui::CreateWindows(state, diagnostics, registry, splash);
    // One argument names an input-data text to open.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2) {
        const std::string path = arguments[1].toStdString();
        mainForm->SetCommandLineProcessor([&mainForm, path] { mainForm->OpenInputTextFile(path); });
    }
    mainForm->showMaximized();
    const int status = application.exec();
    diagnostics.SetMessageSink({});
    diagnostics.SetInfoLogSink({});
    return status;
}
