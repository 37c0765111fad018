#pragma once
// The application object. No exception crosses an event handler: notify catches what a handler
// throws and hands its message to the program's error handler.

#include <QApplication>

#include <functional>
#include <string>

namespace fento::gui {

class FentoApplication : public QApplication {
    Q_OBJECT
public:
    FentoApplication(int& argc, char** argv);

    void SetExceptionHandler(std::function<void(const std::string& message)> handler) {
        handler_ = std::move(handler);
    }
    bool notify(QObject* receiver, QEvent* event) override;

    // Runs handler's work for an exception caught outside notify (the run loop, file commands).
    void HandleException(const std::string& message);

private:
    std::function<void(const std::string&)> handler_;
};

}  // namespace fento::gui
