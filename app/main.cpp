// FENTO: three-dimensional heat conduction in solids built from boxes.

#include <QApplication>
#include <QTextStream>

#include "core/State.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("FENTO"));
    QApplication::setApplicationVersion(QString::fromLatin1(fento::ProgramVersion));
    fento::State state;
    QTextStream(stderr) << "FENTO " << fento::ProgramVersion
                        << ": the main window is not part of this build yet.\n";
    return 0;
}
