#pragma once

#include "interfaces/sceneItemInterface.h"
#include "interfaces/serializableInterface.h"

#include <QGraphicsObject>
#include <QPen>

class CEdge;
class QGraphicsSceneMouseEvent;
class QKeyEvent;
struct LinePointPixmaps;

// A draggable point handle of the perspective and horizon tools: a picture
// that keeps its screen size at every zoom, with short dashed guides along
// its edges. Dragged with the mouse, moved one scene unit per arrow key,
// focused with Tab, placed by test scripts; it stays in the scene rectangle
// and, when its set asks for it, on the original picture as the current
// correction shows it.
class CRectangleNode : public QGraphicsObject, public ISerializableInterface, public ISceneItemInterface
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISceneItemInterface)

public:
    // The pictures are the application's, shared by every node.
    CRectangleNode(QGraphicsItem* parent, const LinePointPixmaps* pixmaps, const QString& name);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The position relative to the scene rectangle, and the visible flag.
    QByteArray serialize() override;
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;

    bool isPassiveItem() const override { return false; }
    bool isPointItem() const override { return true; }
    QString itemName() const override { return m_name; }

    // Called by an edge built on this node; a third edge takes the second's place.
    void addEdge(CEdge* edge);
    void setConstrainToImage(bool constrain);
    void setVisible(bool visible);
    // The hover picture, unless the node has the keyboard focus.
    void setHoverLook(bool hovered);
    void setPosByScript(const QPointF& point);

signals:
    // A drag ended somewhere else than it started; the edge is null.
    void onMouseReleaseEventSignal(const CRectangleNode* pNode, const CEdge* pEdge, QGraphicsSceneMouseEvent* pEvent);
    // An arrow-key move ended.
    void onKeyReleaseEventSignal(const CRectangleNode* pNode, QKeyEvent* pEvent);
    // The position changed while an arrow key was held; the edge is null.
    void posChangedAfterKeyPress(const CRectangleNode* pNode, const CEdge* pEdge);
    // The node was pulled into a new, smaller scene rectangle.
    void posChangedAfterAdjusting(const CRectangleNode* rNode);
    void posChangedAfterScript(const CRectangleNode* pNode);

public slots:
    // Keyboard focus, and the view centred on the node.
    void setFocus();
    void onSceneRectChanged(QRectF rect);
    void setPosOnlyIfNewPosConstrainToImage(QPointF newPos);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    // The half-length of the guide along edge `along`, or across `across`.
    QPointF guideVector(const CEdge* along, const CEdge* across) const;
    void showPixmap(const QPixmap* pixmap);
    void adjustEdges(const QRectF& sceneRect);

    bool m_constrainToImage = false;
    CEdge* m_firstEdge = nullptr;
    CEdge* m_secondEdge = nullptr;
    QPen m_guidePen;
    const QPixmap* m_currentPixmap;
    const QPixmap* m_normalPixmap;
    const QPixmap* m_hoverPixmap;
    const QPixmap* m_focusedPixmap;
    QPointF m_pressPosition;
    bool m_dragging = false;
    QRectF m_sceneRect;
    QPointF m_keyStep;
    QPointF m_grabOffset;
    bool m_visible = true;
    QString m_name;
};
