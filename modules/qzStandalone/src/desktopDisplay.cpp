#include "desktopDisplay.h"

#include <QByteArray>
#include <QByteArrayList>

#include <xcb/xcb.h>

namespace {

// The value that follows the option `name` ("-name" or "--name"); empty when
// it is not given.
QByteArray optionValue(int argc, char** argv, const char* name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const char* argument = argv[i];
        if (argument[0] == '-' && argument[1] == '-')
            ++argument;
        if (argument[0] == '-' && qstrcmp(argument + 1, name) == 0)
            return QByteArray(argv[i + 1]);
    }
    return QByteArray();
}

// Qt's choice of platform: the argument, else the environment, else the kind
// of the desktop session (a Wayland session may take Qt elsewhere), else X11.
bool runsOnX11(int argc, char** argv)
{
    QByteArray platform = optionValue(argc, argv, "platform");
    if (platform.isEmpty())
        platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty())
        return qgetenv("XDG_SESSION_TYPE") != "wayland";
    // A list of platforms to try, each with its own options after ':'.
    return platform.split(';').first().split(':').first() == "xcb";
}

} // namespace

QString missingDisplay(int argc, char** argv)
{
    if (!runsOnX11(argc, argv))
        return QString();
    QByteArray display = optionValue(argc, argv, "display");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("No display found: DISPLAY is not set. The program shows its pictures in a window; "
                              "start it from a desktop session.");
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reached = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (reached)
        return QString();
    return QStringLiteral("No display found: the X display \"%1\" cannot be reached. The program shows its pictures "
                          "in a window; start it from a desktop session.")
        .arg(QString::fromLocal8Bit(display));
}
