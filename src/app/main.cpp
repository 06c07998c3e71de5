#include "app/ArealyxApplication.h"
#include "app/TSplashForm.h"
#include "app/Unit1.h"

#include <QThread>
#include <memory>

int main(int argc, char** argv)
{
    ArealyxApplication application(argc, argv);
    ArealyxApplication::setApplicationName(QStringLiteral("Arealyx"));

    {
        // The banner stays up while the program loads; nothing else runs meanwhile.
        auto splash = std::make_unique<TSplashForm>();
        splash->show();
        splash->repaint();
        ArealyxApplication::processEvents();
        QThread::msleep(4000);
    }

    TForm1 form;
    form.show();
    return ArealyxApplication::exec();
}
