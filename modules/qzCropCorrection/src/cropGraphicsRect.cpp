// The crop frame's items, their layout around the main rectangle, and the
// frame's fit to the scene when the corrected picture changes.

#include "qzCropCorrection/cropGraphicsRect.h"

#include "cropEngineAccess.h"
#include "qzBaseCorrection/onImageGeometry.h"
#include "qzCropCorrection/cropCorrection.h"
#include "qzCropCorrection/cropGridLine.h"
#include "qzCropCorrection/cropPoint.h"
#include "qzCropCorrection/cropRect.h"
#include "qzStandaloneHelpClass/focusController.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>
#include <QPen>

// The handles and grid lines must exist before fitToScene, because layoutItems positions all of
// them.
CCropGraphicsRect::CCropGraphicsRect(CCropCorrection* module, QGraphicsItemGroup* items, QObject* parent)
    : QObject(parent), m_module(module)
{
    ASSERT_X(items && items->scene(), "the crop frame lives in the after scene");
    m_mainRect = new CCropRect(items, QStringLiteral("CropMainRect"));
    connect(m_mainRect, &CCropRect::itemPosChanged, this, &CCropGraphicsRect::onMainRectPosChanged);
    connect(m_mainRect, &CCropRect::mouseEntered, this, &CCropGraphicsRect::onItemEntered);
    connect(m_mainRect, &CCropRect::mouseLeaved, this, &CCropGraphicsRect::onItemLeaved);
    // Queued: the new scale is noticed while the scene paints, and an item's
    // geometry must not change under that paint.
    connect(m_mainRect, &CCropRect::viewScaleChanged, this, &CCropGraphicsRect::refreshHandleHitAreas,
            Qt::QueuedConnection);
    // The focus controller is given only the main rectangle.
    m_focusController = new FocusController(this, {QPointer<QObject>(m_mainRect.data())});

    createHandles(items);
    createGrid(items);
    fitToScene();
    if (QGraphicsScene* scene = frameScene())
        connect(scene, &QGraphicsScene::sceneRectChanged, this, &CCropGraphicsRect::onSceneRectChanged);
    // Connected last, so the cropRectMoved emitted by fitToScene during construction does not
    // reach the module.
    connect(this, &CCropGraphicsRect::cropRectMoved, module, &CCropCorrection::onCropRectMoved);
}

void CCropGraphicsRect::createHandles(QGraphicsItemGroup* items)
{
    struct HandleSpec
    {
        CCropPoint** member;
        const char* name;
        int direction;
        int corner;
    };
    // Eight handles. Corners move on both axes and carry a corner type for the ratio turn; edge
    // middles move along one axis and have no corner.
    const HandleSpec specs[] = {
        {&m_leftTop, "CropLeftTop", CCropPoint::BothAxes, CCropPoint::LeftTop},
        {&m_middleTop, "CropMidleTop", CCropPoint::Vertical, CCropPoint::NoCorner},
        {&m_rightTop, "CropRightTop", CCropPoint::BothAxes, CCropPoint::RightTop},
        {&m_leftMiddle, "CropLeftMidle", CCropPoint::Horizontal, CCropPoint::NoCorner},
        {&m_rightMiddle, "CropRightMidle", CCropPoint::Horizontal, CCropPoint::NoCorner},
        {&m_leftBottom, "CropLeftBottom", CCropPoint::BothAxes, CCropPoint::LeftBottom},
        {&m_middleBottom, "CropMidleBottom", CCropPoint::Vertical, CCropPoint::NoCorner},
        {&m_rightBottom, "CropRightBottom", CCropPoint::BothAxes, CCropPoint::RightBottom},
    };
    for (const HandleSpec& spec : specs) {
        auto* point = new CCropPoint(items, m_mainRect, QString::fromLatin1(spec.name));
        point->setMoveDirection(spec.direction);
        if (spec.corner != CCropPoint::NoCorner)
            point->setCornerType(spec.corner);
        *spec.member = point;
    }
    // Signals are connected only after every member pointer is filled, since cropPoints reads all
    // eight.
    for (CCropPoint* point : cropPoints()) {
        connect(point, &CCropPoint::itemPosWillChanged, this, &CCropGraphicsRect::onPointPosWillChanged);
        connect(point, &CCropPoint::mouseEntered, this, &CCropGraphicsRect::onItemEntered);
        connect(point, &CCropPoint::mouseLeaved, this, &CCropGraphicsRect::onItemLeaved);
    }
}

