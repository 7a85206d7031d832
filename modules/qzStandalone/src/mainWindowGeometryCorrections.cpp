// The main window's corrections of the picture's geometry: the volume
// correction, and the horizon and perspective corrections, whose handles
// stand on the picture and share the application's node pictures.

#include "mainWindow.h"

#include "baseApplication.h"

#include "correctionModuleHost/correctionModuleHost.h"
#include "qzAnamorphosisCorrection/anamorphosisCorrection.h"
#include "qzHorizonCorrection/horizonCorrection.h"
#include "qzKeystoningCorrection/keystoningCorrection.h"

namespace {

const int kVolumeOrder = 1;
const int kPerspectiveOrder = 3;
const int kHorizonOrder = 4;

} // namespace

void CMainWindow::addVolumeCorrection()
{
    m_anamorphosisCorrection.reset(new CAnamorphosisCorrection(kVolumeOrder));
    moduleHost()->addCorrectionModule(m_anamorphosisCorrection);
}

// Added after the undo controller knows the host; the host lists them by
// order, the perspective before the horizon.
void CMainWindow::addPointCorrections()
{
    const LinePointPixmaps* nodePictures = application()->linePointPixmaps();
    m_horizonCorrection.reset(new CHorizonCorrection(nodePictures, kHorizonOrder));
    moduleHost()->addCorrectionModule(m_horizonCorrection);
    m_keystoningCorrection.reset(new CKeystoningCorrection(nodePictures, kPerspectiveOrder));
    moduleHost()->addCorrectionModule(m_keystoningCorrection);
}
