/*
 * Shows the loupe's viewport either as the live scene or as a still pixmap. freezeView renders
 * what the viewport shows into m_snapshot, and paintEvent paints that snapshot whenever the view
 * is frozen or has no scene; otherwise the normal scene paint runs and drawForeground lays
 * m_loupePicture over it. setLoupePixmap sends a picture to the snapshot while frozen and to the
 * overlay otherwise, so the same call replaces a still picture or tops the live one. The view
 * starts frozen with nothing to paint.
 */
#include "loupeTool/loupeGraphicsView.h"

#include "baseImageView/sceneInterface.h"

#include <QPaintEvent>
#include <QPainter>

CLoupeGraphicsView::CLoupeGraphicsView(QWidget* parent) : QGraphicsView(parent)
{
    // Every repaint redraws the whole viewport, so the overlay drawn from the viewport's top-left
    // corner is never left half updated.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
}

void CLoupeGraphicsView::freezeView()
{
    // m_frozen starts true, so the first freeze only takes a snapshot after an unfreeze.
    if (!isVisible() || m_frozen)
        return;
    m_frozen = true;
    ISceneInterface* shown = dynamic_cast<ISceneInterface*>(scene());
    // Without a picture the previous still picture stays.
    if (!shown || shown->isImageEmpty())
        return;
    QPixmap snapshot(viewport()->size());
    // Parts of the viewport the scene does not cover stay this grey in the still picture.
    snapshot.fill(QColor(83, 83, 83));
    QPainter painter(&snapshot);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Source and target are both the viewport rectangle, so the snapshot is a one-to-one copy of
    // what is on screen.
    render(&painter, QRectF(snapshot.rect()), viewport()->rect(), Qt::KeepAspectRatio);
    m_snapshot = snapshot;
}

void CLoupeGraphicsView::unfreezeView()
{
    if (!isVisible() || !m_frozen)
        return;
    m_frozen = false;
    m_snapshot = QPixmap();
}

void CLoupeGraphicsView::setLoupePixmap(const QPixmap& picture)
{
    // A null picture clears only the overlay, never the snapshot.
    if (picture.isNull())
        m_loupePicture = QPixmap();
    else if (m_frozen)
        m_snapshot = picture;
    else
        m_loupePicture = picture;
    viewport()->update();
}

void CLoupeGraphicsView::resetView()
{
    m_frozen = true;
    m_snapshot = QPixmap();
    m_loupePicture = QPixmap();
    viewport()->update();
}

void CLoupeGraphicsView::paintEvent(QPaintEvent* event)
{
    // Without a scene the still-picture path is taken too, so the snapshot keeps showing after the
    // widget detaches the scene.
    if (scene() && !m_frozen) {
        QGraphicsView::paintEvent(event);
        return;
    }
    if (m_snapshot.isNull())
        return;
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawPixmap(event->rect().topLeft(), m_snapshot);
    event->accept();
}

void CLoupeGraphicsView::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawForeground(painter, rect);
    if (m_loupePicture.isNull())
        return;
    painter->save();
    // Drawn in viewport pixels, free of the zoom transform; the widget has already scaled the
    // picture by the zoom factor.
    painter->resetTransform();
    painter->drawPixmap(viewport()->rect().topLeft(), m_loupePicture);
    painter->restore();
}
