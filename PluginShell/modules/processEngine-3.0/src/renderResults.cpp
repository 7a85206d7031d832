#include "renderResults.h"

#include "baseProcessEngineTask.h"

CRenderResults::CRenderResults(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CBaseProcessEngineTask*>("CBaseProcessEngineTask*");
}
