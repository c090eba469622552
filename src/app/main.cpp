#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <cstdio>

#include "Cp1251.h"
#include "DevicePorts.h"
#include "app_title.h"
#include "application.h"
#include "command_line.h"
#include "config.h"
#include "main_form.h"
#include "program_icon.h"
#include "start_folder.h"
#include "widget_gallery.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.setApplicationName(ApplicationTitle());
    app.setWindowIcon(ProgramIcon());
    // The desktop entry this program is started by: its icon and name in the task switcher.
    QGuiApplication::setDesktopFileName(QStringLiteral("vestorin"));

    bool gallery = false;
    for (const QString& arg : QCoreApplication::arguments().mid(1)) {
        if (arg == QLatin1String("--widget-gallery")) gallery = true;
        // Options this build does not know are passed over.
    }
    if (gallery) {
        CreateWidgetGallery()->show();
        return app.exec();
    }

    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    // Started from the desktop menu: the user's data folder, not the home folder.
    if (!EnterUserDataFolder(args, error)) std::fprintf(stderr, "vestorin: %s\n", cp1251::ToUtf8(error).c_str());
    // The start folder is the current directory now, before any window.
    CfgClass config;
    DeviceSession devicePorts;
    TMainForm form(config);
    // A second copy has shown its refusal and ends without a usable window, and
    // without touching a file: not even the bus trace of the copy that runs.
    if (form.Refused()) return 0;
    // [PORTS] of the start folder's configuration, --emulate-device, --emulate-port, --bus-trace.
    if (!SetUpSerialPorts(config.ConfigPath(), argc, argv, devicePorts, error))
        std::fprintf(stderr, "vestorin: %s\n", cp1251::ToUtf8(error).c_str());
    // Without a window manager the maximise request goes unheard; start at full size all the same.
    form.setGeometry(form.screen()->availableGeometry());
    form.showMaximized();
    // Files named on the command line open once the window is up, each as Open does.
    const std::vector<std::string> files = DatabaseFileArguments(args);
    if (!files.empty()) QTimer::singleShot(0, &form, [&form, files] { form.OpenDatabaseFiles(files); });
    return app.exec();
}
