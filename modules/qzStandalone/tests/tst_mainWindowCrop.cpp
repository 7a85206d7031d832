// The crop in the main window: the crop command opens the tool on the whole
// picture with the frame over it, dragging the frame's corners and applying
// crops what the view shows and what is saved, and Undo takes it back.

#include "tst_mainWindowCrop.h"

#include "dialogDriver.h"
#include "testPictures.h"
#include "viewMouse.h"
#include "windowTestSteps.h"

#include "baseImageView/baseGraphicsView.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "interfaces/correctionIds.h"
#include "mainWindow.h"
#include "processEngine/processEngine.h"
#include "qzDistortionCorrection/distortionSettings.h"
#include "qzCropCorrection/cropPoint.h"
#include "qzCropCorrection/cropSettings.h"
#include "qzCropCorrection/cropToolPane.h"
#include "undo/undoController.h"

#include <QAction>
#include <QGraphicsScene>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>

namespace {

const QSize kPatternPicture(400, 300);
// The middle of the picture, a quarter of it.
const QRect kCropRegion(100, 75, 200, 150);

// How many samples of the block differ from the block at the offset in the
// other, and by how much at most.
struct Difference
{
    int samples = 0;
    int largest = 0;
};

// Walks each row of part and compares it byte by byte with the row of whole that is offset.y()
// lower, starting offset.x() pixels in. It counts 3 bytes per pixel, so both blocks are taken as
// 8-bit RGB, and the block at offset is expected to lie inside whole.
Difference compareBlocks(const Orvo::PixelData& part, const Orvo::PixelData& whole, const QPoint& offset)
{
    Difference difference;
    for (int y = 0; y < part.Height(); ++y) {
        const unsigned char* partRow = part.Row(y);
        // With offset (100, 75), part's row 0 is read against whole's row 75, starting at byte 300
        // of that row.
        const unsigned char* wholeRow = whole.Row(y + offset.y()) + 3 * offset.x();
        for (int sample = 0; sample < 3 * part.Width(); ++sample) {
            const int delta = qAbs(int(partRow[sample]) - int(wholeRow[sample]));
            if (delta != 0)
                ++difference.samples;
            // largest is taken over every sample, so it stays 0 only when the blocks match
            // exactly.
            difference.largest = qMax(difference.largest, delta);
        }
    }
    return difference;
}

} // namespace

bool TestMainWindowCrop::open(const QString& path)
{
    return openThroughTheMenu(m_window, m_engine, path);
}

void TestMainWindowCrop::waitUntilIdle()
{
    waitForIdleWindow(m_window, m_engine);
}

CBaseGraphicsView* TestMainWindowCrop::singleView()
{
    // Looked up by object name; findChild gives null when no such view exists, and the callers use
    // the result without checking.
    return m_window->findChild<CBaseGraphicsView*>("graphicsViewSingle");
}

QSizeF TestMainWindowCrop::shownPictureSize()
{
    // The scene rectangle spans the shown picture in its own pixels: 400 x 300 before the crop,
    // the region's 200 x 150 after it.
    return singleView()->sceneRect().size();
}

QString TestMainWindowCrop::currentCorrection()
{
    return CCorrectionModuleHost::instance()->currentCorrectionId();
}

CCropPoint* TestMainWindowCrop::handle(const char* name)
{
    // Scans every item of the single view's scene, keeps the crop points, and returns the first
    // whose object name matches; null when none does.
    for (QGraphicsItem* item : singleView()->scene()->items()) {
        auto* point = dynamic_cast<CCropPoint*>(item);
        if (point && point->objectName() == QLatin1String(name))
            return point;
    }
    return nullptr;
}

void TestMainWindowCrop::dragHandle(const char* name, const QPointF& to)
{
    CCropPoint* handle = this->handle(name);
    // A failed QVERIFY2 returns from this helper only; the failure is still recorded for the
    // running test.
    QVERIFY2(handle && handle->isVisible(), name);
    CBaseGraphicsView* view = singleView();
    // Both ends are mapped from scene to viewport coordinates, so the drag starts on the handle
    // where the view draws it at the current zoom.
    dragMouse(view->viewport(), view->mapFromScene(handle->scenePos()), view->mapFromScene(to));
    // Allows 1.5 scene pixels, for the rounding of mapping scene points to whole viewport pixels.
    QVERIFY2(QLineF(handle->scenePos(), to).length() < 1.5,
             qPrintable(QString("%1 stands at %2, %3").arg(name).arg(handle->scenePos().x()).arg(handle->scenePos().y())));
}

