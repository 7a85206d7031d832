// The distortion correction in the main window: its panel stands in the
// settings column, "Auto" corrects a picture whose camera and lens a module
// of the collection knows, and the manual shapes each render their picture.

#include "tst_mainWindowDistortion.h"

#include "FrontEdges.h"
#include "cafTestSupport.h"
#include "support/LensGridPicture.h"
#include "windowTestSteps.h"

#include "baseImageView/baseGraphicsView.h"
#include "caf/cafModulesManager.h"
#include "mainWindow.h"
#include "processEngine/processEngine.h"
#include "utilsDll/nativeDialogs.h"

#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/PixelData.h"

#include <QProcess>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

Orvo::Calibration::LensGridShot gridShot()
{
    // The grid's module file is the module's name with ".caf" in the program's modules folder; the
    // same shot writes the grid picture and gives the spacing its lines are measured at.
    return {kWideZoomShot.make, kWideZoomShot.model, kWideZoomShot.lensModel, kWideZoomShot.focalLength,
            (getProgramModulesFolderPath() + kWideZoomModule + ".caf").toStdString(), kWideZoomModule};
}

struct ImageReleaser
{
    // The images are given back through Release rather than deleted.
    void operator()(Orvo::Image* image) const { image->Release(); }
};
using ImagePtr = std::unique_ptr<Orvo::Image, ImageReleaser>;

// The demo picture as the generator writes it, shot through the wide zoom on its body, at the
// generator's size: larger than a first preview.
bool writeDemoPicture(const QString& path)
{
    // The same camera, lens, focal length and module as the grid shot, so the picture matches the
    // wide zoom's module.
    const QStringList arguments = {path,
                                   "--make",
                                   kWideZoomShot.make,
                                   "--model",
                                   kWideZoomShot.model,
                                   "--lens",
                                   kWideZoomShot.lensModel,
                                   "--focal35",
                                   QString::number(kWideZoomShot.focalLength),
                                   "--lens-module",
                                   getProgramModulesFolderPath() + kWideZoomModule + ".caf"};
    // QProcess::execute waits for the generator to finish; only an exit code of 0 counts as
    // written.
    return QProcess::execute(DEMO_PICTURE_TOOL, arguments) == 0;
}

ImagePtr loadedPicture(const QString& path)
{
    Orvo::StatusTemplate status;
    // The status is not read; a load that fails gives a null pointer.
    return ImagePtr(
        Orvo::LoadFullImage(path.toUtf8().constData(), Orvo::kFileFormatUnknown, Orvo::Dictionary(), &status));
}

DemoPicture::EdgeStraightness frontEdgesOf(const Orvo::Image& picture)
{
    const Orvo::PixelData& pixels = *picture.GetPixelData();
    // The buffer is read as 8-bit samples, and the stride is passed on as a signed byte count.
    return DemoPicture::frontEdgeStraightness(static_cast<const std::uint8_t*>(pixels.Buffer()), pixels.Width(),
                                              pixels.Height(), std::ptrdiff_t(pixels.Stride()));
}

// Mean of the absolute differences of all samples of two 8-bit RGB pictures of one size.
double meanAbsoluteDifference(const Orvo::Image& a, const Orvo::Image& b)
{
    const Orvo::PixelData& first = *a.GetPixelData();
    const Orvo::PixelData& second = *b.GetPixelData();
    double sum = 0;
    for (int y = 0; y < first.Height(); ++y) {
        const auto* one = static_cast<const std::uint8_t*>(first.Row(y));
        const auto* other = static_cast<const std::uint8_t*>(second.Row(y));
        // Three samples per pixel; each row is fetched through Row, so the pictures' strides may
        // differ, but their sizes are expected to match.
        for (int i = 0; i < first.Width() * 3; ++i)
            sum += std::abs(int(one[i]) - int(other[i]));
    }
    // Divides by the number of samples; two 2 x 1 pictures whose samples all differ by 6 give 36 /
    // 6 = 6.
    return sum / (double(first.Width()) * first.Height() * 3);
}

} // namespace

bool TestMainWindowDistortion::open(const QString& path)
{
    return openThroughTheMenu(m_window, m_engine, path);
}

void TestMainWindowDistortion::waitUntilIdle()
{
    // First the engine runs out of work, within a minute; then the toolbar must come back enabled,
    // within ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!m_engine->isProcessingActive() && !m_engine->hasTasksForProcessing(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->findChild<QToolBar*>("toolBar")->isEnabled(), 10000);
}

void TestMainWindowDistortion::click(const char* button)
{
    auto* found = m_window->findChild<QToolButton*>(button);
    QVERIFY2(found, button);
    // Only an enabled button is clicked, and the test waits for the render it starts.
    QVERIFY2(found->isEnabled(), button);
    found->click();
    waitUntilIdle();
}

QImage TestMainWindowDistortion::shownPicture()
{
    // The single view is switched on first, so the grab shows the single view rather than another
    // layout.
    m_window->onViewSingle();
    auto* single = m_window->findChild<CBaseGraphicsView*>("graphicsViewSingle");
    return single ? single->viewport()->grab().toImage() : QImage();
}

Orvo::Image* TestMainWindowDistortion::savedRender()
{
    const QString rendered = m_folder.filePath("rendered.tif");
    // The earlier file is removed so that a load can only read what this save wrote.
    QFile::remove(rendered);
    if (!m_engine->saveOpenedFileSync(rendered, 100, false, true, Orvo::kFileFormatTIFF))
        return nullptr;
    Orvo::StatusTemplate status;
    // The caller owns the image and has to Release it.
    return Orvo::LoadFullImage(rendered.toUtf8().constData(), Orvo::kFileFormatUnknown, Orvo::Dictionary(), &status);
}

