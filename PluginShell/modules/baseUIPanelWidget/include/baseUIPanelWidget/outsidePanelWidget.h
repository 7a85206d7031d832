#pragma once

#include "undo/serializableUiImpl.h"

#include <QPointer>
#include <QWidget>

#include <boost/shared_ptr.hpp>

class ICorrectionModuleHost;
class ICorrectionModuleInterface;
struct OutsidePanelForm;

// The collapsible frame of one correction in the settings column: a header
// with the expand box, the enable box, the title and a reset button, the
// correction's settings panel below it, and a button that shows or hides the
// panel's additional options. The user's enable, disable and reset become
// user activities of the host with their undo steps; the expand and
// additional-options states are kept per correction in the settings store.
class COutsidePanelWidget : public QWidget, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    // The key of every outside panel's state; the settings column appends the module id.
    static const char kGuidPrefix[];

    explicit COutsidePanelWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~COutsidePanelWidget() override;

    // A restored state ticks the enable box only when this allows it.
    virtual bool isModuleEnablingAllowed();
    // When true, a restored state always hides the additional-options button.
    virtual bool isAdditionalOptionsButtonForcedHidden();

    // Binds the module once: builds its settings panel inside this frame and
    // restores the frame's look for that module.
    void setCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface> module, ICorrectionModuleHost* host);

    QByteArray serializeUI() override;
    void deserializeUI(const QByteArray& state) override;
    QObject* getQObject() override;

signals:
    void showAdditionalOptions(bool show);
    void heightIsChanged();
    void onCreateUndoCommand(QString text);
    void toolWasActivated(bool on);
    void additionalHeaderButtonClicked();

public slots:
    // The enable box follows the host after every dispatched user activity.
    void onCorrectionOrModuleStateChanged();
    // Shows or hides the additional-options button.
    void showHideExpandButton(bool show);
    void onEnableAdditionalHeaderControl(bool enabled);
    void onSetExpanded(bool expanded);
    bool isExpanded();
    void onReset();
    void onHideShowAdditionalOptions();
    void onModuleEnabled(bool on);
    bool isModuleEnabled();
    bool isAdditionalHeaderControlEnabled();
    bool isAdditionalHeaderControlVisible();
    void clickAdditionalHeaderControl();

protected:
    void resizeEvent(QResizeEvent* event) override;
    QString moduleId() const;
    QWidget* settingsPanel() const;

private:
    void connectSettingsPanel();
    void applyShowHideController();
    void restoreLookFromSettings();
    void styleAdditionalOptionsButton();
    void setAdditionalOptionsButtonHidden(bool hidden);

    OutsidePanelForm* m_form;
    bool m_additionalOptionsHidden = false;
    bool m_additionalOptionsButtonHidden = false;
    boost::shared_ptr<ICorrectionModuleInterface> m_module;
    ICorrectionModuleHost* m_host = nullptr;
    QPointer<QWidget> m_settingsPanel;
};
