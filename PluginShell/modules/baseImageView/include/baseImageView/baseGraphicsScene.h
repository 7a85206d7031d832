#pragma once

#include "baseImageView/sceneInterface.h"
#include "standalone/pixelDataPtr.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

class QGraphicsPixmapItem;

// One of the two preview scenes: the initial (before) picture or the result
// (after) picture, as the process engine renders them. One scene unit is one
// pixel of the processed picture at full size. The whole picture is a
// low-resolution render scaled up to that size; over it lies a sharp render
// of the part a view shows. The correction tools put their items on the same
// scene.
class CBaseGraphicsScene : public ISceneInterface
{
    Q_OBJECT

public:
    // Connects itself to the application's process engine.
    CBaseGraphicsScene(bool isInitial, QObject* parent = nullptr);
    ~CBaseGraphicsScene() override;

    bool isInitial() const { return m_isInitial; }
    // Set by the first low-resolution picture after construction or after
    // doResetBeforeOpen; the main window asks it when a render has finished.
    bool isFirstLoResImageReceived() const { return m_firstLoResImageReceived; }
    // Before another picture is opened: no pictures, an empty scene rectangle.
    void doResetBeforeOpen();

    bool isImageEmpty() override;
    // The low-resolution picture shown; null without one.
    QImage shownPreview() const;
    QPixmap getToolsPixmap(const QRect& rect) override;
    QObject* getQObject() override;

public slots:
    void changeSceneSize(const QSize& size);
    void onLoResImageProcessed(const PixelDataPtr& pixels, QSize size);
    // rect: where the rendered part lies in scene units; size: the extent the
    // pixels stand for (rect clipped to the picture).
    void onHiResImageProcessed(const PixelDataPtr& pixels, QRect rect, QSize size);
    void onRemoveHiResRect();
    void onRemoveLowResRect();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    // A smoothly scaled pixmap item of the pixels at the given height in the stack.
    QGraphicsPixmapItem* addPictureItem(const PixelDataPtr& pixels, qreal zValue);
    void connectToEngine();

    QGraphicsPixmapItem* m_loResItem = nullptr;
    QGraphicsPixmapItem* m_hiResItem = nullptr;
    QSize m_pictureSize;
    bool m_isInitial;
    bool m_firstLoResImageReceived = false;
};
