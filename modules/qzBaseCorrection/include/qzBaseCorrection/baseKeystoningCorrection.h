#pragma once

#include "qzBaseCorrection/baseCorrectionModule.h"
#include "qzBaseCorrection/correctionItems.h"

#include <QMap>
#include <QTransform>
#include <QVariant>

#include <memory>

class CEdge;
class CRectangleNode;
class QGraphicsItem;
class QGraphicsItemGroup;
class QGraphicsSceneMouseEvent;
class QKeyEvent;
struct LinePointPixmaps;

// The base of the corrections steered with handles over the picture
// (perspective and horizon): one item set on the before scene and one on
// the after scene, built in the module's scene groups and saved in its
// state. When the user moves the items of one set, the other set follows
// through the engine's point mapping between the two pictures.
class CBaseKeystoningCorrection : public CBaseCorrectionModule
{
    Q_OBJECT

public:
    // The pictures are the application's, handed to every node.
    CBaseKeystoningCorrection(const LinePointPixmaps* pixmaps, int order);

    // Builds a set's nodes, edges and eight-point items in the group,
    // named by the prefix, connected to this module; nothing without a group.
    void initializeSceneItems(QGraphicsItemGroup* group, CCorrectionItems* items, const QString& prefix);
    bool isCurrentSceneItemsBefore() const;
    bool isCurrentSceneItemsAfter() const;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;

    virtual void serializeSceneItems(QMap<QString, QVariant>& state);
    // A missing key writes an assertion line and reads as empty.
    virtual void deserializeSceneItems(const QMap<QString, QVariant>& state);
    virtual QVector<QPointF> mapPointsThroughEngine(const QVector<QPointF>& points, int mode);
    // Both sets from the keystoning points the engine holds.
    virtual void placeItemsFromCEPoints();
    // The mode must match the direction: 0 before to after, 1 after to before.
    virtual void syncItemsPositions(CCorrectionItems* from, CCorrectionItems* to, int mode);
    virtual QVector<QPointF> transformPoints(const QVector<QPointF>& points, const QTransform& transform);
    virtual void syncItemsPositionsByTransform(CCorrectionItems* from, CCorrectionItems* to,
                                               const QTransform& transform);
    // The user moved an item of the current set: the other set follows.
    virtual void sceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool controlPressed);
    // Sends the current tool's items to the engine; true when the engine took
    // new parameters, false without a tool.
    virtual bool applyPartially() = 0;

    // The module's slots for one node or line of a set.
    void connectNode(CRectangleNode* node);
    void connectEdge(CEdge* edge);

    // The host's group of the current set; null without a current set.
    QGraphicsItem* currentSceneItemsGroup();
    // Hides the module's groups on both scenes.
    void hideSceneItemGroups();

    CCorrectionItems* beforeItems() const { return m_beforeItems.get(); }
    CCorrectionItems* afterItems() const { return m_afterItems.get(); }
    // The set the user moves: the before set in the pair of views, the after set alone.
    CCorrectionItems* currentItems() const { return m_currentItems; }

signals:
    void setPreviewButtonEnabled(bool enabled);

public slots:
    // The loupe follows a node moved by the arrow keys.
    void itemPosChangedAfterKeyPress(const CRectangleNode* node, const CEdge* edge);
    void onScriptEvent(const CRectangleNode* node);
    // A release in one of the picture views is a move of the user's: Ctrl
    // held applies it at once on the after picture.
    virtual void onMouseReleaseEvent(const CRectangleNode* node, const CEdge* edge, QGraphicsSceneMouseEvent* event);
    virtual void onKeyReleaseEvent(const CRectangleNode* node, QKeyEvent* event);

protected:
    // The derived module's constructor creates the two (empty) sets.
    void setItemSets(std::unique_ptr<CCorrectionItems> before, std::unique_ptr<CCorrectionItems> after);
    void setCurrentItems(CCorrectionItems* items) { m_currentItems = items; }
    // The group of the view in use shows: the after group alone, or the
    // before group of the pair.
    void showItemGroupsForView(bool single);
    // After a tool change no handle keeps the keyboard.
    void clearNodesFocus();
    // Repaints the scene of the current set's group.
    void updateCurrentScene();
    const LinePointPixmaps* linePointPixmaps() const { return m_pixmaps; }
    // The end of choosing a tool, once the module holds it and its colours:
    // its items go to the engine and show, and none keeps the keyboard.
    // `moduleIsCurrent` is whether this module was the host's current one
    // when the tool was chosen.
    void showChosenTool(bool moduleIsCurrent);

    // The items of a state are kept relative to the scenes: when the engine
    // renders anew the after scene may change its size, so the whole state
    // waits for that render (restorePendingState); otherwise it is restored
    // at once.
    void restoreNowOrAfterRender(const QByteArray& state, bool imageProcessingNeeded);
    // Restores the state that waited for the render that just succeeded;
    // false when none waited.
    bool restorePendingState();
    // A restore that waited for a render of the previous picture goes with it.
    void dropPendingState();
    // The module's whole state: its scene items, the base state and its own values.
    virtual void restoreFullState(const QByteArray& state) = 0;

private:
    std::unique_ptr<CCorrectionItems> m_beforeItems;
    std::unique_ptr<CCorrectionItems> m_afterItems;
    CCorrectionItems* m_currentItems = nullptr;
    const LinePointPixmaps* m_pixmaps;
    bool m_statePending = false;
    QByteArray m_pendingState;
};
