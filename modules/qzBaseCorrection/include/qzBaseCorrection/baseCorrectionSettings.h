#pragma once

#include <QPointer>
#include <QWidget>

class CorrectionInfoWidget;
class CUndoCommand;
class ICorrectionModuleHost;

// The base of every correction's settings panel: sliders become user
// activities for the host, engine parameters and undo steps; the panel's
// info message is shown while the engine cannot estimate the field of view
// and the user has not closed it for this picture.
class CBaseCorrectionSettings : public QWidget
{
    Q_OBJECT

public:
    CBaseCorrectionSettings(ICorrectionModuleHost* host, const QString& moduleId, QWidget* parent);

    // For test scripts.
    Q_INVOKABLE virtual bool isInfoWidgetShown();
    Q_INVOKABLE virtual QString infoWidgetMessage();
    // Puts the controls back to their defaults; the base hides the message.
    virtual void resetWidgetControls();
    virtual CorrectionInfoWidget* infoWidget();
    // A panel with a message builds it here, once, through setInfoWidget().
    virtual void createInfoWidget();
    bool isResetting() const { return m_resetting; }
    bool isActualizing() const { return m_actualizing; }

signals:
    void onCreateUndoCommand(QString text);
    void onPushUndoCommand(CUndoCommand* command);
    void enableAdditionalHeaderControl(bool enabled);

public slots:
    // Runs after every dispatch of the host: the panel shows the module's state.
    virtual void modulesStateWasChanged() = 0;
    // Every slider sends its value to the engine again, as no user activity.
    virtual void actualizeSlidersVAlue();
    // Every control back to its default; the sliders send their values, as no user activity.
    virtual void moduleReseted();
    virtual void sliderValueChanged(QString key, int value);
    virtual void onShowAdditionalOptions(bool show) = 0;
    virtual void onSliderValueChangedManually(QString parameter, QString id);
    virtual void onInfoLinkWasClicked();
    virtual void onToolWasActivated(bool on);
    virtual void onAdditionalHeaderButtonClicked();
    // The message may appear again for the next picture.
    virtual void onResetForNewImage();

protected:
    ICorrectionModuleHost* host() const { return m_host; }
    QString moduleId() const { return m_moduleId; }
    // Keeps the panel's message and lets its link close it.
    void setInfoWidget(CorrectionInfoWidget* widget);
    // While set, the user has closed the message for this picture, or a
    // panel has settled what it says.
    bool isInfoDismissed() const { return m_infoDismissed; }
    void setInfoDismissed(bool dismissed) { m_infoDismissed = dismissed; }

private:
    ICorrectionModuleHost* m_host;
    QString m_moduleId;
    bool m_infoDismissed = false;
    QPointer<CorrectionInfoWidget> m_infoWidget;
    bool m_resetting = false;
    bool m_actualizing = false;
};
