#pragma once

#include "baseDialogs/baseDialog.h"

class QPushButton;

// Offers a found update with its release notes: "Update" accepts, "Remind me
// later" rejects.
class CCheckForUpdateDialog : public ORVO_lmrv2::CBaseDialog
{
    Q_OBJECT

public:
    CCheckForUpdateDialog(QWidget* parent, const QString& releaseNotes, const QString& newVersion);
    ~CCheckForUpdateDialog() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* m_updateButton = nullptr;
};
