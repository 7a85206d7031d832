// The distortion correction in the main window: its panel stands in the
// settings column, "Auto" corrects a picture whose camera and lens a module
// of the collection knows, and the manual shapes each render their picture.

#include "tst_mainWindowDistortion.h"

#include "cafTestSupport.h"
#include "support/LensGridPicture.h"

#include "baseImageView/baseGraphicsView.h"
#include "caf/cafModulesManager.h"
#include "mainWindow.h"
#include "processEngine/processEngine.h"
#include "utilsDll/nativeDialogs.h"

#include <QToolBar>
#include <QToolButton>
#include <QtTest>

namespace {

Orvo::Calibration::LensGridShot gridShot()
{
    return {kWideZoomShot.make, kWideZoomShot.model, kWideZoomShot.lensModel, kWideZoomShot.focalLength,
            (getProgramModulesFolderPath() + kWideZoomModule + ".caf").toStdString(), kWideZoomModule};
}

} // namespace

bool TestMainWindowDistortion::open(const QString& path)
{
    ORVO_lmrv2::CNativeDialogs::getInstance()->setOpenFileName(path);
    const bool opened = m_window->saveOldAndOpenNewFile();
    waitUntilIdle();
    return opened;
}

void TestMainWindowDistortion::waitUntilIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_engine->isProcessingActive() && !m_engine->hasTasksForProcessing(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QToolBar*>("toolBar")->isEnabled(), 10000);
}

void TestMainWindowDistortion::click(const char* button)
{
    auto* found = m_window->findChild<QToolButton*>(button);
    QVERIFY2(found, button);
    QVERIFY2(found->isEnabled(), button);
    found->click();
    waitUntilIdle();
}

QImage TestMainWindowDistortion::shownPicture()
{
    m_window->onViewSingle();
    auto* single = m_window->findChild<CBaseGraphicsView*>("graphicsViewSingle");
    return single ? single->viewport()->grab().toImage() : QImage();
}

double TestMainWindowDistortion::worstDeviationOfTheRender()
{
    const QString rendered = m_folder.filePath("rendered.tif");
    QFile::remove(rendered);
    if (!m_engine->saveOpenedFileSync(rendered, 100, false, true, Orvo::kFileFormatTIFF))
        return -1.0;
    Orvo::StatusTemplate status;
    Orvo::Image* image =
        Orvo::LoadFullImage(rendered.toUtf8().constData(), Orvo::kFileFormatUnknown, Orvo::Dictionary(), &status);
    if (!image)
        return -1.0;
    const Orvo::Calibration::Straightness straightness = Orvo::Calibration::measureGridStraightness(
        Orvo::Calibration::gridDarkness(*image->GetPixelData()), gridShot().spacing);
    image->Release();
    return straightness.lines >= 40 ? straightness.worstDeviation : -1.0;
}

void TestMainWindowDistortion::initTestCase()
{
    QVERIFY(m_folder.isValid());
    std::string error;
    QVERIFY2(Orvo::Calibration::writeLensGridPicture(m_folder.filePath("grid.tif").toStdString(), gridShot(), error),
             error.c_str());
    QVERIFY(open(m_folder.filePath("grid.tif")));
    QVERIFY(CAFModulesManager::instance()->hasMatchingModules());
    m_opened = shownPicture();
    QVERIFY(!m_opened.isNull());
    const double bent = worstDeviationOfTheRender();
    QVERIFY2(bent > 2.0, qPrintable(QString::number(bent)));
}

void TestMainWindowDistortion::automaticCorrectionStraightensTheMatchedLens()
{
    // The one candidate is installed and current: no window asks.
    click("autoDistortion");
    QCOMPARE(CAFModulesManager::instance()->currentLoadedCafId(), QString(kWideZoomModule));
    QVERIFY(m_window->findChild<QToolButton*>("autoDistortion")->isChecked());
    m_automatic = shownPicture();
    QVERIFY(m_automatic != m_opened);
    const double straight = worstDeviationOfTheRender();
    QVERIFY2(straight >= 0.0 && straight < 0.5, qPrintable(QString::number(straight)));
}

void TestMainWindowDistortion::manualShapesRenderTheirOwnPictures()
{
    click("manualDistortion");
    QVERIFY(!m_window->findChild<QToolButton*>("autoDistortion")->isChecked());
    QList<QImage> shown = {m_opened, m_automatic, shownPicture()};
    for (const char* shape : {"toolButtonPincushion", "toolButtonFishEye"}) {
        click(shape);
        QVERIFY2(m_window->findChild<QToolButton*>(shape)->isChecked(), shape);
        shown.append(shownPicture());
    }
    for (int index = 0; index < shown.size(); ++index)
        for (int other = index + 1; other < shown.size(); ++other)
            QVERIFY2(shown[index] != shown[other], qPrintable(QString("pictures %1 and %2").arg(index).arg(other)));
}
