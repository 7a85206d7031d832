#include "qzBaseCorrection/baseCorrectionToolPane.h"

#include "interfaces/correctionModuleHost.h"
#include "interfaces/userActivities.h"
#include "undoRequests.h"

#include <QColorDialog>

namespace {

CBaseCorrectionToolPane::ColorChooser& colorChooser()
{
    static CBaseCorrectionToolPane::ColorChooser chooser;
    return chooser;
}

} // namespace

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

QColor CBaseCorrectionToolPane::chooseColor(QWidget* parent)
{
    if (colorChooser())
        return colorChooser()(parent);
    QColorDialog dialog(parent);
    dialog.setOption(QColorDialog::DontUseNativeDialog, false);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

void CBaseCorrectionToolPane::setColorChooser(ColorChooser chooser)
{
    colorChooser() = std::move(chooser);
}