void TestMainWindowCrop::initTestCase()
{
    QVERIFY(m_folder.isValid());
    TestPicture pattern;
    pattern.width = kPatternPicture.width();
    pattern.height = kPatternPicture.height();
    pattern.format = Orvo::kFileFormatTIFF;
    QVERIFY(writeTestPicture(m_folder.filePath("pattern.tif"), pattern));
    QVERIFY(open(m_folder.filePath("pattern.tif")));
    // The single view is shown so that graphicsViewSingle is the view the later steps measure and
    // grab.
    m_window->onViewSingle();
    waitUntilIdle();
    QCOMPARE(shownPictureSize(), QSizeF(kPatternPicture));

    // The picture as opened, saved through the window: the whole of it.
    m_whole = m_folder.filePath("whole.tif");
    // The lambda accepts each dialog handed to it, so the save goes ahead with the options as they
    // stand.
    DialogDriver options([](QDialog& dialog) { dialog.accept(); });
    // The file saved here is the reference that the cropped save is compared against, pixel by
    // pixel.
    QVERIFY(m_window->doSaveFile(m_whole, -1));
}

void TestMainWindowCrop::theCropCommandOpensTheToolOnTheWholePicture()
{
    QAction* crop = m_window->findChild<QAction*>("actionCrop");
    QVERIFY(crop);
    // Any correction but the crop counts as a correction tool, none open too.
    QVERIFY(m_window->isCorrectionToolActive());
    crop->trigger();
    waitUntilIdle();
    QCOMPARE(currentCorrection(), CorrectionId::Crop);
    QVERIFY(!m_window->isCorrectionToolActive());
    // Opening the tool shows the whole picture, uncropped, with the frame over it.
    QCOMPARE(shownPictureSize(), QSizeF(kPatternPicture));
    auto* pane = m_window->findChild<CCropToolPane*>();
    QVERIFY(pane);
    QVERIFY(pane->isVisible());
    // The crop's panel stands in the settings column, below the distortion's.
    auto* column = m_window->findChild<QWidget*>("settingsColumn");
    QVERIFY(column);
    auto* cropPanel = column->findChild<CCropSettings*>();
    auto* distortionPanel = column->findChild<CDistortionSettings*>();
    QVERIFY(cropPanel && distortionPanel);
    // Both panels' origins are mapped into the column, so their vertical order can be compared
    // whatever their parents are.
    QVERIFY(cropPanel->mapTo(column, QPoint()).y() > distortionPanel->mapTo(column, QPoint()).y());
    // Saving waits until the tool is applied or closed.
    QVERIFY(!m_window->findChild<QAction*>("actionSave_As")->isEnabled());
}

