/*
 * Builds the shared file-dialog filters and message texts, and defines the global title and the
 * record pointer. Helper functions join extension wildcards, kept in function-local statics, into
 * "label (patterns)" filters. The constructor passes its labels through QObject::tr, so the texts
 * are in whatever language is loaded when the record is built.
 */
#include "baseStandaloneApplication/globalStrings.h"

#include "utilsDll/sharedConstants.h"

#include <QObject>

// Stays null until the application object builds and publishes the record.
GlobalStrings* g_globalStrings = nullptr;

// Set during static initialisation from the product name constant and never translated.
const QString g_appTitle = QString::fromLatin1(ORVO_lmrv2::kProductName);

namespace {

// Each extension is expected to carry its leading dot: ".jpg" and ".jpeg" give "*.jpg *.jpeg".
QString extensionPatterns(const char* first, const char* second)
{
    return QStringLiteral("*%1 *%2").arg(QLatin1String(first), QLatin1String(second));
}

// Built on the first call; every later call returns the same string.
const QString& jpegPatterns()
{
    static const QString patterns = extensionPatterns(ORVO_lmrv2::kExtensionJpg, ORVO_lmrv2::kExtensionJpeg);
    return patterns;
}

const QString& tiffPatterns()
{
    static const QString patterns = extensionPatterns(ORVO_lmrv2::kExtensionTiff, ORVO_lmrv2::kExtensionTif);
    return patterns;
}

const QString& rawPatterns()
{
    static const QString patterns =
        QStringLiteral("*.crw *.mrw *.arw *.raf *.pef *.orf *.rw2 *.nrw *.srw *.cr2 *.nef *.dng");
    return patterns;
}

// Example: "JPEG Image files" and "*.jpg *.jpeg" give "JPEG Image files (*.jpg *.jpeg)".
QString filter(const QString& label, const QString& patterns)
{
    return label + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

} // namespace

GlobalStrings::GlobalStrings()
    : m_openFileFilter(filter(QObject::tr("Image files"), jpegPatterns() + ' ' + tiffPatterns()))
    , m_imageFilesWithRawFilter(
          filter(QObject::tr("Image files"), jpegPatterns() + ' ' + tiffPatterns() + ' ' + rawPatterns()))
    , m_savedFileSuffix(QStringLiteral("_OrvoPE"))
    , m_notSupportString(QObject::tr("Sorry, but this file type is not supported. Please, try again."))
    , m_notSupportFilesString(QObject::tr("Sorry, but type of these files are not supported. Please, try again."))
    , m_jpegFileFilter(filter(QObject::tr("JPEG Image files"), jpegPatterns()))
    , m_tiffFileFilter(filter(QObject::tr("TIFF Image files"), tiffPatterns()))
    , m_cameraNotSupportedString(QObject::tr("This image cannot be processed since it was taken with a camera that "
                                             "is not supported by this version of %1.")
                                     .arg(QStringLiteral("Orvo Lumaro")))
{
    // m_saveFileFilter is declared before the JPEG and TIFF filters, so it can only be built from
    // them here in the body. The ";;" separator splits the save dialog's list into a JPEG entry
    // and a TIFF entry.
    m_saveFileFilter = m_jpegFileFilter + QStringLiteral(";;") + m_tiffFileFilter;
}
