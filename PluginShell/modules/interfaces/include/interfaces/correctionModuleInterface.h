#pragma once

#include "interfaces/serializableInterface.h"

class COutsidePanelWidget;
class ICorrectionModuleHost;
class QLayout;
class QObject;
class QWidget;

// One correction, owned and driven by the module host.
class ICorrectionModuleInterface : public ISerializableInterface
{
public:
    virtual ~ICorrectionModuleInterface() = default;

    // Called once, by the host when the module is registered, before any other call.
    virtual void setHost(ICorrectionModuleHost* host) = 0;
    virtual QObject* getQObject() = 0;
    // A new tool pane for the picture area, or null for a module without one.
    virtual QWidget* createToolPaneWidget(QWidget* parent) = 0;
    // The collapsible panel that holds the module's settings panel.
    virtual COutsidePanelWidget* createOutsidePanelWidget(QWidget* parent) = 0;
    // Refreshes the tool picture of the pane that the layout holds; nothing for a null layout.
    virtual void updateToolPaneIcon(QLayout* layout) = 0;
    virtual void setSingleMode() = 0;
    virtual void setSplitedMode() = 0;
    virtual int order() = 0;
    // Called on every dispatch, also with the unchanged value: must then do nothing.
    virtual void setModuleActivity(bool on) = 0;
    virtual void activateSpecificCorrection(const QString& tool) = 0;
    virtual void touchAdditionalControl(const QString& name) = 0;
    virtual void resetForNewImage() = 0;
    virtual void resetModule() = 0;
    virtual void resetCurrentCorrection() = 0;
    // When `partially` is not null, stores whether only part of the change could be applied.
    virtual void applyCorrection(bool* partially) = 0;
    virtual QWidget* createSettingsWidget(QWidget* parent) = 0;
    virtual bool isShownInSettingsWidget() = 0;
    virtual QString moduleDisplayName() = 0;
    virtual bool moduleActivity() = 0;
};

Q_DECLARE_INTERFACE(ICorrectionModuleInterface, "21310d14-f773-422e-a2e0-8dbbfb09f8f4")
