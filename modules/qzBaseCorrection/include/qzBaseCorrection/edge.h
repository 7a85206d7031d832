#pragma once

#include "interfaces/sceneItemInterface.h"
#include "interfaces/serializableInterface.h"

#include <QGraphicsObject>
#include <QPen>

class CRectangleNode;
class QGraphicsSceneMouseEvent;

// The line through two nodes, drawn across the whole scene rectangle: solid
// between the nodes, dashed out to the borders. Hovering it thickens it and
// lights up its nodes; dragging it moves both nodes together, keeping their
// offset, and, when its set asks for it, keeping both on the original picture.
class CEdge : public QGraphicsObject, public ISerializableInterface, public ISceneItemInterface
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISceneItemInterface)

public:
    // Registers itself with both nodes; hidden until shown.
    CEdge(CRectangleNode* first, CRectangleNode* second, const QString& name);

    QRectF boundingRect() const override;
    // The whole extended line, 10 device pixels to each side; empty unless
    // the line crosses the scene's border twice.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QByteArray serialize() override;
    // An empty state leaves the edge as it is.
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;

    bool isPassiveItem() const override { return false; }
    bool isPointItem() const override { return false; }
    QString itemName() const override { return m_name; }

    // Finds where the line through the nodes crosses the rectangle's border.
    void adjustToSceneRect(const QRectF& rect);
    void setColor(const QColor& color);
    void setHighlighted(bool highlighted);
    void setConstrainToImage(bool constrain);
    void setVisible(bool visible);
    bool visibleFlag() const { return m_visible; }
    // The unit vector from the first node to the second; (0, 0) while they
    // are 1 scene unit or less apart.
    QPointF direction() const { return m_direction; }
    int borderPointCount() const { return m_borderPointCount; }

signals:
    // A drag ended elsewhere than it started; the node is null.
    void onMouseReleaseEventSignal(const CRectangleNode* pNode, const CEdge* pEdge, QGraphicsSceneMouseEvent* pEvent);

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void takeBorderCrossing(const QPointF& crossing, bool taken[2]);
    // Where the pair of nodes may go for the wanted pair, kept on the picture.
    bool constrainedTargets(QPointF& first, QPointF& second) const;

    bool m_constrainToImage = false;
    QPointF m_borderPoints[2];
    int m_borderPointCount = 0;
    CRectangleNode* m_firstNode;
    CRectangleNode* m_secondNode;
    QPen m_linePen;
    QPen m_extensionPen;
    QPointF m_direction;
    bool m_dragging = false;
    QPointF m_pressPosition;
    QPointF m_firstStart;
    QPointF m_secondStart;
    bool m_visible = false;
    QString m_name;
};
