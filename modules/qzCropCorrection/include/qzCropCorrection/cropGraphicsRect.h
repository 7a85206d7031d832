#pragma once

#include "qzCropCorrection/normalizedCropRect.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <optional>

class CCropCorrection;
class CCropPoint;
#include "qzCropCorrection/cropRect.h"
class CLine;
class FocusController;
class IProcessEngine;
class QGraphicsItemGroup;
class QGraphicsScene;

// The interactive crop frame on the after picture: the main rectangle, its
// eight handles and the rule-of-thirds grid. It keeps the crop as edges
// normalised to the scene, so the frame follows the picture when the
// corrected picture changes size; it applies the ratio the crop module gives
// it and decides, by the dragging rules, what the user's drags and arrow keys
// do to the frame. The handles and the main rectangle only ask.
//
// Scene positions and item positions are the same: the module's item group
// lies at the scene's origin.
class CCropGraphicsRect : public QObject
{
    Q_OBJECT

public:
    // The minimum crop, in scene units, on both sides.
    static constexpr qreal kMinimumSize = 32.0;

    CCropGraphicsRect(CCropCorrection* module, QGraphicsItemGroup* items, QObject* parent);

    // Normalised edges; the frame is fitted to the scene at once.
    void setCropRect(qreal left, qreal top, qreal right, qreal bottom);
    // Keeps the ratio for the handles; the frame stays as it is.
    void setCropRatio(qreal ratio);
    // The same, then the largest frame of the ratio inside the current one,
    // about its centre (not for the free ratio).
    void setCropRatioAndMoveRect(qreal ratio);
    void setShowGrid(bool show);
    void setConstrainToImage(bool on);
    void releaseFocus();
    // The frame's edges as fractions of the scene; the last ones known while
    // the scene has no area.
    NormalizedCropRect normalizedCropRect() const;
    // The frame in scene coordinates.
    QRectF sceneCropRect() const;
    // Whether the crop lies inside the uncorrected picture (within the
    // on-picture tolerance); true without a picture.
    bool isCropRectInsideImage() const;
    QByteArray toByteArray() const;
    // Proportional to the current scene; emits nothing.
    void restoreState(const QByteArray& state);
    // The frame becomes the whole scene rounded to whole units, without the ratio.
    void selectAllCanvas();

    qreal aspectRatio() const { return m_aspectRatio; }
    // Left-top, middle-top, right-top, left-middle, right-middle, left-bottom,
    // middle-bottom, right-bottom.
    QList<CCropPoint*> cropPoints() const;
    CCropRect* mainRect() const { return m_mainRect; }

signals:
    // The frame was laid out anew, outside a change of the scene rectangle.
    void cropRectMoved();
    void cropRectChanged(QRectF sceneCropRect);

public slots:
    void onSceneRectChanged(QRectF rect);
    void onPointPosWillChanged(CCropPoint* point, QPointF constrainedPosition, QPointF requestedPosition);
    void onMainRectPosChanged(QPointF topLeft);
    void onItemEntered(QObject* item);
    void onItemLeaved(QObject* item);

private:
    void createHandles(QGraphicsItemGroup* items);
    void createGrid(QGraphicsItemGroup* items);
    QGraphicsScene* frameScene() const;
    IProcessEngine* engine() const;
    bool hasFrame() const { return !m_mainRect.isNull(); }

    // Layout and fitting.
    void layoutItems();
    void fitToScene();
    void placeFrame(const QPointF& topLeft, const QSizeF& size);
    void setSceneRectChecked(const QRectF& rect);
    void updateHover();
    void refreshHandleHitAreas();

    // Ratios.
    bool isRatioFree() const;
    bool isRatioInForce() const;
    qreal heightForWidth(qreal width) const;
    qreal widthForHeight(qreal height) const;
    void applyRatioToRect();
    bool refitRatioRectToScene(const QRectF& rect);

    // Dragging rules.
    bool flipRatioIfDraggedAcross(CCropPoint* point, const QPointF& requested);
    // The anchor is the frame corner opposite the dragged one, which stays where it is.
    bool flipRatioOrientation(int cornerType, const QPointF& anchor);
    void ratioRectForCorner(const QRectF& sceneRect, int cornerType, const QPointF& anchor, QRectF* size,
                            QPointF* topLeft) const;
    void enforceMinimumSize(CCropPoint* point, QPointF* topLeft, QSizeF* size) const;
    void reanchor(CCropPoint* point, QPointF* topLeft, const QSizeF& size) const;
    std::optional<QPointF> snapPosToImageOutline(IProcessEngine* engine, const QRectF& picture,
                                                 const QPointF& mappedCorner, const QPointF& cornerOffset) const;
    QRectF pictureRect() const;
    QRectF canvasRect() const;

    bool m_isPointsMovedByMainRect = false;
    CCropCorrection* m_module;
    NormalizedCropRect m_cropRect;
    qreal m_aspectRatio = 0;
    QPointer<CCropRect> m_mainRect;
    CCropPoint* m_leftTop = nullptr;
    CCropPoint* m_middleTop = nullptr;
    CCropPoint* m_rightTop = nullptr;
    CCropPoint* m_leftMiddle = nullptr;
    CCropPoint* m_rightMiddle = nullptr;
    CCropPoint* m_leftBottom = nullptr;
    CCropPoint* m_middleBottom = nullptr;
    CCropPoint* m_rightBottom = nullptr;
    CLine* m_firstHorizontal = nullptr;
    CLine* m_secondHorizontal = nullptr;
    CLine* m_firstVertical = nullptr;
    CLine* m_secondVertical = nullptr;
    bool m_inOnSceneRectChanged = false;
    QMap<QObject*, bool> m_hoveredItems;
    FocusController* m_focusController = nullptr;
};
