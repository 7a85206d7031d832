#include "renderResults.h"

#include "baseProcessEngineTask.h"

CRenderResults::CRenderResults(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CBaseProcessEngineTask*>("CBaseProcessEngineTask*");
    qRegisterMetaType<SaveOutcome>("SaveOutcome");
    qRegisterMetaType<OrvoNS::Dictionary>("OrvoNS::Dictionary");
}

bool CRenderResults::event(QEvent* event)
{
    {
        // A call is posted inside its sender's emit: it is delivered once that has returned.
        // Taken before the event is read, the lock also orders the sender's making of it first.
        const std::lock_guard<std::mutex> sent(m_sending);
    }
    return QObject::event(event);
}
