/*
 * Registers each dialog with the scripting engine under its object name on its first show, then
 * announces it once through a single-shot timer. Later shows skip both and only pass the event on
 * to QDialog.
 */
#include "baseDialogs/baseDialog.h"

#include "utilsDll/scripting.h"

#include <QTimer>

namespace {

const int kNotificationDelayMs = 100;

} // namespace

namespace ORVO_lmrv2 {

CBaseDialog::CBaseDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

CBaseDialog::~CBaseDialog() = default;

bool CBaseDialog::canUseInAATSignalService() const
{
    return true;
}

QString CBaseDialog::getObjectName() const
{
    return objectName();
}

void CBaseDialog::sendNotification()
{
    if (canUseInAATSignalService())
        CScripting::getInstance()->sendSignal(this);
}

void CBaseDialog::showEvent(QShowEvent* event)
{
    if (m_firstShow) {
        CScripting::getInstance()->makeObjectScriptable(objectName(), this);
        m_firstShow = false;
        // The timer's context is this dialog, so a dialog destroyed within the delay is never
        // announced.
        QTimer::singleShot(kNotificationDelayMs, this, &CBaseDialog::sendNotification);
    }
    QDialog::showEvent(event);
}

} // namespace ORVO_lmrv2
