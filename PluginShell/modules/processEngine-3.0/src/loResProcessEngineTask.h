#pragma once

#include "baseProcessEngineTask.h"

// The whole before or after picture at the framework's preview scale. A
// preview under way is finished and shown when a newer one is asked for: a
// hand that drags a slider sees the picture follow it.
class CLoResProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    // Asked for to show the picture, or for a change of its parameters: a
    // change that alters nothing on the picture shows no preview again.
    enum Reason
    {
        ToShow,
        OfAChange,
    };

    CLoResProcessEngineTask(bool isInitial, bool urgent, Reason reason = ToShow);

    int priority() override;
    bool reusesOutputBlocks() const override;
    void sendResult(PixelDataPtr pixels, QSize size) override;

private:
    // 1 for the before picture, 0 for the after picture.
    int side() const { return m_isInitial ? 1 : 0; }

    bool m_isInitial;
    bool m_urgent;
};
