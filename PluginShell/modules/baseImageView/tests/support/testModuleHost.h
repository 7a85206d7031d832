/*
 * A correction module host for the tests, whose current correction id is a field that a test sets.
 * isAnyModuleActive is true whenever that id differs from CorrectionId::Empty, and moduleActivity
 * always answers false. Every call that returns a group, object, engine or module gives null or an
 * empty pointer, and the action and mode calls do nothing.
 */
#pragma once

// The correction module host as a before/after view asks it: only which
// correction is current.

#include "interfaces/correctionIds.h"
#include "interfaces/correctionModuleHost.h"

class TestModuleHost : public ICorrectionModuleHost
{
public:
    QString currentCorrectionId() override { return currentCorrection; }

    QGraphicsItemGroup* beforeSceneItemsGroup(const QString&) override { return nullptr; }
    QGraphicsItemGroup* afterSceneItemsGroup(const QString&) override { return nullptr; }
    void addItemToFirstCommonGroup(QGraphicsItem*) override {}
    void addItemToAfterScene(QGraphicsItem*) override {}
    void deactivateAllSceneItems() override {}
    QObject* getQObject() override { return nullptr; }
    IProcessEngine* processEngine() override { return nullptr; }
    void resetBeforeImageOpen() override {}
    void setSingleMode() override {}
    void setSplitedMode() override {}
    boost::shared_ptr<ICorrectionModuleInterface> module(const QString&) override { return {}; }
    boost::shared_ptr<ICorrectionModuleInterface> currentModule() override { return {}; }
    bool moduleActivity(const QString&) override { return false; }
    bool isAnyModuleActive() override { return currentCorrection != CorrectionId::Empty; }
    void makeAction(const QString&, const QString&, const QString&) override {}
    void doMakeAction(const QString&, const QString&, const QString&) override {}

    QString currentCorrection = CorrectionId::Empty;
};
