#pragma once

#include "interfaces/correctionModuleHost.h"
#include "interfaces/serializableInterface.h"
#include "qzCorrectionStateMachine/correctionStateMachine.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>

#include <boost/shared_ptr.hpp>

class QGraphicsScene;

// The one object through which the corrections live together: it owns the
// modules, knows the current correction, keeps each module's item group in
// the before and the after scene, dispatches every user activity through the
// state machine and tells everybody with its signal. Its state blob holds
// the modules' blobs and the current correction.
class CCorrectionModuleHost : public QObject, public ICorrectionModuleHost, public ISerializableInterface
{
    Q_OBJECT
    Q_INTERFACES(ICorrectionModuleHost ISerializableInterface)

public:
    // Created on the first call, without parent.
    static CCorrectionModuleHost* instance();
    // Drops the process-wide host; its modules go with their last owner.
    static void releaseInstance();

    ~CCorrectionModuleHost() override;

    // Groups asked for before this call join the scenes now.
    void initialize(QGraphicsScene* before, QGraphicsScene* after);
    // Gives the module this host (it initialises itself there), then
    // appends it under its id.
    void addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface> module);
    // Sorted by order number.
    QList<boost::shared_ptr<ICorrectionModuleInterface>> correctionModules();

    QGraphicsItemGroup* beforeSceneItemsGroup(const QString& moduleId) override;
    QGraphicsItemGroup* afterSceneItemsGroup(const QString& moduleId) override;
    void addItemToFirstCommonGroup(QGraphicsItem* item) override;
    void addItemToAfterScene(QGraphicsItem* item) override;
    void deactivateAllSceneItems() override;
    QObject* getQObject() override;
    IProcessEngine* processEngine() override;
    // Closes every tool and switches every module but crop off; no signal.
    void resetBeforeImageOpen() override;
    void setSingleMode() override;
    void setSplitedMode() override;
    boost::shared_ptr<ICorrectionModuleInterface> module(const QString& moduleId) override;
    boost::shared_ptr<ICorrectionModuleInterface> currentModule() override;
    bool moduleActivity(const QString& moduleId) override;
    QString currentCorrectionId() override;
    bool isAnyModuleActive() override;
    void makeAction(const QString& moduleId, const QString& userActivity, const QString& argument) override;
    // Re-entrant: a module or a slot of the signal may dispatch again from
    // inside a dispatch; each dispatch reads the modules' state at its own start.
    void doMakeAction(const QString& moduleId, const QString& userActivity, const QString& argument) override;

    QByteArray serialize() override;
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;

signals:
    void correctionOrModuleStateIsChanged();

private:
    using ModuleGroups = QMap<QString, QGraphicsItemGroup*>;

    CCorrectionModuleHost();

    QGraphicsItemGroup* moduleGroup(ModuleGroups& groups, QGraphicsScene* scene, const QString& moduleId);
    QGraphicsItemGroup* commonGroup(QGraphicsItemGroup*& group);
    void releaseGroups(const QList<QGraphicsItemGroup*>& groups, const QPointer<QGraphicsScene>& scene);
    ISerializableInterface* serializableModule(const boost::shared_ptr<ICorrectionModuleInterface>& module);
    SCorrectionsState currentState();
    QString stateText(const SCorrectionsState& state) const;
    void applyNewState(const SCorrectionsState& state);
    void performAction(const QString& moduleId, const QString& userActivity, const QString& argument);

    ModuleGroups m_beforeSceneGroups;
    ModuleGroups m_afterSceneGroups;
    QGraphicsItemGroup* m_firstCommonGroup = nullptr;
    QGraphicsItemGroup* m_secondCommonGroup = nullptr;
    QPointer<QGraphicsScene> m_beforeScene;
    QPointer<QGraphicsScene> m_afterScene;
    bool m_scenesSet = false;
    boost::shared_ptr<ICorrectionModuleInterface> m_currentModule;
    QList<QPair<QString, boost::shared_ptr<ICorrectionModuleInterface>>> m_modules;
    CCorrectionStateMachine m_stateMachine;
    int m_dispatchDepth = 0;
};
