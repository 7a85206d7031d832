#pragma once

#include "utilsDll/orvoNamespace.h"
#include "utilsDll/utilsDllExport.h"

#include <QDialog>

namespace ORVO_NAMESPACE {

// The base of every dialog of the system. On its first appearance it becomes
// reachable from test scripts under its object name and, a moment later,
// announces itself to the test harness.
class UTILSDLL_EXPORT CBaseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CBaseDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CBaseDialog() override;

    // Whether the harness is told when the dialog first shows.
    virtual bool canUseInAATSignalService() const;

    Q_INVOKABLE QString getObjectName() const;

public slots:
    void sendNotification();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_firstShow = true;
};

} // namespace ORVO_NAMESPACE
