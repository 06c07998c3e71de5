#include "app/ArealyxApplication.h"
#include "app/TSplashForm.h"
#include "app/Unit1.h"
#include "app/WindowArguments.h"
#include "core/FileNames.h"
#include "icon/AppIcon.h"

#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>

int main(int argc, char** argv)
{
    // --help and --version answer without a window, and without a display.
    if (const std::optional<int> status = arealyx::RunInformationOptions(argc, argv))
        return *status;
    ArealyxApplication application(argc, argv);
    ArealyxApplication::setApplicationName(QStringLiteral("Arealyx"));
    // The installed desktop entry's name, so the desktop pairs the window with its entry and icon.
    ArealyxApplication::setDesktopFileName(QStringLiteral("org.example.Arealyx"));
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128})
        icon.addPixmap(QPixmap::fromImage(DrawAppIcon(size)));
    ArealyxApplication::setWindowIcon(icon);

    // The banner is on the screen before the main window is built, and stays up for its four
    // seconds while the window is built behind it.
    auto splash = std::make_unique<TSplashForm>();
    splash->ShowPainted();
    TForm1 form;
    splash->KeepUpFor(4000);
    splash.reset();

    form.show();
    // Files from the command line or a file manager's "Open with" open once the window is up, as
    // Open would open them.
    // From argv, which the application has rid of its own options: the names keep their bytes.
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files << arealyx::FileNameFromBytes(QByteArray(argv[i]));
    files.removeOne(QStringLiteral("--")); // the end of the options, not a file
    QTimer::singleShot(0, &form, [&form, files] {
        const QString note = form.OpenStartFiles(files);
        if (!note.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(note));
    });
    return ArealyxApplication::exec();
}
