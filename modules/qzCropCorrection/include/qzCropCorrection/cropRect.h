#pragma once

#include "interfaces/sceneItemInterface.h"

#include <QGraphicsRectItem>
#include <QObject>

class QGraphicsItemGroup;

// The crop frame itself ("CropMainRect"): a dashed outline, solid while the
// pointer is over any crop item and blue while it has the keyboard focus.
// It never moves itself: a mouse drag or an arrow key asks for a new
// top-left with itemPosChanged, and the crop controller decides. Each
// finished drag and each released arrow key records one undo step.
class CCropRect : public QObject, public QGraphicsRectItem, public ISceneItemInterface
{
    Q_OBJECT
    Q_INTERFACES(ISceneItemInterface)
    Q_PROPERTY(bool visible READ isVisible)
    Q_PROPERTY(bool enabled READ isEnabled)

public:
    CCropRect(QGraphicsItemGroup* items, const QString& name, QGraphicsItem* parent = nullptr);

    bool isPassiveItem() const override { return false; }
    bool isPointItem() const override { return false; }
    QString itemName() const override { return m_name; }

    void setHovered(bool on);
    // The horizontal scale of the view that last painted the frame (the
    // loupe's excepted): the frame's size on screen, which the edge handles'
    // grab bands follow.
    qreal viewScale() const { return m_viewScale; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void itemPosChanged(QPointF topLeft);
    void mouseEntered(QObject* item);
    void mouseLeaved(QObject* item);
    void viewScaleChanged();

public slots:
    void setFocus();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool m_dragging = false;
    QPointF m_keyStep;
    QPointF m_pressPosition;
    QPointF m_positionAtPress;
    QString m_name;
    qreal m_viewScale = 1.0;
};
