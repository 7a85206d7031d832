#include "baseImageView/baseGraphicsScene.h"

#include "baseImageView/viewDecorations.h"
#include "baseStandaloneApplication/applicationInterface.h"
#include "engineHelpers/CEutils.h"
#include "processEngine/processEngine.h"
#include "utilsDll/drawingUtils.h"
#include "utilsDll/logging.h"

#include <QGraphicsPixmapItem>
#include <QPainter>

namespace {

constexpr qreal kLoResZ = 100;
constexpr qreal kHiResZ = 200;

// Empty, at the origin, not null, and of whole units: a null rectangle would
// hand the scene back to its own bounding rectangle of every item it ever
// held, which never shrinks and still covers the previous picture; the tools
// laid on the scene keep it to whole units.
const QRectF kEmptySceneRect(0, 0, 0, 1);

void deleteItem(QGraphicsPixmapItem*& item)
{
    delete item;
    item = nullptr;
}

} // namespace

CBaseGraphicsScene::CBaseGraphicsScene(bool isInitial, QObject* parent)
    : ISceneInterface(parent), m_isInitial(isInitial)
{
    connectToEngine();
}

CBaseGraphicsScene::~CBaseGraphicsScene() = default;

void CBaseGraphicsScene::connectToEngine()
{
    IProcessEngine* engine = getApplicationProcessEngine();
    ASSERT_X_RETURN(engine, "a scene needs the application's process engine");
    CProcessEngine* source = qobject_cast<CProcessEngine*>(engine->getQObject());
    ASSERT_X_RETURN(source, "the process engine is not ours");
    // The engine emits these on this thread, as the results of its renders
    // arrive; the renders never wait for them.
    if (m_isInitial) {
        connect(source, &CProcessEngine::loResInitialImageProcessed, this, &CBaseGraphicsScene::onLoResImageProcessed);
        connect(source, &CProcessEngine::hiResInitialImageProcessed, this, &CBaseGraphicsScene::onHiResImageProcessed);
        connect(source, &CProcessEngine::initialImageSizeChanged, this, &CBaseGraphicsScene::changeSceneSize);
        connect(source, &CProcessEngine::removeInitialHiResRect, this, &CBaseGraphicsScene::onRemoveHiResRect);
    } else {
        connect(source, &CProcessEngine::loResResultImageProcessed, this, &CBaseGraphicsScene::onLoResImageProcessed);
        connect(source, &CProcessEngine::hiResResultImageProcessed, this, &CBaseGraphicsScene::onHiResImageProcessed);
        connect(source, &CProcessEngine::resultImageSizeChanged, this, &CBaseGraphicsScene::changeSceneSize);
        connect(source, &CProcessEngine::removeResultHiResRect, this, &CBaseGraphicsScene::onRemoveHiResRect);
    }
}

void CBaseGraphicsScene::changeSceneSize(const QSize& size)
{
    if (size == m_pictureSize)
        return;
    // The sharp part belongs to the old geometry; the scene rectangle follows
    // with the next low-resolution picture.
    deleteItem(m_hiResItem);
    m_pictureSize = size;
}

QGraphicsPixmapItem* CBaseGraphicsScene::addPictureItem(const PixelDataPtr& pixels, qreal zValue)
{
    QGraphicsPixmapItem* item = addPixmap(QPixmap::fromImage(pixelDataToQImage(pixels)));
    item->setTransformationMode(Qt::SmoothTransformation);
    item->setZValue(zValue);
    return item;
}

