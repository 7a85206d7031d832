/*
 * Makes test pictures, writes them as JPEG, and drives the real process engine through opening,
 * rendering the previews and cropping. Every wait is limited to kRenderTimeout, and a timeout or
 * failure returns false.
 */
#include "viewTestPictures.h"

#include "dictionaryTestSupport.h"

#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

QImage quarteredPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    painter.fillRect(0, 0, halfWidth, halfHeight, Qt::red);
    // Using width - halfWidth covers odd sizes: a width of 5 splits into 2 and 3.
    painter.fillRect(halfWidth, 0, width - halfWidth, halfHeight, Qt::green);
    painter.fillRect(0, halfHeight, halfWidth, height - halfHeight, Qt::blue);
    painter.fillRect(halfWidth, halfHeight, width - halfWidth, height - halfHeight, Qt::yellow);
    return picture;
}

QImage stripedPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return picture;
}

int sharpness(const QImage& image, int y, int from, int to)
{
    int largest = 0;
    // Stopping at x + 1 < to keeps both pixels inside the range: from 0 to 4 compares 0-1, 1-2 and
    // 2-3.
    for (int x = from; x + 1 < to; ++x)
        largest = qMax(largest, qAbs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y))));
    return largest;
}

QImage uniformPicture(int width, int height, const QColor& colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

bool writePicture(const QString& path, const QImage& picture)
{
    return picture.save(path, "JPG", 100);
}

bool waitForEngine(CProcessEngine& engine)
{
    return QTest::qWaitFor([&] { return !engine.hasTasksForProcessing(); }, kRenderTimeout);
}

bool openInEngine(CProcessEngine& engine, const QString& path)
{
    // Resets the engine before opening, so the new file replaces the old picture.
    engine.resetBeforeOpen();
    return engine.openFile(path) && renderPreviews(engine);
}

bool renderPreviews(CProcessEngine& engine)
{
    // The spies are made before the process calls, so a signal sent at once is not missed.
    QSignalSpy before(&engine, &CProcessEngine::loResInitialImageProcessed);
    QSignalSpy after(&engine, &CProcessEngine::loResResultImageProcessed);
    engine.processLoResInitialImage();
    engine.processLoResResultImage();
    // Both previews must arrive and then the queue must empty.
    return QTest::qWaitFor([&] { return !before.isEmpty() && !after.isEmpty(); }, kRenderTimeout)
        && waitForEngine(engine);
}

bool near(QRgb colour, const QColor& expected, int tolerance)
{
    return qAbs(qRed(colour) - expected.red()) <= tolerance && qAbs(qGreen(colour) - expected.green()) <= tolerance
        && qAbs(qBlue(colour) - expected.blue()) <= tolerance;
}

bool openCroppedQuarters(CProcessEngine& engine, const QString& path)
{
    if (!writePicture(path, quarteredPicture(800, 600)) || !openInEngine(engine, path))
        return false;
    // The spy is made before the parameters, which trigger the new result preview.
    QSignalSpy preview(&engine, &CProcessEngine::loResResultImageProcessed);
    // Crop fractions of 0.25 and 0.5 on 800 x 600 give 400 x 300 at (200, 150).
    engine.addCEDictionaryParameters(dictionaryOf(
        {{"CropActive", true}, {"CropAuto", false}, {"CropRect", realArray({0.25, 0.25, 0.5, 0.5})}}));
    return preview.wait(kRenderTimeout) && waitForEngine(engine);
}
