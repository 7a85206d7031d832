#pragma once

// A correction module that notes every call the host makes into one shared
// list, as "<id>:<call>[ <argument>]"; its state is its on/off flag and a text.

#include "qzBaseCorrection/baseCorrectionModule.h"

#include <QStringList>

#include <functional>

class RecordingModule : public CBaseCorrectionModule
{
    Q_OBJECT

public:
    RecordingModule(const QString& id, int order, QStringList& calls);

    QByteArray serialize() override;
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    QString id() override { return m_id; }

    QWidget* createToolPaneWidget(QWidget*) override { return nullptr; }
    void updateToolPaneIcon(QLayout*) override {}
    void setSingleMode() override { note("setSingleMode"); }
    void setSplitedMode() override { note("setSplitedMode"); }
    void setModuleActivity(bool on) override;
    void activateSpecificCorrection(const QString& tool) override;
    void touchAdditionalControl(const QString& name) override;
    void resetForNewImage() override;
    void resetModule() override;
    void resetCurrentCorrection() override { note("resetCurrentCorrection"); }
    void applyCorrection(bool* partially) override;
    QWidget* createSettingsWidget(QWidget*) override { return nullptr; }
    bool isShownInSettingsWidget() override { return true; }
    QString moduleDisplayName() override { return m_id.toUpper(); }

    // What the module's own state holds beside its flag.
    QString text;
    // Runs inside every call the host makes, with the call's name, after it was noted.
    std::function<void(const QString& call)> duringCall;

protected:
    void doInitialize() override { note("doInitialize"); }

private:
    void note(const QString& call, const QString& argument = QString());

    QString m_id;
    QStringList& m_calls;
};
