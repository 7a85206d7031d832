#pragma once

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QVector>

class CBaseKeystoningCorrection;
class CEdge;
class CRectangleNode;
class QGraphicsItemGroup;
struct LinePointPixmaps;

// The eight nodes and four lines of the eight-point perspective tool: two
// vertical lines (Left, Right) and two horizontal ones (Top, Bottom), each
// through two nodes and drawn across the picture. Hidden until shown.
class Ckeystoning8PointsItems : public QObject
{
    Q_OBJECT

public:
    // Items named prefix + "8Points" + their own name; Tab walks the nodes
    // clockwise from the top left.
    Ckeystoning8PointsItems(QObject* parent, const LinePointPixmaps* pixmaps, const QString& prefix);

    virtual QByteArray toByteArray();
    virtual void restoreState(QByteArray state);

    // Order: LeftTop, LeftBottom, RightBottom, RightTop, BottomRight, BottomLeft, TopRight, TopLeft.
    QVector<QPointF> scenePositions() const;
    // The same order; anything but eight points is refused with an assertion.
    void setScenePositions(const QVector<QPointF>& positions);
    // The points at eighths of the scene, as the tool starts; nothing without a scene.
    void setDefaultPositions();
    // Left and Right get the first colour, Top and Bottom the second.
    void setLinesColors(const QColor& first, const QColor& second);
    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setConstrainToImage(bool constrain);
    void addToGroup(QGraphicsItemGroup* group);
    // Every line and node to the module's slots of the same names.
    void connectToModule(CBaseKeystoningCorrection* module);

    QVector<CRectangleNode*> nodes() const;
    QVector<CEdge*> lines() const;

private:
    CRectangleNode* m_leftTop;
    CRectangleNode* m_leftBottom;
    CRectangleNode* m_rightTop;
    CRectangleNode* m_rightBottom;
    CRectangleNode* m_topLeft;
    CRectangleNode* m_topRight;
    CRectangleNode* m_bottomLeft;
    CRectangleNode* m_bottomRight;
    CEdge* m_left;
    CEdge* m_right;
    CEdge* m_top;
    CEdge* m_bottom;
    bool m_visible = false;
};
