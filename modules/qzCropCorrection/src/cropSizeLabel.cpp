/*
 * Shows the crop rectangle's size as a rounded label near its bottom-right corner, and hides it
 * two seconds after the last change. onCropRectChanged stores the rectangle, rebuilds the text and
 * width, places the label and restarts the single-shot timer, whose timeout hides it. The
 * "showImageSize" setting (true when unset) is read at construction and before each showing, so
 * turning it off stops new showings. The rectangle, position and visibility can be written to
 * bytes and restored from them.
 */
#include "qzCropCorrection/cropSizeLabel.h"

#include "cropItemLooks.h"
#include "cropItemState.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"
#include "utilsDll/sizeTexts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>

namespace {

const QColor kLabelColor(242, 242, 242, 255);
const QColor kLabelTextColor(66, 66, 66, 255);
// Each rectangle change restarts this interval, so the label stays up until two seconds after the
// last change.
const int kLabelShowMilliseconds = 2000;
const qreal kLabelMinimumWidth = 70;
const qreal kLabelHeight = 20;
// Screen pixels between the crop's corner and the label.
const qreal kLabelGap = 10;

bool isSizeLabelWanted()
{
    return ORVO_lmrv2::CSettings().value(QStringLiteral("showImageSize"), true).toBool();
}

// The bundle's interface font, as the rest of the program writes with it.
QFont sizeLabelFont()
{
    // The font is added again for every new label. If loading fails, the family list is empty and
    // QFont falls back to the default family.
    const int fontId = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/OpenSans-Light.ttf"));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    QFont font(families.isEmpty() ? QString() : families.first());
    font.setPointSize(8);
    return font;
}

// How many screen pixels a scene unit takes in the last view of the scene.
QPointF sceneScaleOnScreen(const QGraphicsScene* scene)
{
    // Only the last view is measured, whichever views exist before it.
    const QList<QGraphicsView*> views = scene->views();
    if (views.isEmpty())
        return QPointF(1, 1);
    // Maps (100,100) and divides by 100: a view zoomed to 2x gives (2,2). A scene with no view
    // counts as (1,1).
    return views.last()->transform().map(QPointF(100, 100)) / 100;
}

} // namespace

CCropSizeLabel::CCropSizeLabel(QGraphicsItemGroup* items, const QString& name)
    : m_font(sizeLabelFont()), m_name(name)
{
    setObjectName(name);
    // The label is drawn in screen pixels whatever the zoom, which is why updatePosition divides
    // pixel distances by the view scale.
    setFlag(ItemIgnoresTransformations);
    setZValue(kCropSizeLabelZ);
    setRect(0, 0, kLabelMinimumWidth, kLabelHeight);
    setPen(QPen(kLabelColor));
    setBrush(QBrush(kLabelColor, Qt::SolidPattern));
    // With a null group the label is built but is not placed in any group.
    if (items)
        items->addToGroup(this);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(kLabelShowMilliseconds);
    connect(&m_hideTimer, &QTimer::timeout, this, &CCropSizeLabel::onHideTimer);
    // When the setting is off the label starts hidden, and showForAWhile will not show it.
    if (!isSizeLabelWanted())
        hide();
}

void CCropSizeLabel::onCropRectChanged(QRectF rect)
{
    m_cropRect = rect;
    updateSize();
    updatePosition();
    showForAWhile();
}

void CCropSizeLabel::onHideTimer()
{
    hide();
}

void CCropSizeLabel::showForAWhile()
{
    // With the setting off, the timer is not started and the label stays as it is.
    if (!isSizeLabelWanted())
        return;
    m_hideTimer.start();
    show();
    // show() leaves the item invisible while its group is hidden, so the repaint is requested only
    // when it can be seen.
    if (isVisible())
        update();
}

void CCropSizeLabel::updateSize()
{
    // The rectangle is rounded to whole units before its size is turned into text.
    m_text = ORVO_lmrv2::sizeToString(m_cropRect.toRect().size());
    // Text width plus 10, but never below 70: text 84 pixels wide gives 94, text 50 pixels wide
    // gives 70.
    const qreal width = qMax(kLabelMinimumWidth, qreal(QFontMetrics(m_font).horizontalAdvance(m_text) + 10));
    prepareGeometryChange();
    setRect(0, 0, width, kLabelHeight);
}

void CCropSizeLabel::updatePosition()
{
    const QGraphicsScene* itemScene = scene();
    if (!itemScene)
        return;
    const QPointF scale = sceneScaleOnScreen(itemScene);
    ASSERT_X_RETURN(scale.x() != 0 && scale.y() != 0, "a view shows the scene at some scale");
    // The 10-pixel gap is converted into scene units: at scale 2 it becomes 5 units past the
    // corner on each axis.
    QPointF position = m_cropRect.bottomRight() + QPointF(kLabelGap / scale.x(), kLabelGap / scale.y());
    // If the label would pass the scene's right edge, it flips to the corner's left side. At scale
    // 1 with width 94, x goes from right+10 to right-104, so the label ends 10 pixels short of the
    // corner. The bottom edge is handled the same way.
    if (position.x() + rect().width() / scale.x() > itemScene->width())
        position.rx() -= (2 * kLabelGap + rect().width()) / scale.x();
    if (position.y() + rect().height() / scale.y() > itemScene->height())
        position.ry() -= (2 * kLabelGap + rect().height()) / scale.y();
    setPos(position);
}

void CCropSizeLabel::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // Nothing is drawn until a non-empty crop rectangle has arrived.
    if (m_cropRect.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(pen());
    painter->setBrush(brush());
    // Relative radii are percentages of half the rectangle. For a 94x20 label, 10 gives radii of
    // 4.7 and 1 pixel.
    painter->drawRoundedRect(rect(), 10, 10, Qt::RelativeSize);
    painter->setPen(kLabelTextColor);
    painter->setFont(m_font);
    painter->drawText(rect(), Qt::AlignCenter, m_text);
    painter->restore();
}

QByteArray CCropSizeLabel::toByteArray() const
{
    return cropItemStateBytes(scene(), CropItemState{m_cropRect, pos(), isVisible()});
}

void CCropSizeLabel::restoreState(const QByteArray& state)
{
    // The current values are passed in. If restoring fails, the label is left unchanged.
    CropItemState restored{m_cropRect, pos(), isVisible()};
    if (!restoreCropItemState(state, scene(), &restored))
        return;
    m_cropRect = restored.cropRect;
    setPos(restored.position);
    setVisible(restored.visible);
    update();
}
