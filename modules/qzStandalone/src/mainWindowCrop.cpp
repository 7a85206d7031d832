// The crop correction in the main window: it joins the module host last,
// once the window's size-unit signal reaches it, so its size label follows
// every zoom and view change from its first picture on.

#include "mainWindow.h"

#include "correctionModuleHost/correctionModuleHost.h"
#include "qzCropCorrection/cropCorrection.h"

namespace {

// The crop works on the picture the other corrections made: it comes last.
const int kCropOrder = 5;

} // namespace

void CMainWindow::registerCropCorrection()
{
    m_cropCorrection.reset(new CCropCorrection(kCropOrder));
    connect(this, &CMainWindow::updateCropSizeLabelUnits, m_cropCorrection.get(),
            &CCropCorrection::onUpdateCropSizeLabelUnits);
    moduleHost()->addCorrectionModule(m_cropCorrection);
}
