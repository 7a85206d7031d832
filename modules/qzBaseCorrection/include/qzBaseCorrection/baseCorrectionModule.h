#pragma once

#include "interfaces/correctionModuleInterface.h"

#include <QObject>

class ICorrectionModuleHost;

// What the five correction modules share: the host, the on/off flag and the
// order number, the one-byte "baseCorrection" entry of their state blobs, the
// single-parameter engine writes, and the host's state-change signal relayed
// as the module's own.
class CBaseCorrectionModule : public QObject, public ICorrectionModuleInterface
{
    Q_OBJECT
    Q_INTERFACES(ICorrectionModuleInterface ISerializableInterface)

public:
    explicit CBaseCorrectionModule(int order);

    // Keeps the host, lets the module initialise itself, then relays the
    // host's signal.
    void setHost(ICorrectionModuleHost* host) override;
    QObject* getQObject() override;
    // The collapsible frame that holds the module's settings panel in the column.
    COutsidePanelWidget* createOutsidePanelWidget(QWidget* parent) override;
    int order() override;
    // Emits resetForNewImageSignal().
    void resetForNewImage() override;
    bool moduleActivity() override;

    ICorrectionModuleHost* host() const;
    // One byte: 0x00 off, 0x01 on.
    QByteArray serializeBaseState() const;
    // Sets the flag only; an empty array reads as off.
    void deserializeBaseState(const QByteArray& bytes);
    // False, changing nothing, when the flag already has that value.
    bool setModuleActivityFlag(bool on);

    // One engine parameter each, through the host's engine; an unchanged
    // value renders nothing. Integers are written as floats.
    virtual void setCEFloatPropertyFromInt(const QString& key, int value);
    virtual void setCEFloatProperty(const QString& key, double value);
    virtual void setCEStringProperty(const QString& key, const QString& value);
    virtual void setCEBoolProperty(const QString& key, bool value);

signals:
    void correctionOrModuleStateIsChanged();
    void resetForNewImageSignal();

protected:
    // The module's own set-up: its scene items and connections.
    virtual void doInitialize() = 0;

private:
    ICorrectionModuleHost* m_host = nullptr;
    bool m_active = false;
    int m_order;
};
