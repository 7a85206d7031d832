// Draws the pictures of the resource bundle at build time.
// Usage: lmrvIconPainter <output folder>

#include "catalog.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    // Must be set before the application object exists, so painting works without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QTextStream errors(stderr);
    const QStringList arguments = QCoreApplication::arguments();
    // Exits with 2 for wrong usage and 1 for any failure to create or write output.
    if (arguments.size() != 2) {
        errors << "usage: lmrvIconPainter <output folder>\n";
        return 2;
    }
    const QString folder = arguments.at(1);
    if (!QDir().mkpath(folder)) {
        errors << "cannot create " << folder << '\n';
        return 1;
    }
    // The whole catalogue is drawn in memory before anything is written.
    const IconSet icons = buildIconCatalog();
    if (!icons.write(folder)) {
        errors << "cannot write the pictures into " << folder << '\n';
        return 1;
    }
    return 0;
}