void CBaseGraphicsScene::onLoResImageProcessed(const PixelDataPtr& pixels, QSize size)
{
    if (!pixels || pixels->Width() <= 0 || pixels->Height() <= 0)
        return;
    const QRectF previousRect = sceneRect();
    deleteItem(m_loResItem);
    m_loResItem = addPictureItem(pixels, kLoResZ);
    const QSize pixmapSize = m_loResItem->pixmap().size();
    m_loResItem->setTransform(QTransform::fromScale(qreal(size.width()) / pixmapSize.width(),
                                                    qreal(size.height()) / pixmapSize.height()));
    m_firstLoResImageReceived = true;
    // The engine announces a size before its picture; a scene built after
    // the announcement takes the size the picture stands for.
    if (!m_pictureSize.isValid())
        m_pictureSize = size;
    const QSizeF pictureSize(m_pictureSize);
    if (!qFuzzyCompare(previousRect.width(), pictureSize.width())
        || !qFuzzyCompare(previousRect.height(), pictureSize.height()))
        setSceneRect(QRectF(QPointF(0, 0), pictureSize));
    // The moment a preview reaches the view is when the user can see it: the log's time of this
    // line, against the time of the change that asked for it, is how long the user waited.
    LOG_DEBUG("Preview shown in the " << (m_isInitial ? "before" : "after") << " scene: " << pixels->Width() << " x "
                                      << pixels->Height() << " for a picture of " << size.width() << " x "
                                      << size.height());
}

void CBaseGraphicsScene::onHiResImageProcessed(const PixelDataPtr& pixels, QRect rect, QSize size)
{
    ASSERT_X(!rect.isEmpty(), "a sharp part without extent");
    ASSERT_X(!pixels || rect.width() >= pixels->Width(), "a sharp part wider than its rectangle");
    ASSERT_X(!pixels || rect.height() >= pixels->Height(), "a sharp part higher than its rectangle");
    if (!pixels || pixels->Width() <= 0 || pixels->Height() <= 0)
        return;
    const QRectF previousRect = sceneRect();
    deleteItem(m_hiResItem);
    m_hiResItem = addPictureItem(pixels, kHiResZ);
    m_hiResItem->setPos(rect.topLeft());
    const QSize pixmapSize = m_hiResItem->pixmap().size();
    if (pixmapSize != size)
        m_hiResItem->setTransform(QTransform::fromScale(qreal(size.width()) / pixmapSize.width(),
                                                        qreal(size.height()) / pixmapSize.height()));
    ASSERT_X(sceneRect() == previousRect, "the sharp part moved the scene rectangle");
}

void CBaseGraphicsScene::onRemoveHiResRect()
{
    deleteItem(m_hiResItem);
}

void CBaseGraphicsScene::onRemoveLowResRect()
{
    deleteItem(m_loResItem);
}

void CBaseGraphicsScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawBackground(painter, rect);
    if (!m_loResItem)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The views scale both directions alike. The shadow is drawn in device
    // pixels, so it keeps its size at every zoom.
    const qreal scale = painter->transform().m11();
    QRectF picture = sceneRect();
    ASSERT_X(qFuzzyIsNull(picture.left()) && qFuzzyIsNull(picture.top()), "the picture does not start at the origin");
    picture.setWidth(picture.width() * scale);
    picture.setHeight(picture.height() * scale);
    painter->setTransform(QTransform::fromScale(1 / scale, 1 / scale), true);
    ORVO_lmrv2::drawShadowRect(painter, picture.toRect(), previewShadowPieces());
    painter->restore();
}

QPixmap CBaseGraphicsScene::getToolsPixmap(const QRect& rect)
{
    for (QGraphicsPixmapItem* item : {m_loResItem, m_hiResItem})
        if (item)
            item->hide();
    QPixmap tools(rect.size());
    tools.fill(Qt::transparent);
    {
        QPainter painter(&tools);
        painter.setRenderHint(QPainter::Antialiasing, true);
        render(&painter, QRectF(tools.rect()), rect, Qt::KeepAspectRatio);
    }
    for (QGraphicsPixmapItem* item : {m_loResItem, m_hiResItem})
        if (item)
            item->show();
    return tools;
}

QImage CBaseGraphicsScene::shownPreview() const
{
    return m_loResItem ? m_loResItem->pixmap().toImage() : QImage();
}

bool CBaseGraphicsScene::isImageEmpty()
{
    return !m_loResItem && !m_hiResItem;
}

void CBaseGraphicsScene::doResetBeforeOpen()
{
    deleteItem(m_hiResItem);
    deleteItem(m_loResItem);
    m_firstLoResImageReceived = false;
    for (QGraphicsItem* item : items())
        item->clearFocus();
    clearFocus();
    setSceneRect(kEmptySceneRect);
    update();
}

QObject* CBaseGraphicsScene::getQObject()
{
    return this;
}
