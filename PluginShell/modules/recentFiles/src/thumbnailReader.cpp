#include "thumbnailReader.h"

#include "engineHelpers/CEutils.h"

#include "Orvo/Image.h"
#include "Orvo/ImageIO.h"
#include "Orvo/PixelData.h"

#include <QImageReader>

namespace {

// Qt's own reader, which decodes JPEG straight at the reduced size.
QImage readWithQt(const QString& path, const QSize& limit)
{
    QImageReader reader(path);
    // The orientation is applied once, by the caller, as for every picture of the program.
    reader.setAutoTransform(false);
    if (!reader.canRead())
        return QImage();
    if (!limit.isEmpty() && reader.size().isValid())
        reader.setScaledSize(reader.size().scaled(limit, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

// One 8-bit sample of a row, from 8- or 16-bit samples.
int sampleAt(const Orvo::PixelData& pixels, const unsigned char* row, int index)
{
    if (pixels.BytesPerSample() == 1)
        return row[index];
    return reinterpret_cast<const quint16*>(row)[index] >> 8;
}

QImage toQImage(const Orvo::PixelData& pixels)
{
    QImage picture(pixels.Width(), pixels.Height(), QImage::Format_RGB888);
    const bool gray = pixels.SampleLayout() == Orvo::kSampleLayoutGray;
    for (int y = 0; y < pixels.Height(); ++y) {
        const unsigned char* source = pixels.Row(y);
        uchar* target = picture.scanLine(y);
        for (int x = 0; x < pixels.Width(); ++x) {
            for (int c = 0; c < 3; ++c)
                target[3 * x + c] = uchar(sampleAt(pixels, source, gray ? x : 3 * x + c));
        }
    }
    return picture;
}

// Our framework's reader, for what Qt cannot read here (TIFF, 16 bits).
QImage readWithFramework(const QString& path, const QSize& limit)
{
    const unsigned int longSide = limit.isEmpty() ? 0u : unsigned(qMax(limit.width(), limit.height()));
    Orvo::StatusTemplate status;
    Orvo::Image* image = Orvo::LoadSmallImage(path.toUtf8().constData(), Orvo::kFileFormatUnknown, longSide,
                                              Orvo::Dictionary(), &status);
    if (!image)
        return QImage();
    const Orvo::PixelData* pixels = image->GetPixelData();
    const QImage picture = pixels && !pixels->IsInvalid() ? toQImage(*pixels) : QImage();
    image->Release();
    return picture;
}

} // namespace

QPixmap readThumbnail(const QString& path, const QSize& limit)
{
    QImage picture = readWithQt(path, limit);
    if (picture.isNull())
        picture = readWithFramework(path, limit);
    QPixmap thumbnail = QPixmap::fromImage(picture);
    if (!thumbnail.isNull())
        rotateImageAccordingToExifData(thumbnail, path);
    return thumbnail;
}
