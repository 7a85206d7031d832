/*
 * Paints the decorations around views. It loads the eight shadow pieces once, and CShadowPage uses
 * them to draw a shadow frame around the area the picture takes up in its view. CHaloDrawer and
 * CHaloWidget paint a halo at 30% opacity that is scaled to cover their area, and they rebuild it
 * only when their size changes. CShadowGraphicsItem draws its pixmap in device pixels whatever the
 * zoom, stretched along an axis only where that axis is not kept.
 */
#include "baseImageView/viewDecorations.h"

#include "baseImageView/baseGraphicsView.h"
#include "utilsDll/drawingUtils.h"
#include "utilsDll/logging.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

const QList<QPixmap>& previewShadowPieces()
{
    // In the order drawShadowRect expects.
    static const QList<QPixmap> pieces = [] {
        // Built once on the first call. A missing resource still adds a null pixmap, which keeps
        // the eight pieces in order.
        QList<QPixmap> loaded;
        for (const char* side : {"left-top", "left", "left-bottom", "bottom", "right-bottom", "right", "right-top",
                                 "top"})
            loaded.append(QPixmap(QString(":/icons/previewShadow/preview-shadow-%1.png").arg(side)));
        return loaded;
    }();
    return pieces;
}

namespace {

const QPixmap& haloPicture()
{
    static const QPixmap picture(":/icons/halo.png");
    return picture;
}

// The halo picture scaled to cover size, drawn into a transparent pixmap of
// that size shifted left by shift.
QPixmap composedHalo(const QSize& size, int shift)
{
    // KeepAspectRatioByExpanding covers the whole size and may overflow one side. Drawing at
    // -shift chooses which horizontal slice lands inside.
    const QPixmap scaled = haloPicture().scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmap composed(size);
    composed.fill(Qt::transparent);
    QPainter painter(&composed);
    painter.drawPixmap(-shift, 0, scaled);
    return composed;
}

// The width composedHalo scales the picture to, worked out without scaling it.
int haloWidthOf(const QSize& size)
{
    const QPixmap& halo = haloPicture();
    // Gives 0 for a null picture or an empty size. Example: a 100 x 100 halo covering 200 x 400
    // scales to 400 x 400, so the width is 400.
    return halo.isNull() || size.isEmpty() ? 0 : halo.size().scaled(size, Qt::KeepAspectRatioByExpanding).width();
}

} // namespace

CShadowPage::CShadowPage(QWidget* parent) : QWidget(parent)
{
}

void CShadowPage::setView(QWidget* view)
{
    // Null when the widget is not a CBaseGraphicsView; paintEvent then asserts and returns.
    m_view = qobject_cast<CBaseGraphicsView*>(view);
}

void CShadowPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    ASSERT_X_RETURN(m_view, "a shadow page without its view");
    const QRectF visible = m_view->visibleSceneRect();
    const QRectF picture = m_view->sceneRect();
    const QRectF viewRect = m_view->rect();
    if (m_view->isWaitingForFirstImage() || !visible.isValid() || visible.isEmpty() || !picture.isValid()
        || picture.isEmpty())
        return;
    // Where the picture is smaller than the view the shadow frames the
    // picture, elsewhere the view.
    const qreal width = visible.width() > picture.width() ? viewRect.width() * picture.width() / visible.width()
                                                          : viewRect.width();
    // Example: a view 1000 pixels wide that shows 2000 scene units of a 1000-unit picture frames
    // 1000 * 1000 / 2000 = 500 pixels.
    const qreal height = visible.height() > picture.height() ? viewRect.height() * picture.height() / visible.height()
                                                             : viewRect.height();
    QRectF framed(0, 0, width, height);
    // The centre of the view's rect is moved by the view's position.
    framed.moveCenter(viewRect.center() + m_view->pos());
    QPainter painter(this);
    ORVO_lmrv2::drawShadowRect(&painter, framed.toRect(), previewShadowPieces());
}

void CHaloDrawer::paint(QPaintEvent*, QRect viewRect, QWidget* target)
{
    QRect covered = viewRect;
    // One halo twice the view's width covers a pair, and each side shows its own half of it.
    if (m_position != Single)
        covered.setWidth(viewRect.width() * 2);
    // The pixmap this object is serves as the cache. It is composed again only when the covered
    // size changes.
    if (size() != covered.size()) {
        const int haloWidth = haloWidthOf(covered.size());
        int shift = 0;
        if (m_position == LeftOfPair || m_position == Single)
            shift = haloWidth / 2 - covered.width() / 2;
        else if (m_position == RightOfPair)
            shift = haloWidth / 2;
        QPixmap::operator=(composedHalo(covered.size(), shift));
    }
    QPainter painter(target);
    painter.setOpacity(0.3);
    painter.drawPixmap(0, 0, *this);
}

void CShadowGraphicsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Drawn in device pixels, whatever the zoom.
    painter->save();
    const QTransform transform = painter->worldTransform();
    // A cleared world transform puts drawing in device pixels, so the anchor is mapped by hand.
    painter->setWorldTransform(QTransform());
    QPixmap shown = pixmap();
    QPointF anchor = offset();
    // Anchoring to the right or bottom edge keeps that edge fixed on screen. The scaled size is
    // taken off again further on.
    if (m_anchoredRight)
        anchor.rx() += shown.width();
    if (m_anchoredBottom)
        anchor.ry() += shown.height();
    QPointF onScreen = transform.map(anchor);
    // The pixmap is stretched to the on-screen length of its side, so at a zoom of 2 a 10-pixel
    // side becomes 20 pixels.
    if (!m_keepHeight) {
        const QLineF side = transform.map(QLineF(anchor, anchor + QPointF(0, shown.height())));
        shown = shown.scaled(shown.width(), qRound(side.length()));
    }
    if (!m_keepWidth) {
        const QLineF side = transform.map(QLineF(anchor, anchor + QPointF(shown.width(), 0)));
        shown = shown.scaled(qRound(side.length()), shown.height());
    }
    if (m_anchoredRight)
        onScreen.rx() -= shown.width();
    if (m_anchoredBottom)
        onScreen.ry() -= shown.height();
    painter->drawPixmap(onScreen, shown);
    painter->restore();
}

void CHaloWidget::paintEvent(QPaintEvent*)
{
    if (m_halo.size() != size())
        m_halo = composedHalo(size(), haloWidthOf(size()) / 2 - width() / 2);
    QPainter painter(this);
    painter.setOpacity(0.3);
    painter.drawPixmap(0, 0, m_halo);
}