double TestMainWindowDistortion::worstDeviationOfTheRender()
{
    Orvo::Image* image = savedRender();
    if (!image)
        return -1.0;
    const Orvo::Calibration::Straightness straightness = Orvo::Calibration::measureGridStraightness(
        Orvo::Calibration::gridDarkness(*image->GetPixelData()), gridShot().spacing);
    image->Release();
    // Fewer than 40 measured lines gives -1, so every check asks for a value of at least 0 as
    // well.
    return straightness.lines >= 40 ? straightness.worstDeviation : -1.0;
}

void TestMainWindowDistortion::initTestCase()
{
    QVERIFY(m_folder.isValid());
    std::string error;
    QVERIFY2(Orvo::Calibration::writeLensGridPicture(m_folder.filePath("grid.tif").toStdString(), gridShot(), error),
             error.c_str());
    QVERIFY(open(m_folder.filePath("grid.tif")));
    // At least one module of the collection matches the opened picture.
    QVERIFY(CAFModulesManager::instance()->hasMatchingModules());
    m_opened = shownPicture();
    QVERIFY(!m_opened.isNull());
    const double bent = worstDeviationOfTheRender();
    // Before any correction the grid's lines must stray more than 2 pixels.
    QVERIFY2(bent > 2.0, qPrintable(QString::number(bent)));
}

void TestMainWindowDistortion::automaticCorrectionStraightensTheMatchedLens()
{
    // The one candidate is installed and current: no window asks.
    click("autoDistortion");
    QCOMPARE(CAFModulesManager::instance()->currentLoadedCafId(), QString(kWideZoomModule));
    QVERIFY(m_window->findChild<QToolButton*>("autoDistortion")->isChecked());
    m_automatic = shownPicture();
    // The grabbed view must differ from the one taken when the picture was opened.
    QVERIFY(m_automatic != m_opened);
    const double straight = worstDeviationOfTheRender();
    // A value of at least 0 also rules out the -1 of a failed measurement.
    QVERIFY2(straight >= 0.0 && straight < 0.5, qPrintable(QString::number(straight)));
}

void TestMainWindowDistortion::manualShapesRenderTheirOwnPictures()
{
    click("manualDistortion");
    QVERIFY(!m_window->findChild<QToolButton*>("autoDistortion")->isChecked());
    // The opened, automatic and default manual pictures, followed below by the two shapes: five in
    // all.
    QList<QImage> shown = {m_opened, m_automatic, shownPicture()};
    for (const char* shape : {"toolButtonPincushion", "toolButtonFishEye"}) {
        click(shape);
        QVERIFY2(m_window->findChild<QToolButton*>(shape)->isChecked(), shape);
        shown.append(shownPicture());
    }
    // Every pair of the five is compared, ten pairs, so no two renders may match.
    for (int index = 0; index < shown.size(); ++index)
        for (int other = index + 1; other < shown.size(); ++other)
            QVERIFY2(shown[index] != shown[other], qPrintable(QString("pictures %1 and %2").arg(index).arg(other)));
}

// A JPEG larger than a first preview opens from a reduced decode, its TIFF copy whole: "Auto"
// corrects both in the geometry of the whole picture, the front's straight edges come out
// straight, and the two results differ no more than the JPEG's own encoding makes them.
void TestMainWindowDistortion::automaticCorrectionOfALargePictureIsTheSameFromJpegAndTiff()
{
    // The ImagePtr holders release the pictures on every return, early ones included.
    std::vector<ImagePtr> taken;
    std::vector<ImagePtr> corrected;
    for (const char* name : {"front.jpg", "front.tif"}) {
        const QString path = m_folder.filePath(name);
        QVERIFY2(writeDemoPicture(path), name);
        taken.push_back(loadedPicture(path));
        QVERIFY2(taken.back(), name);
        const double bent = frontEdgesOf(*taken.back()).worstDeviation;
        QVERIFY2(bent > 1.0, qPrintable(QString("%1: %2").arg(name).arg(bent)));

        QVERIFY2(open(path), name);
        // The longer side must exceed 2048 pixels.
        QVERIFY(std::max(m_engine->getOriginalImageSize().width(), m_engine->getOriginalImageSize().height()) > 2048);
        click("autoDistortion");
        QCOMPARE(CAFModulesManager::instance()->currentLoadedCafId(), QString(kWideZoomModule));
        corrected.emplace_back(savedRender());
        QVERIFY2(corrected.back(), name);
        const DemoPicture::EdgeStraightness straightened = frontEdgesOf(*corrected.back());
        QVERIFY2(straightened.worstDeviation >= 0.0 && straightened.worstDeviation < 0.5,
                 qPrintable(QString("%1: %2 over %3 rows").arg(name).arg(straightened.worstDeviation).arg(straightened.rows)));
    }
    QCOMPARE(corrected[0]->Width(), corrected[1]->Width());
    QCOMPARE(corrected[0]->Height(), corrected[1]->Height());
    // How far the JPEG and TIFF inputs already differ before any correction; this is the bound for
    // the corrected pair.
    const double encoding = meanAbsoluteDifference(*taken[0], *taken[1]);
    const double difference = meanAbsoluteDifference(*corrected[0], *corrected[1]);
    QVERIFY2(difference <= encoding, qPrintable(QString("%1 after, %2 before").arg(difference).arg(encoding)));
}
