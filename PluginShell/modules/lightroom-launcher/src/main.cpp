// Lightroom's external editor: starts the program on the pictures Lightroom
// hands over, in Lightroom mode, and ends without waiting for it.

#include "lLauncherApp.h"

#include <QDebug>
#include <QDir>
#include <QProcess>

namespace {

QString option(const char* name)
{
    return QStringLiteral("--") + QLatin1String(name);
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments{option("plugin-name"), QStringLiteral("lightroom")};
    QStringList filePaths;
    CLLauncherApp application(argc, argv, filePaths);
    application.processEvents();

    if (filePaths.isEmpty()) {
        qDebug() << "There's no files to open by Lumaro Lightroom Launcher";
        return -1;
    }
    if (filePaths.size() == 1)
        arguments << option("process-image");
    arguments << filePaths;

    // Always the program beside the launcher, by absolute path.
    const QString program =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("lmrv2"));
    QProcess::startDetached(program, arguments);
    return 0;
}
