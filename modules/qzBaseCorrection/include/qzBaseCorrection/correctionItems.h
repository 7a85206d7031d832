#pragma once

#include <QColor>
#include <QPointF>
#include <QVector>

class CEdge;
class CRectangleNode;
class Ckeystoning8PointsItems;

// One scene's items of the perspective or horizon tools: four corner nodes,
// the four edges between them and the eight-point tool's items. The set
// shows what the current tool needs and saves and restores all its items;
// the items themselves live in the module's scene group.
class CCorrectionItems
{
public:
    virtual ~CCorrectionItems() = default;

    virtual QByteArray toByteArray();
    // A missing entry changes nothing of its item.
    virtual void restoreState(const QByteArray& state);

    // LeftTop, LeftBottom, RightBottom, RightTop: counter-clockwise on the
    // picture from the top left.
    QVector<CRectangleNode*> nodes() const;
    // Left, Right, Top, Bottom.
    QVector<CEdge*> edges() const;
    QVector<QPointF> nodesScenePositions() const;
    void setConstrainToImage(bool constrain);
    void setEdgesColor(const QColor& color);
    void set8PointsLinesColors(const QColor& first, const QColor& second);

    void showHorizonTool();
    void showHorizontalCorrectionTool();
    void showVerticalCorrectionTool();
    void showRectangleCorrectionTool();
    void show8PointsCorrectionTool();

    // Filled by the base keystoning correction, which builds the items.
    CRectangleNode* leftTop = nullptr;
    CRectangleNode* rightTop = nullptr;
    CRectangleNode* leftBottom = nullptr;
    CRectangleNode* rightBottom = nullptr;
    CEdge* left = nullptr;
    CEdge* right = nullptr;
    CEdge* top = nullptr;
    CEdge* bottom = nullptr;
    Ckeystoning8PointsItems* eightPointsItems = nullptr;

private:
    // Corner nodes, then edges, in the order of the layout tables.
    void showLayout(const QVector<bool>& nodesShown, const QVector<bool>& edgesShown);
};
