// The item groups the host keeps for its modules in the two scenes.

#include "correctionModuleHost/correctionModuleHost.h"

#include "utilsDll/logging.h"

#include <QGraphicsItemGroup>
#include <QGraphicsScene>

namespace {

// Module groups lie above the common groups, so a module's handles are
// never hidden under the crop overlay.
const qreal kModuleGroupZ = 1000;
const qreal kCommonGroupZ = 500;

} // namespace

CCorrectionModuleHost::~CCorrectionModuleHost()
{
    releaseGroups(m_beforeSceneGroups.values(), m_beforeScene);
    releaseGroups(m_afterSceneGroups.values() << m_firstCommonGroup << m_secondCommonGroup, m_afterScene);
}

// A group whose scene is gone was deleted with it. The others are taken out
// of their scene, or never reached one, and go with the module items they hold.
void CCorrectionModuleHost::releaseGroups(const QList<QGraphicsItemGroup*>& groups,
                                          const QPointer<QGraphicsScene>& scene)
{
    if (m_scenesSet && !scene)
        return;
    for (QGraphicsItemGroup* group : groups) {
        if (group && scene)
            scene->removeItem(group);
        delete group;
    }
}

QGraphicsItemGroup* CCorrectionModuleHost::beforeSceneItemsGroup(const QString& moduleId)
{
    return moduleGroup(m_beforeSceneGroups, m_beforeScene, moduleId);
}

QGraphicsItemGroup* CCorrectionModuleHost::afterSceneItemsGroup(const QString& moduleId)
{
    return moduleGroup(m_afterSceneGroups, m_afterScene, moduleId);
}

// A group asked for before the scenes are known is kept and joins its scene
// in initialize().
QGraphicsItemGroup* CCorrectionModuleHost::moduleGroup(ModuleGroups& groups, QGraphicsScene* scene,
                                                       const QString& moduleId)
{
    ASSERT(scene);
    QGraphicsItemGroup*& group = groups[moduleId];
    if (!group) {
        group = new QGraphicsItemGroup;
        group->hide();
    }
    if (scene && group->scene() != scene)
        scene->addItem(group);
    group->setZValue(kModuleGroupZ);
    // The handles in the group take their own mouse and key events.
    group->setHandlesChildEvents(false);
    return group;
}

void CCorrectionModuleHost::addItemToFirstCommonGroup(QGraphicsItem* item)
{
    commonGroup(m_firstCommonGroup)->addToGroup(item);
}

void CCorrectionModuleHost::addItemToAfterScene(QGraphicsItem* item)
{
    commonGroup(m_secondCommonGroup)->addToGroup(item);
}

// Both common groups lie in the after scene.
QGraphicsItemGroup* CCorrectionModuleHost::commonGroup(QGraphicsItemGroup*& group)
{
    ASSERT(m_afterScene);
    if (!group) {
        group = new QGraphicsItemGroup;
        group->setZValue(kCommonGroupZ);
    }
    if (m_afterScene && group->scene() != m_afterScene)
        m_afterScene->addItem(group);
    return group;
}

void CCorrectionModuleHost::deactivateAllSceneItems()
{
    TRACE_SCOPE;
    for (QGraphicsItemGroup* group : qAsConst(m_beforeSceneGroups))
        group->hide();
    for (QGraphicsItemGroup* group : qAsConst(m_afterSceneGroups))
        group->hide();
}
