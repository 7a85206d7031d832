/*
 * Gives a top-level window the default style sheet and the logo icon, which is built from the
 * eight sized resource images.
 */
#include "applicationLook.h"

#include "utilsDll/appLook.h"

#include <QIcon>
#include <QWidget>

namespace ORVO_lmrv2 {

void applyApplicationLook(QWidget& window)
{
    setCustomStyleSheet(&window, false, QString());

    QIcon icon;
    for (const char* size : {"16", "32_win", "48", "96", "128", "256", "512", "1024"})
        icon.addFile(QString(":/icons/app_icon/logo_%1.png").arg(size));
    if (!icon.isNull())
        window.setWindowIcon(icon);
}

} // namespace ORVO_lmrv2
