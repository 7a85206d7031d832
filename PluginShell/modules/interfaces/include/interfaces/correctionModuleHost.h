#pragma once

#include "interfaces/correctionModuleInterface.h"

#include <QString>
#include <QtPlugin>

#include <boost/shared_ptr.hpp>

class IProcessEngine;
class QGraphicsItem;
class QGraphicsItemGroup;
class QObject;

// The owner of the correction modules: modules, their panels, tool panes,
// the views and the main window report user activities through it.
class ICorrectionModuleHost
{
public:
    virtual ~ICorrectionModuleHost() = default;

    virtual QGraphicsItemGroup* beforeSceneItemsGroup(const QString& moduleId) = 0;
    virtual QGraphicsItemGroup* afterSceneItemsGroup(const QString& moduleId) = 0;
    virtual void addItemToFirstCommonGroup(QGraphicsItem* item) = 0;
    virtual void addItemToAfterScene(QGraphicsItem* item) = 0;
    virtual void deactivateAllSceneItems() = 0;
    virtual QObject* getQObject() = 0;
    virtual IProcessEngine* processEngine() = 0;
    virtual void resetBeforeImageOpen() = 0;
    virtual void setSingleMode() = 0;
    virtual void setSplitedMode() = 0;
    // The registered module with that id, or an empty pointer.
    virtual boost::shared_ptr<ICorrectionModuleInterface> module(const QString& moduleId) = 0;
    virtual boost::shared_ptr<ICorrectionModuleInterface> currentModule() = 0;
    virtual bool moduleActivity(const QString& moduleId) = 0;
    // The id of the current module, or CorrectionId::Empty.
    virtual QString currentCorrectionId() = 0;
    virtual bool isAnyModuleActive() = 0;
    // Dispatches the activity, then emits correctionOrModuleStateIsChanged().
    virtual void makeAction(const QString& moduleId, const QString& userActivity, const QString& argument) = 0;
    // The dispatch alone, without the signal.
    virtual void doMakeAction(const QString& moduleId, const QString& userActivity, const QString& argument) = 0;
};

Q_DECLARE_INTERFACE(ICorrectionModuleHost, "748ba357-f926-48b0-aa6f-ab5b61fa1a41")