void TestMainWindowCrop::aDraggedFrameCropsTheRenderAndTheSave()
{
    // The top left handle goes onto the region's top left pixel, (100, 75).
    dragHandle("CropLeftTop", kCropRegion.topLeft());
    // QRect's right() and bottom() are the last pixels inside, 299 and 224, so the handle goes to
    // (300, 225), the corner just past them; the frame then spans exactly 200 x 150.
    dragHandle("CropRightBottom", QPointF(kCropRegion.right() + 1, kCropRegion.bottom() + 1));
    m_window->findChild<CCropToolPane*>()->findChild<QPushButton*>("applyButton")->click();
    waitUntilIdle();
    // After Apply no correction is current and the frame's handles stay in the scene, hidden.
    QCOMPARE(currentCorrection(), CorrectionId::Empty);
    QVERIFY(!handle("CropLeftTop")->isVisible());
    // The engine's last transform parameters record a crop that is on and was set by hand, not
    // automatically.
    QVERIFY(m_engine->getLastTransformInParams().GetValueForKey("CropActive").AsBool());
    QVERIFY(!m_engine->getLastTransformInParams().GetValueForKey("CropAuto").AsBool());

    // The view shows only the region, and shows it where its own pixels are.
    const QSizeF shown = shownPictureSize();
    // One pixel of slack on each side of the shown size.
    QVERIFY2(qAbs(shown.width() - kCropRegion.width()) <= 1 && qAbs(shown.height() - kCropRegion.height()) <= 1,
             qPrintable(QString("%1 x %2").arg(shown.width()).arg(shown.height())));
    CBaseGraphicsView* view = singleView();
    const QImage grabbed = view->viewport()->grab().toImage();
    // At 100 % a pixel's top left corner maps onto the view's pixel.
    QCOMPARE(view->currentViewZoom(), 100);
    int wrong = 0;
    QString first;
    // Samples every 9th row and every 7th column, keeping 10 pixels from the region's edges: x
    // runs from 10 to 189, y from 10 to 139.
    for (int y = 10; y < kCropRegion.height() - 10; y += 9)
        for (int x = 10; x < kCropRegion.width() - 10; x += 7) {
            // Scene coordinates are those of the cropped picture, so its point (x, y) is the
            // pattern's point shifted by the region's corner.
            const QRgb pixel = grabbed.pixel(view->mapFromScene(QPointF(x, y)));
            const int channels[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
            for (int channel = 0; channel < 3; ++channel) {
                // For x = 10, y = 10 the expected value is the pattern's at (110, 85).
                const int value = patternValue(kCropRegion.x() + x, kCropRegion.y() + y, channel, Orvo::kSampleTypeUInt8);
                // Allows 2 levels per channel for the display path; the message keeps only the
                // first wrong sample.
                if (qAbs(channels[channel] - value) > 2 && ++wrong == 1)
                    first = QString("%1 for %2 at %3, %4").arg(channels[channel]).arg(value).arg(x).arg(y);
            }
        }
    QVERIFY2(wrong == 0, qPrintable(QString("%1 samples wrong, the first %2").arg(wrong).arg(first)));

    const QString cropped = m_folder.filePath("cropped.tif");
    DialogDriver options([](QDialog& dialog) { dialog.accept(); });
    QVERIFY(m_window->doSaveFile(cropped, -1));
    Orvo::Image* whole = loadTestPicture(m_whole);
    Orvo::Image* part = loadTestPicture(cropped);
    QVERIFY(whole && part);
    const Orvo::PixelData& wholePixels = *whole->GetPixelData();
    const Orvo::PixelData& partPixels = *part->GetPixelData();
    // The sizes are copied out before the images are released, because the comparisons below may
    // return early.
    const QSize partSize(partPixels.Width(), partPixels.Height());
    const QSize wholeSize(wholePixels.Width(), wholePixels.Height());
    // The saved crop must equal the block of the saved whole that starts at (100, 75), with no
    // sample off at all.
    const Difference difference = compareBlocks(partPixels, wholePixels, kCropRegion.topLeft());
    // Released before any check, so a failing QCOMPARE cannot leave the images loaded.
    whole->Release();
    part->Release();
    QCOMPARE(wholeSize, kPatternPicture);
    QCOMPARE(partSize, kCropRegion.size());
    QVERIFY2(difference.samples == 0,
             qPrintable(QString("%1 samples differ, by up to %2").arg(difference.samples).arg(difference.largest)));
}

void TestMainWindowCrop::undoGivesTheUncroppedPictureBackAndRedoTheCrop()
{
    QUndoStack* steps = CUndoController::instance()->undoStack();
    // The stack's position with the crop applied, where redo has to bring it back.
    const int cropped = steps->index();
    QAction* undo = m_window->findChild<QAction*>("actionUndo");
    // Apply, the frame's moves, then opening the tool.
    while (steps->text(steps->index() - 1) != QLatin1String("Activate crop tool")) {
        QVERIFY(undo->isEnabled());
        undo->trigger();
        waitUntilIdle();
        QCOMPARE(currentCorrection(), CorrectionId::Crop);
    }
    // This undo reverts the activation itself, closing the tool.
    undo->trigger();
    waitUntilIdle();
    QCOMPARE(currentCorrection(), CorrectionId::Empty);
    QCOMPARE(shownPictureSize(), QSizeF(kPatternPicture));
    // After the undo, the crop is set to automatic again.
    QVERIFY(m_engine->getLastTransformInParams().GetValueForKey("CropAuto").AsBool());
    // Retried, with events processed between tries, until the pane is gone or the timeout passes.
    QTRY_VERIFY(!m_window->findChild<CCropToolPane*>());

    QAction* redo = m_window->findChild<QAction*>("actionRedo");
    // Redo goes forward until the stack's position is back where the crop was applied.
    while (steps->index() < cropped) {
        QVERIFY(redo->isEnabled());
        redo->trigger();
        waitUntilIdle();
    }
    QCOMPARE(currentCorrection(), CorrectionId::Empty);
    // The redone crop shows exactly the region's size, with no slack.
    QCOMPARE(shownPictureSize(), QSizeF(kCropRegion.size()));
}
