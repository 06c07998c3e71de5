#include "app/ArealyxApplication.h"

#include "core/UserError.h"

#include <QMessageBox>
#include <exception>
#include <new>

ArealyxApplication::ArealyxApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ArealyxApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void ArealyxApplication::ShowCurrentException()
{
    QString message;
    try {
        throw;
    } catch (const arealyx::UserError& e) {
        message = e.message();
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Not enough memory to complete the command.");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unexpected error.");
    }
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}
