#include "app/ArealyxApplication.h"

#include "core/ErrorMessage.h"

#include <QMessageBox>

ArealyxApplication::ArealyxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ArealyxApplication::notify(QObject* receiver, QEvent* event)
{
    // The last resort: commands catch their own errors, so nothing should arrive here.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void ArealyxApplication::ShowCurrentException()
{
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(),
                          arealyx::CurrentErrorMessage());
}
