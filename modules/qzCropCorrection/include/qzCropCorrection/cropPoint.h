#pragma once

#include "interfaces/sceneItemInterface.h"

#include <QGraphicsRectItem>
#include <QObject>

class CCropRect;
class QGraphicsItemGroup;

// One of the eight handles of the crop frame: a small square that keeps its
// screen size at every zoom. Corner handles move on both axes (along the
// frame's diagonal while a ratio is kept), edge handles along one axis and
// can be grabbed anywhere along their edge. A handle never moves itself: it
// asks with itemPosWillChanged, and the crop controller lays the frame out.
class CCropPoint : public QObject, public QGraphicsRectItem, public ISceneItemInterface
{
    Q_OBJECT
    Q_INTERFACES(ISceneItemInterface)

public:
    enum MoveDirection
    {
        Vertical = 1,
        Horizontal = 2,
        BothAxes = 3
    };
    enum CornerType
    {
        LeftTop = 1,
        RightTop = 2,
        LeftBottom = 3,
        RightBottom = 4,
        NoCorner = 5
    };

    CCropPoint(QGraphicsItemGroup* items, CCropRect* mainRect, const QString& name, QGraphicsItem* parent = nullptr);

    bool isPassiveItem() const override { return false; }
    bool isPointItem() const override { return false; }
    QString itemName() const override { return m_name; }

    void setMoveDirection(int direction);
    void setCornerType(int cornerType);
    int moveDirection() const { return m_moveDirection; }
    int cornerType() const { return m_cornerType; }
    void setCropRatioValue(qreal ratio);
    qreal cropRatioValue() const { return m_ratio; }
    void setHovered(bool on);
    void setConstrainToImage(bool on);
    // Asks for the position as a mouse drag to it would.
    Q_INVOKABLE void moveByScript(const QPointF& position);
    // Whether the position lies beyond the frame corner opposite this
    // handle's corner, which is given back as the anchor; never for an edge.
    bool isBeyondAnchor(const QPointF& position, QPointF* anchor) const;
    // The point of the frame's diagonal through this corner that the drag
    // to the position stands for, while a ratio is kept.
    QPointF constrainToDiagonal(const QPointF& position) const;
    // The grab area follows the frame's size on screen: called whenever that changes.
    void refreshHitArea();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    // The handle, the position after its own rule, the position asked for.
    void itemPosWillChanged(CCropPoint* point, QPointF constrainedPosition, QPointF requestedPosition);
    void mouseEntered(QObject* item);
    void mouseLeaved(QObject* item);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF constrainedPosition(const QPointF& requested) const;
    void updateCursor();

    bool m_constrainToImage = false;
    int m_cornerType = NoCorner;
    int m_moveDirection = BothAxes;
    bool m_dragging = false;
    qreal m_ratio = 0;
    CCropRect* m_mainRect;
    QString m_name;
};
