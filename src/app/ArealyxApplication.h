#pragma once

#include <QApplication>

// The application object with the program's one error handler: an exception that leaves a command
// is shown in a message box with its message, and the program goes on.
class ArealyxApplication : public QApplication {
public:
    ArealyxApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the message of the exception in flight; used by notify() and by code that runs
    // outside the event dispatch (start-up).
    static void ShowCurrentException();
};
