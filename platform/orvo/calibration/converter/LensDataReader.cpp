/*
 * Reads the lens data XML files of a folder into one LensData: mounts with the mounts they accept,
 * camera bodies, and lenses with their distortion samples. readFolder passes each file in name
 * order to readFile, which walks the top-level elements and hands mount, camera and lens elements
 * to their own readers. Each reader consumes the children of its element and appends an entry only
 * when the required fields are present. The first file that cannot be opened or parsed stops the
 * run with its message in m_error, and the entries already read stay in data.
 */
#include "LensDataReader.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace Orvo {
namespace Calibration {

namespace {

// A missing or non-numeric attribute gives 0 and clears ok when ok is given. Callers that pass no
// flag treat 0 as not stated.
double attributeNumber(const QXmlStreamReader& xml, const char* name, bool* ok = nullptr)
{
    return xml.attributes().value(QLatin1String(name)).toDouble(ok);
}

// A lang attribute marks localised text. The readers take the canonical maker and model only from
// elements without it.
bool hasLanguage(const QXmlStreamReader& xml)
{
    return xml.attributes().hasAttribute(QLatin1String("lang"));
}

// "4:3" or a plain ratio; always given as long side over short side.
double parseAspectRatio(const QString& text)
{
    // For example, "4:3" gives 1.333, while "2:3" gives 0.667, which is inverted below to 1.5.
    const QStringList parts = text.split(':');
    double ratio = parts.size() == 2 ? parts[0].toDouble() / parts[1].toDouble() : text.toDouble();
    // A result of 0 or less is returned unchanged.
    if (ratio > 0.0 && ratio < 1.0)
        ratio = 1.0 / ratio;
    return ratio;
}

bool readDistortion(const QXmlStreamReader& xml, DistortionSample& sample)
{
    const QString model = xml.attributes().value(QLatin1String("model")).toString();
    bool focalOk = false;
    // Focal is required, and a sample without it is rejected. Missing coefficients read as 0.
    sample.focalLength = attributeNumber(xml, "focal", &focalOk);
    if (!focalOk)
        return false;
    if (model == QLatin1String("poly3")) {
        sample.model = DistortionModelKind::Poly3;
        sample.coefficients[0] = attributeNumber(xml, "k1");
    } else if (model == QLatin1String("poly5")) {
        sample.model = DistortionModelKind::Poly5;
        sample.coefficients[0] = attributeNumber(xml, "k1");
        sample.coefficients[1] = attributeNumber(xml, "k2");
    } else if (model == QLatin1String("ptlens")) {
        sample.model = DistortionModelKind::PtLens;
        sample.coefficients[0] = attributeNumber(xml, "a");
        sample.coefficients[1] = attributeNumber(xml, "b");
        sample.coefficients[2] = attributeNumber(xml, "c");
    } else {
        // A sample with an unknown model is rejected, and readCalibration drops it silently.
        return false;
    }
    // This is optional and reads 0 when absent. The catalogue then fills it from the lens's
    // realFocalLengths.
    sample.realFocalLength = attributeNumber(xml, "real-focal");
    return true;
}

} // namespace

bool LensDataReader::readFolder(const QString& folder, LensData& data)
{
    // Only regular *.xml files are read, sorted by name, so entries from all files append to data
    // in the same order on every run.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // A missing folder also yields an empty list and lands here.
    if (files.isEmpty()) {
        m_error = QStringLiteral("no lens data files in %1").arg(folder);
        return false;
    }
    // Reading stops at the first failing file.
    for (const QString& file : files)
        if (!readFile(QDir(folder).filePath(file), data))
            return false;
    return true;
}

bool LensDataReader::readFile(const QString& path, LensData& data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QXmlStreamReader xml(&file);
    // The root element must be lensdatabase. Its children are read by the loop below.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("lensdatabase")) {
        m_error = QStringLiteral("%1: not a lens database").arg(path);
        return false;
    }
    // Each element reader must consume up to its own end element, so that the next call here sees
    // a sibling.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("mount"))
            readMount(xml, data);
        else if (xml.name() == QLatin1String("camera"))
            readCamera(xml, data);
        else if (xml.name() == QLatin1String("lens"))
            readLens(xml, data);
        else
            xml.skipCurrentElement();
    }
    // Parse errors surface only here, so entries read before the error are already in data.
    if (xml.hasError()) {
        m_error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
        return false;
    }
    return true;
}

