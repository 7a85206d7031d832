/*
 * A keystoning-style module for the scene handle tests. The constructor gives the base its before
 * and after item sets, and initialisation places them in the host's before and after scene groups
 * and makes the before set current. The release slots record each release in `releases`, then pass
 * the node or edge to `sceneItemMoved`. `serialize` writes the base state under "baseCorrection"
 * together with the scene items, while `deserialize` reads back only the scene items. The
 * remaining interface overrides return fixed values or do nothing.
 */
#pragma once

// A perspective-like module for the handle tests: it builds its two item
// sets in the host's groups and lets the base keep them in step.

#include "qzBaseCorrection/baseKeystoningCorrection.h"

#include "interfaces/correctionIds.h"
#include "interfaces/correctionModuleHost.h"
#include "interfaces/stateBlob.h"

#include <QGraphicsItemGroup>

class KeystoningTestModule : public CBaseKeystoningCorrection
{
    Q_OBJECT

public:
    explicit KeystoningTestModule(const LinePointPixmaps* pixmaps) : CBaseKeystoningCorrection(pixmaps, 3)
    {
        // Both sets must exist before `doInitialize` asks for `beforeItems()` and `afterItems()`.
        setItemSets(std::make_unique<CCorrectionItems>(), std::make_unique<CCorrectionItems>());
    }

    using CBaseKeystoningCorrection::setCurrentItems;

    QByteArray serialize() override
    {
        // The base byte goes in first; `serializeSceneItems` then adds the items' entries to the
        // same map.
        QMap<QString, QVariant> state{{"baseCorrection", serializeBaseState()}};
        serializeSceneItems(state);
        return writeStateBlob(state);
    }
    // Reads back only the scene items, so the "baseCorrection" entry that `serialize` writes is
    // not applied.
    void deserialize(const QByteArray& state, bool, const QString&) override { restoreFullState(state); }
    QString id() override { return CorrectionId::Keystoning; }
    QWidget* createToolPaneWidget(QWidget*) override { return nullptr; }
    void updateToolPaneIcon(QLayout*) override {}
    void setSingleMode() override {}
    void setSplitedMode() override {}
    // The result of `setModuleActivityFlag`, which says whether the flag changed, is dropped.
    void setModuleActivity(bool on) override { setModuleActivityFlag(on); }
    void activateSpecificCorrection(const QString&) override {}
    void touchAdditionalControl(const QString&) override {}
    void resetModule() override {}
    void resetCurrentCorrection() override {}
    void applyCorrection(bool*) override {}
    QWidget* createSettingsWidget(QWidget*) override { return nullptr; }
    bool isShownInSettingsWidget() override { return true; }
    QString moduleDisplayName() override { return QStringLiteral("PERSPECTIVE"); }
    // It has no tools: nothing goes to the engine.
    bool applyPartially() override { return false; }

    // Releases in the order the module received them.
    QStringList releases;

public slots:
    void onMouseReleaseEvent(const CRectangleNode* node, const CEdge* edge, QGraphicsSceneMouseEvent*) override
    {
        // A null node means the release came from an edge.
        releases << (node ? "node" : "edge");
        sceneItemMoved(node, edge, false);
    }
    void onKeyReleaseEvent(const CRectangleNode* node, QKeyEvent*) override
    {
        releases << "key";
        sceneItemMoved(node, nullptr, false);
    }

protected:
    void restoreFullState(const QByteArray& state) override { deserializeSceneItems(readStateBlob(state)); }
    // The item sets go into their groups first, and only then is the before set made current.
    void doInitialize() override
    {
        initializeSceneItems(host()->beforeSceneItemsGroup(id()), beforeItems(), "BeforeKeystoning");
        initializeSceneItems(host()->afterSceneItemsGroup(id()), afterItems(), "AfterKeystoning");
        setCurrentItems(beforeItems());
    }
};
