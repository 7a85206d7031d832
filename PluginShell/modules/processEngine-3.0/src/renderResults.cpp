#include "renderResults.h"

CRenderResults::CRenderResults(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CBaseProcessEngineTask*>("CBaseProcessEngineTask*");
}