void CCropGraphicsRect::createGrid(QGraphicsItemGroup* items)
{
    QPen gridPen(QBrush(Qt::white), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    // Dashes of 2 units on and 2 off, shifted by 2.
    gridPen.setDashPattern({2, 2});
    gridPen.setDashOffset(2);
    for (CLine** line : {&m_firstHorizontal, &m_secondHorizontal, &m_firstVertical, &m_secondVertical}) {
        *line = new CLine;
        (*line)->setPen(gridPen);
        if (items)
            items->addToGroup(*line);
    }
}

QList<CCropPoint*> CCropGraphicsRect::cropPoints() const
{
    // Top row, middle row, bottom row: the same order as the handle table.
    return {m_leftTop,    m_middleTop,   m_rightTop,     m_leftMiddle,
            m_rightMiddle, m_leftBottom, m_middleBottom, m_rightBottom};
}

QGraphicsScene* CCropGraphicsRect::frameScene() const
{
    return m_mainRect ? m_mainRect->scene() : nullptr;
}

IProcessEngine* CCropGraphicsRect::engine() const
{
    return cropFrameEngine();
}

void CCropGraphicsRect::placeFrame(const QPointF& topLeft, const QSizeF& size)
{
    // The rectangle always starts at its local origin and the position carries its location;
    // sceneCropRect relies on this.
    m_mainRect->setRect(0, 0, size.width(), size.height());
    m_mainRect->setPos(topLeft);
}

// Handles on the corners and edge middles, grid lines at the thirds. The mask
// and the label always follow; outside a scene change the frame also reports
// itself as moved and is kept as normalised edges.
void CCropGraphicsRect::layoutItems()
{
    // The flag is held while the handles are moved by the frame and cleared before any signal goes
    // out.
    m_isPointsMovedByMainRect = true;
    const qreal x = m_mainRect->pos().x();
    const qreal y = m_mainRect->pos().y();
    const qreal w = m_mainRect->rect().width();
    const qreal h = m_mainRect->rect().height();

    m_leftTop->setPos(x, y);
    m_rightTop->setPos(x + w, y);
    m_leftBottom->setPos(x, y + h);
    m_rightBottom->setPos(x + w, y + h);
    // The edge middles take the corner positions just set.
    m_middleTop->setPos((m_leftTop->x() + m_rightTop->x()) / 2, m_leftTop->y());
    m_leftMiddle->setPos(m_leftTop->x(), (m_leftBottom->y() + m_leftTop->y()) / 2);
    m_rightMiddle->setPos(m_rightBottom->x(), (m_rightBottom->y() + m_rightTop->y()) / 2);
    m_middleBottom->setPos((m_rightBottom->x() + m_leftBottom->x()) / 2, m_leftBottom->y());

    // The grid lines sit at the thirds. For a 300×90 frame at (10,20), the horizontals fall at y
    // 50 and 80 and the verticals at x 110 and 210.
    m_firstHorizontal->setLine(x, y + h / 3, x + w, y + h / 3);
    m_secondHorizontal->setLine(x, y + 2 * h / 3, x + w, y + 2 * h / 3);
    m_firstVertical->setLine(x + w / 3, y, x + w / 3, y + h);
    m_secondVertical->setLine(x + 2 * w / 3, y, x + 2 * w / 3, y + h);
    refreshHandleHitAreas();
    m_isPointsMovedByMainRect = false;

    // During a scene change only cropRectChanged is sent, and m_cropRect is left alone so the
    // stored fractions survive the refit.
    if (m_inOnSceneRectChanged) {
        emit cropRectChanged(sceneCropRect());
        return;
    }
    emit cropRectMoved();
    emit cropRectChanged(sceneCropRect());
    // The fractions are refreshed last, from the rectangle that was just laid out.
    m_cropRect = normalizedCropRect();
}

void CCropGraphicsRect::refreshHandleHitAreas()
{
    for (CCropPoint* point : cropPoints())
        point->refreshHitArea();
}

// A scene too small for the minimum crop gets the minimum at its top-left.
void CCropGraphicsRect::fitToScene()
{
    QGraphicsScene* scene = frameScene();
    ASSERT_X_RETURN(scene, "the crop frame lives in the after scene");
    const QRectF rounded(scene->sceneRect().toRect());
    // Example: a 1000×500 scene with fractions {0.1, 0.2, 0.6, 0.8} gives topLeft (100,100) and
    // size 500×300.
    if (rounded.width() >= kMinimumSize && rounded.height() >= kMinimumSize) {
        const QPointF topLeft(rounded.x() + rounded.width() * m_cropRect.left,
                              rounded.y() + rounded.height() * m_cropRect.top);
        const QSizeF size(rounded.width() * (m_cropRect.right - m_cropRect.left),
                          rounded.height() * (m_cropRect.bottom - m_cropRect.top));
        placeFrame(topLeft, size);
    } else {
        placeFrame(rounded.topLeft(), QSizeF(kMinimumSize, kMinimumSize));
    }
    layoutItems();
    // The scene is given the rounded rectangle, so later readers see whole units.
    setSceneRectChecked(rounded);
}

void CCropGraphicsRect::setSceneRectChecked(const QRectF& rect)
{
    QGraphicsScene* scene = frameScene();
    ASSERT_X_RETURN(scene, "the crop frame lives in the after scene");
    scene->setSceneRect(rect);
    ASSERT_X(QRectF(scene->sceneRect().toRect()) == scene->sceneRect(), "the scene keeps whole units");
}

// A new picture size keeps the crop's normalised edges, or its ratio when the
// crop tool is open on a manual crop of a fixed ratio.
void CCropGraphicsRect::onSceneRectChanged(QRectF rect)
{
    // The guard stops re-entry when fitToScene sets the scene rectangle again while this handler
    // runs.
    if (m_inOnSceneRectChanged || !hasFrame())
        return;
    m_inOnSceneRectChanged = true;
    // When refitRatioRectToScene reports no refit, the stored fractions place the frame.
    if (!refitRatioRectToScene(rect))
        fitToScene();
    m_inOnSceneRectChanged = false;
}

void CCropGraphicsRect::setCropRect(qreal left, qreal top, qreal right, qreal bottom)
{
    // The fractions are kept even without a frame and take effect at the next fit.
    m_cropRect = NormalizedCropRect{left, top, right, bottom};
    if (hasFrame())
        fitToScene();
}

void CCropGraphicsRect::setShowGrid(bool show)
{
    for (CLine* line : {m_firstHorizontal, m_secondHorizontal, m_firstVertical, m_secondVertical})
        line->setVisible(show);
}

// The dragging rules read the module's flag; the handles keep a copy.
void CCropGraphicsRect::setConstrainToImage(bool on)
{
    for (CCropPoint* point : cropPoints())
        point->setConstrainToImage(on);
}

void CCropGraphicsRect::releaseFocus()
{
    if (!hasFrame())
        return;
    m_mainRect->clearFocus();
    if (QGraphicsScene* scene = frameScene())
        scene->update(QRectF());
}

NormalizedCropRect CCropGraphicsRect::normalizedCropRect() const
{
    const QGraphicsScene* scene = frameScene();
    ASSERT_X_RETURN_VALUE(scene, "the crop frame lives in the after scene", NormalizedCropRect());
    const qreal width = scene->width();
    const qreal height = scene->height();
    // The scene emptied between two pictures keeps the fractions it had.
    if (width <= 0 || height <= 0)
        return m_cropRect;
    const QRectF crop = sceneCropRect();
    // Example: a crop at (100,100) of size 500×300 in a 1000×500 scene gives {0.1, 0.2, 0.6, 0.8}.
    return NormalizedCropRect{crop.left() / width, crop.top() / height, crop.right() / width, crop.bottom() / height};
}

QRectF CCropGraphicsRect::sceneCropRect() const
{
    if (!hasFrame())
        return QRectF();
    // Mapping the local origin gives the scene top-left, because the rectangle starts at (0,0).
    return QRectF(m_mainRect->mapToScene(QPointF(0, 0)), m_mainRect->rect().size());
}

void CCropGraphicsRect::selectAllCanvas()
{
    QGraphicsScene* scene = frameScene();
    ASSERT_X_RETURN(scene, "the crop frame lives in the after scene");
    const QRectF rounded(scene->sceneRect().toRect());
    // The frame covers the whole rounded scene from its origin.
    placeFrame(QPointF(0, 0), rounded.size());
    layoutItems();
    setSceneRectChecked(rounded);
}

void CCropGraphicsRect::onItemEntered(QObject* item)
{
    // Each item keeps its latest state; leaving stores false rather than removing the item.
    m_hoveredItems.insert(item, true);
    updateHover();
}

void CCropGraphicsRect::onItemLeaved(QObject* item)
{
    m_hoveredItems.insert(item, false);
    updateHover();
}

// The whole frame looks hovered while the pointer is over any of its items.
void CCropGraphicsRect::updateHover()
{
    // One item marked true is enough to light the handles and the main rectangle.
    const bool hovered = m_hoveredItems.values().contains(true);
    for (CCropPoint* point : cropPoints())
        point->setHovered(hovered);
    if (hasFrame())
        m_mainRect->setHovered(hovered);
    // The size label is shown on hover, but nothing here hides it.
    if (hovered)
        m_module->showCropSizeLabel();
}

bool CCropGraphicsRect::isCropRectInsideImage() const
{
    IProcessEngine* processEngine = engine();
    const QRectF picture = pictureRect();
    // With no engine or an empty picture the crop counts as inside.
    if (!processEngine || picture.isEmpty())
        return true;
    const QRectF crop = sceneCropRect();
    const QVector<QPointF> mapped =
        processEngine->mapPoints(cropFrameCorners(crop.topLeft(), crop.size()), SceneToPicture);
    return rectContainsPoints(picture, mapped);
}

QRectF CCropGraphicsRect::pictureRect() const
{
    IProcessEngine* processEngine = engine();
    // The uncorrected picture's size, while canvasRect uses the processed result's cached size.
    // Both start at the origin.
    return processEngine ? QRectF(QPointF(0, 0), processEngine->getOriginalImageSize()) : QRectF();
}

QRectF CCropGraphicsRect::canvasRect() const
{
    IProcessEngine* processEngine = engine();
    return processEngine ? QRectF(QPointF(0, 0), processEngine->getCashedSizeOfProcessedResultImage()) : QRectF();
}
