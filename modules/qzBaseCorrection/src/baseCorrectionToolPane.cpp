#include "qzBaseCorrection/baseCorrectionToolPane.h"

#include "interfaces/correctionModuleHost.h"
#include "interfaces/userActivities.h"
#include "undoRequests.h"

CBaseCorrectionToolPane::CBaseCorrectionToolPane(QWidget* parent, ICorrectionModuleHost* host,
                                                 const QString& moduleId)
    : QFrame(parent), m_moduleId(moduleId), m_host(host)
{
    connectUndoRequests(this);
}

// Asked twice, as the signal and directly: right after an undo reset the
// first request only records the initial state and the second one is the
// step; otherwise the second finds the same state and merges away.
void CBaseCorrectionToolPane::apply()
{
    m_host->makeAction(m_moduleId, UserActivity::CorrectionApplyed, QString());
    const QString text = tr("Apply and close tool");
    emit onCreateUndoCommand(text);
    CUndoController::instance()->createUndoCommand(text);
}

void CBaseCorrectionToolPane::reset()
{
    m_host->makeAction(m_moduleId, UserActivity::CorrectionReset, QString());
    emit onCreateUndoCommand(tr("Reset tool"));
}
