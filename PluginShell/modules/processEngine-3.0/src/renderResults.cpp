#include "renderResults.h"

#include "baseProcessEngineTask.h"

#include <QEvent>

CRenderResults::CRenderResults(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CBaseProcessEngineTask*>("CBaseProcessEngineTask*");
    qRegisterMetaType<SaveOutcome>("SaveOutcome");
    qRegisterMetaType<OrvoNS::Dictionary>("OrvoNS::Dictionary");
}

bool CRenderResults::event(QEvent* event)
{
    if (event->type() == QEvent::MetaCall) {
        // The call was posted inside its sender's emit: it is delivered once that has returned.
        const std::lock_guard<std::mutex> sent(m_sending);
    }
    return QObject::event(event);
}
