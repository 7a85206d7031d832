/*
 * Gives widgets the application's look. Style sheets are read from resources, fonts are added to
 * the font database, and the logo icon is built from one resource image per size.
 * setCustomStyleSheet joins the chosen sheet, the platform sheet and, on request, the widget's
 * current sheet in that order, so on equal specificity the later rules win.
 */
#include "utilsDll/appLook.h"

#include "applicationLook.h"

#include "utilsDll/logging.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QWidget>

namespace ORVO_lmrv2 {

namespace {

const char kDefaultStyleSheet[] = ":/qss/custom.qss";
const char kPlatformStyleSheet[] = ":/qss/win.qss";

// One image per size; QIcon picks the nearest size wherever the icon is drawn.
const char* const kLogoFiles[] = {
    ":/icons/app_icon/logo_16.png",  ":/icons/app_icon/logo_32_win.png", ":/icons/app_icon/logo_48.png",
    ":/icons/app_icon/logo_96.png",  ":/icons/app_icon/logo_128.png",    ":/icons/app_icon/logo_256.png",
    ":/icons/app_icon/logo_512.png", ":/icons/app_icon/logo_1024.png",
};

QIcon appLogoIcon()
{
    QIcon icon;
    for (const char* file : kLogoFiles)
        icon.addFile(file);
    return icon;
}

QString readStyleSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A sheet that cannot be opened asserts and adds nothing, so the other sheets still apply.
        ASSERT_X(false, "style sheet cannot be opened");
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

void setCustomStyleSheet(QWidget* widget, bool keepCurrent, const QString& styleSheetFile)
{
    ASSERT_X_RETURN(widget, "no widget to style");
    // An empty file name selects the default sheet.
    QString sheet = readStyleSheet(styleSheetFile.isEmpty() ? QString(kDefaultStyleSheet) : styleSheetFile);
    sheet += readStyleSheet(kPlatformStyleSheet);
    if (keepCurrent)
        sheet += widget->styleSheet();
    widget->setStyleSheet(sheet);
}

void loadFonts()
{
    QFontDatabase::addApplicationFont(":/fonts/MavenProLight-300.otf");
    QFontDatabase::addApplicationFont(":/fonts/OpenSans-Light.ttf");
}

bool loadAppLogoIcon()
{
    const QIcon icon = appLogoIcon();
    // No available sizes means none of the images could be loaded. The application icon is then
    // left as it was, and the function returns false.
    if (icon.availableSizes().isEmpty())
        return false;
    QApplication::setWindowIcon(icon);
    return true;
}

void applyApplicationLook(QWidget& window)
{
    setCustomStyleSheet(&window, false, QString());
    const QIcon icon = appLogoIcon();
    if (!icon.isNull())
        window.setWindowIcon(icon);
}

} // namespace ORVO_lmrv2
