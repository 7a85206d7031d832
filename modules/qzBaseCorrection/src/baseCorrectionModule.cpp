/*
 * Shared base of the correction modules. It keeps the module's order and its active flag, and it
 * ties the module to the host's state-change signal. It passes typed property changes on to the
 * host's process engine. setHost must be called first, because every setCE... method reaches the
 * engine through the stored host without checking for null. The active flag is the only base state
 * that is stored. It is written and read with the same fixed QDataStream version, so both sides
 * agree on the byte format.
 */
#include "qzBaseCorrection/baseCorrectionModule.h"

#include "baseUIPanelWidget/outsidePanelWidget.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/logging.h"

#include <QDataStream>

CBaseCorrectionModule::CBaseCorrectionModule(int order) : m_order(order)
{
}

void CBaseCorrectionModule::setHost(ICorrectionModuleHost* host)
{
    m_host = host;
    // doInitialize runs as soon as the host is stored, before the state-change connection below is
    // made.
    doInitialize();
    // A null host gives a null object here, which the assertion catches instead of dereferencing
    // it.
    auto* hostObject = qobject_cast<CCorrectionModuleHost*>(host ? host->getQObject() : nullptr);
    ASSERT_X_RETURN(hostObject, "modules are registered with the module host");
    connect(hostObject, &CCorrectionModuleHost::correctionOrModuleStateIsChanged, this,
            &CBaseCorrectionModule::correctionOrModuleStateIsChanged);
}

QObject* CBaseCorrectionModule::getQObject()
{
    return this;
}

COutsidePanelWidget* CBaseCorrectionModule::createOutsidePanelWidget(QWidget* parent)
{
    return new COutsidePanelWidget(parent);
}

int CBaseCorrectionModule::order()
{
    return m_order;
}

void CBaseCorrectionModule::resetForNewImage()
{
    emit resetForNewImageSignal();
}

bool CBaseCorrectionModule::moduleActivity()
{
    return m_active;
}

ICorrectionModuleHost* CBaseCorrectionModule::host() const
{
    return m_host;
}

QByteArray CBaseCorrectionModule::serializeBaseState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_8);
    stream << m_active;
    return bytes;
}

void CBaseCorrectionModule::deserializeBaseState(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_4_8);
    bool active = false;
    stream >> active;
    // A truncated or unreadable blob leaves the module inactive instead of keeping a partial read,
    // and an empty array also reads as inactive.
    m_active = stream.status() == QDataStream::Ok && active;
}

bool CBaseCorrectionModule::setModuleActivityFlag(bool on)
{
    // Returns whether the flag really changed, so a caller can skip work when asked to set the
    // value it already has.
    if (m_active == on)
        return false;
    m_active = on;
    return true;
}

void CBaseCorrectionModule::setCEFloatPropertyFromInt(const QString& key, int value)
{
    // The engine takes only floats, so the slider's int is widened; for example, 25 arrives as
    // 25.0f.
    m_host->processEngine()->onCEPropertyFloatChanged(key, static_cast<float>(value));
}

void CBaseCorrectionModule::setCEFloatProperty(const QString& key, double value)
{
    // Narrowing to float keeps only about seven significant digits of the double.
    m_host->processEngine()->onCEPropertyFloatChanged(key, static_cast<float>(value));
}

void CBaseCorrectionModule::setCEStringProperty(const QString& key, const QString& value)
{
    m_host->processEngine()->onCEPropertyStringChanged(key, value);
}

void CBaseCorrectionModule::setCEBoolProperty(const QString& key, bool value)
{
    m_host->processEngine()->onCEPropertyBoolChanged(key, value);
}
