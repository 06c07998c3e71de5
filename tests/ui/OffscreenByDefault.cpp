// Window tests run without a display unless the caller chose a platform: this runs before main(),
// so before the test's QApplication reads the variable.
#include <QByteArray>
#include <QtGlobal>

namespace {
void UseOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(UseOffscreenUnlessChosen)
