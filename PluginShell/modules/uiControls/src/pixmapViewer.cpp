/*
 * Draws a pixmap fitted into the widget's contents rectangle, an optional centred text over it and
 * an optional shadow painted onto the parent. The shadow works through an event filter on the
 * parent: the parent's paint event is replayed first, then the shadow is drawn on the parent
 * around the rectangle pixmapRect gives for the picture. event moves the filter across parent
 * changes, and setShowShadow switches it. A greyed copy for the disabled state is made on first
 * need and dropped when the pixmap changes.
 */
#include "uiControls/pixmapViewer.h"

#include "utilsDll/drawingUtils.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// Viewer state, where disabledPixmap caches a version derived from pixmap.
struct CPixmapViewer::Private
{
    bool showShadow = true;
    Qt::AspectRatioMode aspectRatio = Qt::KeepAspectRatio;
    QPixmap pixmap;
    QPixmap disabledPixmap;
    QSize mandatoryPixmapSize;
    QString text;
};

CPixmapViewer::CPixmapViewer(QWidget* parent) : QWidget(parent), d(std::make_unique<Private>())
{
    // The shadow is on by default, so the parent is watched from the start.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

CPixmapViewer::~CPixmapViewer() = default;

bool CPixmapViewer::showShadow() const
{
    return d->showShadow;
}

Qt::AspectRatioMode CPixmapViewer::aspectRatio() const
{
    return d->aspectRatio;
}

QPixmap CPixmapViewer::pixmap() const
{
    return d->pixmap;
}

QSize CPixmapViewer::mandatoryPixmapSize() const
{
    return d->mandatoryPixmapSize;
}

QString CPixmapViewer::text() const
{
    return d->text;
}

void CPixmapViewer::setShowShadow(bool show)
{
    if (d->showShadow == show)
        return;
    d->showShadow = show;
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Watching the parent is what draws the shadow, so the parent is repainted to add or drop it.
    if (show)
        parent->installEventFilter(this);
    else
        parent->removeEventFilter(this);
    parent->update();
}

void CPixmapViewer::setAspectRatio(Qt::AspectRatioMode mode)
{
    if (d->aspectRatio == mode)
        return;
    d->aspectRatio = mode;
    update();
}

void CPixmapViewer::setPixmap(const QPixmap& pixmap)
{
    d->pixmap = pixmap;
    // Dropping the cache makes pixmapToDraw rebuild the disabled look from the new pixmap.
    d->disabledPixmap = QPixmap();
    updateGeometry();
    update();
}

void CPixmapViewer::setMandatoryPixmapSize(const QSize& size)
{
    if (d->mandatoryPixmapSize == size)
        return;
    d->mandatoryPixmapSize = size;
    update();
}

void CPixmapViewer::setMandatoryPixmapSize()
{
    setMandatoryPixmapSize(QSize());
}

void CPixmapViewer::setText(const QString& text)
{
    if (d->text != text)
        d->text = text;
}

void CPixmapViewer::setText()
{
    setText(QString());
}

QSize CPixmapViewer::sizeHint() const
{
    return minimumSizeHint();
}

QSize CPixmapViewer::minimumSizeHint() const
{
    return QSize(100, 100);
}

QRect CPixmapViewer::pixmapRect(const QRect& rect) const
{
    // A valid mandatory size replaces the pixmap's own size.
    const QSize natural = d->mandatoryPixmapSize.isValid() ? d->mandatoryPixmapSize : d->pixmap.size();
    // An invalid or null rectangle falls back to the natural size.
    const QSize area = rect.isValid() && !rect.isNull() ? rect.size() : natural;
    const QRect bounds(rect.topLeft(), area);
    if (d->aspectRatio == Qt::IgnoreAspectRatio || d->pixmap.isNull())
        return bounds;
    // Example: with KeepAspectRatio in a 200x200 area, a 400x300 pixmap becomes 200x150, a 300x50
    // pixmap becomes about 200x33 and a 50x40 pixmap stays 50x40, each centred.
    QSize fitted = natural;
    // A picture smaller than the area keeps its size: it is never enlarged.
    if (natural.width() >= area.width() || natural.height() >= area.height())
        fitted.scale(area, d->aspectRatio);
    QRect result(QPoint(), fitted);
    result.moveCenter(bounds.center());
    return result;
}

const QPixmap& CPixmapViewer::pixmapToDraw()
{
    if (isEnabled())
        return d->pixmap;
    // The disabled version is generated once per pixmap through the style; without a style the
    // plain pixmap is used.
    if (d->disabledPixmap.isNull()) {
        QStyleOption option;
        option.initFrom(this);
        d->disabledPixmap = style() ? style()->generatedIconPixmap(QIcon::Disabled, d->pixmap, &option) : d->pixmap;
    }
    return d->disabledPixmap;
}

void CPixmapViewer::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const QRect target = pixmapRect(contentsRect());
    QPainter painter(this);
    if (!d->pixmap.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawPixmap(target, pixmapToDraw());
    }
    // The text is centred in the picture's rectangle and is drawn even when there is no pixmap.
    if (!d->text.isEmpty()) {
        const QPen previous = painter.pen();
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(target, Qt::AlignCenter, d->text);
        painter.setPen(previous);
    }
}

bool CPixmapViewer::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* parent = parentWidget();
    if (d->showShadow && watched == parent && event->type() == QEvent::Paint) {
        // The parent paints first, so the shadow lies over its background.
        parent->removeEventFilter(this);
        QApplication::sendEvent(parent, event);
        parent->installEventFilter(this);
        paintShadowOnParent(parent);
        // Returning true stops the original event, which the parent has already handled.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CPixmapViewer::paintShadowOnParent(QWidget* parent)
{
    const QRect picture = pixmapRect(contentsRect());
    // Both corners are mapped so that the rectangle lands in the parent's coordinates.
    const QRect onParent(mapTo(parent, picture.topLeft()), mapTo(parent, picture.bottomRight()));
    QPainter painter(parent);
    drawShadowRect(&painter, onParent);
}

bool CPixmapViewer::event(QEvent* event)
{
    // The filter leaves the old parent before the change and is installed on the new one after it.
    if (d->showShadow && event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    const bool handled = QWidget::event(event);
    if (d->showShadow && event->type() == QEvent::ParentChange && parentWidget())
        parentWidget()->installEventFilter(this);
    return handled;
}
