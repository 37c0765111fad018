#include "shell/gui/FentoApplication.h"

#include <clocale>
#include <cstdio>
#include <exception>

namespace fento::gui {

FentoApplication::FentoApplication(int& argc, char** argv) : QApplication(argc, argv) {
    // Qt takes the locale from the environment; numbers are written and read with '.'.
    std::setlocale(LC_NUMERIC, "C");
}

bool FentoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error.what());
    } catch (...) {
        HandleException("Unknown error");
    }
    return false;
}

void FentoApplication::HandleException(const std::string& message) {
    if (!handler_) {
        std::fprintf(stderr, "ERROR: %s\n", message.c_str());
        return;
    }
    try {
        handler_(message);
    } catch (...) {
        // The handler itself failed: say so rather than end the program.
        std::fprintf(stderr, "ERROR: %s\n", message.c_str());
    }
}

}  // namespace fento::gui
