#pragma once

#include "baseProcessEngineTask.h"

// A rectangle of the before or after picture at full size, for the loupe.
class CLoupeProcessEngineTask : public CBaseProcessEngineTask
{
    Q_OBJECT

public:
    CLoupeProcessEngineTask(bool isInitial, const QRect& rect);

    int priority() override;
    bool needsWholePicture() const override;
    bool cancelledWhenReplaced() const override;
    void sendResult(PixelDataPtr pixels, QSize size) override;

private:
    bool m_isInitial;
};
