/*
 * Formats sizes as display text. fileSizeToString picks bytes, KB or MB by threshold; sizeToString
 * turns a pixel size into pixels, inches, centimetres or millimetres as chosen by the stored
 * image-size unit setting, using the primary screen's physical DPI.
 */
#include "utilsDll/sizeTexts.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>

namespace ORVO_lmrv2 {

namespace {

const qint64 kKilobyte = 1024;
const qint64 kMegabyte = 1024 * 1024;
const qreal kFallbackDpi = 96.0;

qreal usableDpi(qreal dpi)
{
    // Zero or negative DPI, as with no primary screen, falls back to 96.
    return dpi > 0 ? dpi : kFallbackDpi;
}

} // namespace

// The thresholds are strict: 1024 bytes stays "1024B", 2048 gives "2.0KB" and 1572864 gives
// "1.5MB".
QString fileSizeToString(const qint64& bytes)
{
    if (bytes > kMegabyte)
        return QString::number(bytes / 1024.0 / 1024.0, 'f', 1) + QObject::tr("MB");
    if (bytes > kKilobyte)
        return QString::number(bytes / 1024.0, 'f', 1) + QObject::tr("KB");
    return QString::number(double(bytes), 'g', 6) + QObject::tr("B");
}

QString sizeToString(const QSize& size)
{
    QSizeF dpi;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dpi = QSizeF(screen->physicalDotsPerInchX(), screen->physicalDotsPerInchY());
    return sizeToString(size, dpi);
}

// At 96 dpi, 960x480 reads "960 x 480 px", "10.00 x 5.00 in", "25.4 x 12.7 cm" or "254 x 127 mm"
// for units 0 to 3.
QString sizeToString(const QSize& size, const QSizeF& physicalDpi)
{
    const qreal dpiX = usableDpi(physicalDpi.width());
    const qreal dpiY = usableDpi(physicalDpi.height());
    const int units = getSettingsValue(kImageSizeUnitsKey, 0).toInt();
    qreal width = size.width();
    qreal height = size.height();
    int decimals = 0;
    QString unit;
    switch (units) {
    case 0:
        unit = QObject::tr("px");
        break;
    case 1:
        width /= dpiX;
        height /= dpiY;
        decimals = 2;
        unit = QObject::tr("in");
        break;
    case 2:
        width = width * 2.54 / dpiX;
        height = height * 2.54 / dpiY;
        decimals = 1;
        unit = QObject::tr("cm");
        break;
    case 3:
        width = width * 25.4 / dpiX;
        height = height * 25.4 / dpiY;
        unit = QObject::tr("mm");
        break;
    default:
        ASSERT_X(false, "unknown picture size unit");
        break;
    }
    ASSERT_X(!unit.isEmpty(), "no unit text");
    return QString::number(width, 'f', decimals) + " x " + QString::number(height, 'f', decimals) + ' ' + unit;
}

} // namespace ORVO_lmrv2
