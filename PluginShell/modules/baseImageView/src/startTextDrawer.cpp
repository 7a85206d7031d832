/*
 * Paints a large, centred, word-wrapped drag-and-drop hint over the viewport, but only in
 * standalone mode when no non-empty picture is loaded, and then accepts the paint event.
 */
#include "baseImageView/startTextDrawer.h"

#include "baseImageView/viewFonts.h"
#include "baseStandaloneApplication/applicationInterface.h"
#include "utilsDll/settings.h"

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

void CStartTextDrawer::draw(QPaintEvent* event, QWidget* viewport, bool imageEmpty, bool pictureLoaded)
{
    const IApplicationInterface* application = qobject_cast<IApplicationInterface*>(QCoreApplication::instance());
    // Returns without painting if the application is not an IApplicationInterface, runs in another
    // mode, or shows a loaded, non-empty picture.
    if (!application || application->getAppMode() != Standalone || (pictureLoaded && !imageEmpty))
        return;
    QPainter painter(viewport);
    painter.setClipRect(viewport->rect());
    // A grey that stands out from the view's background grey.
    const int background = ORVO_lmrv2::CSettings().value("sceneBackgroundColor", 68).toInt();
    // Example: the default 68 gives 176, while a light background of 200 gives 308 % 255 = 53, a
    // dark grey.
    const int grey = (background + 108) % 255;
    painter.setPen(QColor(grey, grey, grey));
    QFont font = viewFont();
    font.setPointSize(23);
    painter.setFont(font);
    painter.drawText(viewport->rect(), Qt::AlignCenter | Qt::TextWordWrap,
                     tr("Drag & drop picture here to start editing"));
    event->accept();
}
