#include "app/ArealyxApplication.h"
#include "app/TSplashForm.h"
#include "app/Unit1.h"

#include <memory>

int main(int argc, char** argv)
{
    ArealyxApplication application(argc, argv);
    ArealyxApplication::setApplicationName(QStringLiteral("Arealyx"));

    // The banner is on the screen before the main window is built, and stays up for its four
    // seconds while the window is built behind it.
    auto splash = std::make_unique<TSplashForm>();
    splash->ShowPainted();
    TForm1 form;
    splash->KeepUpFor(4000);
    splash.reset();

    form.show();
    return ArealyxApplication::exec();
}
