#pragma once

#include "baseUIPanelWidget/outsidePanelWidget.h"

// The distortion panel's frame: its header button deletes the loaded
// calibration module, and its saved state remembers why the correction was
// on, so that restoring a state never switches on an automatic correction
// whose module is gone.
class DistortionOutsideWidget : public COutsidePanelWidget
{
    Q_OBJECT

public:
    explicit DistortionOutsideWidget(QWidget* parent);

    bool isModuleEnablingAllowed() override;
    bool isAdditionalOptionsButtonForcedHidden() override;

    QByteArray serializeUI() override;
    void deserializeUI(const QByteArray& state) override;

private:
    bool m_manualDistortionChecked = false;
    bool m_toolEnabledByPressOnCheckBox = false;
};