void LensDataReader::readMount(QXmlStreamReader& xml, LensData& data)
{
    QString name;
    QStringList compat;
    while (xml.readNextStartElement()) {
        // Localised names are skipped, so only the unmarked name keys mountCompat.
        if (xml.name() == QLatin1String("name") && !hasLanguage(xml))
            name = xml.readElementText().trimmed();
        else if (xml.name() == QLatin1String("compat"))
            compat << xml.readElementText().trimmed();
        else
            xml.skipCurrentElement();
    }
    // A nameless mount is dropped. Repeated declarations of one mount append to its list,
    // duplicates included.
    if (!name.isEmpty())
        data.mountCompat[name] += compat;
}

void LensDataReader::readCamera(QXmlStreamReader& xml, LensData& data)
{
    CameraEntry camera;
    while (xml.readNextStartElement()) {
        const bool localised = hasLanguage(xml);
        const QString language = xml.attributes().value(QLatin1String("lang")).toString();
        if (xml.name() == QLatin1String("maker") && !localised) {
            camera.maker = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("model")) {
            const QString text = xml.readElementText().trimmed();
            if (!localised)
                camera.model = text;
            else if (language == QLatin1String("en"))
                camera.displayModel = text;
        } else if (xml.name() == QLatin1String("mount")) {
            camera.mount = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("cropfactor")) {
            // Text that is not a number gives 0, which fails the crop factor check below.
            camera.cropFactor = xml.readElementText().toDouble();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (camera.displayModel.isEmpty())
        camera.displayModel = camera.model;
    // A camera is kept only with a maker, a model, a mount and a positive crop factor. A later
    // mount element overwrites an earlier one.
    if (!camera.maker.isEmpty() && !camera.model.isEmpty() && !camera.mount.isEmpty() && camera.cropFactor > 0.0)
        data.cameras << camera;
}

void LensDataReader::readLens(QXmlStreamReader& xml, LensData& data)
{
    LensEntry lens;
    lens.type = QStringLiteral("rectilinear");
    while (xml.readNextStartElement()) {
        const bool localised = hasLanguage(xml);
        if (xml.name() == QLatin1String("maker") && !localised) {
            lens.maker = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("model") && !localised) {
            lens.model = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("mount")) {
            // A lens may list several mounts. Each one is added.
            lens.mounts << xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("type")) {
            lens.type = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("cropfactor")) {
            lens.cropFactor = xml.readElementText().toDouble();
        } else if (xml.name() == QLatin1String("aspect-ratio")) {
            lens.aspectRatio = parseAspectRatio(xml.readElementText().trimmed());
        } else if (xml.name() == QLatin1String("focal")) {
            const double value = attributeNumber(xml, "value");
            // value="50" gives 50 to 50, and min="18" max="55" gives 18 to 55. Without any of
            // these, both stay 0.
            lens.focalMin = value > 0.0 ? value : attributeNumber(xml, "min");
            lens.focalMax = value > 0.0 ? value : attributeNumber(xml, "max");
            // Only the attributes are used, and skipping moves past the end element.
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("aperture")) {
            const double value = attributeNumber(xml, "value");
            lens.apertureMin = value > 0.0 ? value : attributeNumber(xml, "min");
            lens.apertureMax = value > 0.0 ? value : attributeNumber(xml, "max");
            xml.skipCurrentElement();
        } else if (xml.name() == QLatin1String("calibration")) {
            readCalibration(xml, lens);
        } else {
            xml.skipCurrentElement();
        }
    }
    // The maker may be empty, but the lens needs at least one readable distortion sample.
    if (!lens.model.isEmpty() && !lens.mounts.isEmpty() && lens.cropFactor > 0.0 && !lens.distortion.isEmpty())
        data.lenses << lens;
}

void LensDataReader::readCalibration(QXmlStreamReader& xml, LensEntry& lens)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("distortion")) {
            DistortionSample sample;
            if (readDistortion(xml, sample))
                lens.distortion << sample;
        } else if (xml.name() == QLatin1String("real-focal-length")) {
            // Missing attributes key or store 0, and a repeated focal overwrites the earlier
            // entry.
            lens.realFocalLengths[attributeNumber(xml, "focal")] = attributeNumber(xml, "real-focal");
        }
        // Every child is skipped after use, including distortion elements read only from their
        // attributes, so the loop always sees the next sibling.
        xml.skipCurrentElement();
    }
}

} // namespace Calibration
} // namespace Orvo
