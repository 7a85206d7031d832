#include "ModuleCatalogue.h"

#include "CalibrationNames.h"
#include "ModuleId.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace Orvo {
namespace Calibration {

namespace {

// Mounts reached only through a purely mechanical adapter: a lens on such an
// adapter reports nothing in EXIF, so it is never matched through one.
const QSet<QString> kAdapterMounts = {QStringLiteral("Generic"), QStringLiteral("M42"), QStringLiteral("M39/1"),
                                      QStringLiteral("DKL"), QStringLiteral("T2"), QStringLiteral("Tamron Adaptall")};

// A calibration measured on a sensor covers bodies whose sensor is not
// larger; the margin absorbs rounding of the stated crop factors.
constexpr double kCropFactorMargin = 0.96;

// Module numbers of lenses that are not pinned: a stable hash of the lens's
// identity into [kFirstHashedNumber, kFirstHashedNumber + kHashedNumberRange).
constexpr unsigned kFirstHashedNumber = 10000;
constexpr unsigned kHashedNumberRange = 90000;

const char kFirstTextPart[] = "a";

uint32_t fnv1a(const QByteArray& bytes)
{
    uint32_t hash = 2166136261u;
    for (char c : bytes) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool projectionOf(const QString& type, LensProjection& projection)
{
    static const std::map<QString, LensProjection> known = {
        {QStringLiteral("rectilinear"), LensProjection::Rectilinear},
        {QStringLiteral("fisheye"), LensProjection::FisheyeEquidistant},
        {QStringLiteral("equisolid"), LensProjection::FisheyeEquisolid},
        {QStringLiteral("stereographic"), LensProjection::FisheyeStereographic},
        {QStringLiteral("orthographic"), LensProjection::FisheyeOrthographic},
    };
    const auto it = known.find(type);
    if (it == known.end())
        return false;
    projection = it->second;
    return true;
}

bool sampleInBounds(const DistortionSample& sample)
{
    if (!(sample.focalLength > 0.0))
        return false;
    for (double coefficient : sample.coefficients)
        if (!std::isfinite(coefficient) || std::fabs(coefficient) > 10.0)
            return false;
    return true;
}

// "18-55mm" or "14mm" in the lens name.
bool focalRangeFromName(const QString& name, double& low, double& high)
{
    static const QRegularExpression pattern(QStringLiteral("(\\d+(?:\\.\\d+)?)(?:-(\\d+(?:\\.\\d+)?))?\\s*mm"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return false;
    low = match.captured(1).toDouble();
    high = match.captured(2).isEmpty() ? low : match.captured(2).toDouble();
    return low > 0.0 && high >= low;
}

// What tells one lens calibration from another: the order of the catalogue
// and the seed of a module number.
QString lensIdentity(const QString& maker, const QString& model, double cropFactor)
{
    return maker + '|' + model + '|' + QString::number(cropFactor, 'g', 6);
}

QString lensIdentity(const LensEntry& lens)
{
    return lensIdentity(lens.maker, lens.model, lens.cropFactor);
}

} // namespace

const std::map<QString, unsigned>& ModuleCatalogue::pinnedLensNumbers()
{
    static const std::map<QString, unsigned> pinned = {
        {QStringLiteral("Canon EF 14mm f/2.8L II USM"), 15515},
        {QStringLiteral("Canon EF 15mm f/2.8 Fisheye"), 1576},
    };
    return pinned;
}

void ModuleCatalogue::build(const LensData& data)
{
    buildBodies(data);

    QVector<LensEntry> lenses = data.lenses;
    std::stable_sort(lenses.begin(), lenses.end(),
                     [](const LensEntry& a, const LensEntry& b) { return lensIdentity(a) < lensIdentity(b); });

    for (const LensEntry& lens : lenses) {
        ModuleEntry module;
        if (!makeModule(lens, module))
            continue;
        for (const BodyRow& body : m_bodies) {
            if (!fits(lens, body, data))
                continue;
            module.bodies << body.id;
            module.data.bodies.push_back({body.identifier.toStdString(), body.cropFactor});
        }
        if (module.bodies.isEmpty())
            continue;
        m_modules << module;
    }
    assignModuleIds();
}

void ModuleCatalogue::buildBodies(const LensData& data)
{
    for (const CameraEntry& camera : data.cameras) {
        // The data's "Generic" cameras stand for sensor sizes; no picture names them.
        if (camera.maker == QLatin1String("Generic"))
            continue;
        const QString identifier =
            QString::fromStdString(bodyIdentifier(camera.maker.toStdString(), camera.model.toStdString()));
        auto existing = std::find_if(m_bodies.begin(), m_bodies.end(),
                                     [&](const BodyRow& body) { return body.identifier == identifier; });
        if (existing != m_bodies.end()) {
            if (!existing->mounts.contains(camera.mount))
                existing->mounts << camera.mount;
            continue;
        }
        BodyRow body;
        body.id = m_bodies.size() + 1;
        body.maker = makerId(camera.maker);
        body.model = camera.displayModel;
        body.identifier = identifier;
        body.mounts << camera.mount;
        body.cropFactor = camera.cropFactor;
        // Fixed lenses sit on a mount of their own that the data never declares.
        body.fixedLens = !data.mountCompat.contains(camera.mount);
        m_bodies << body;
    }
}

int ModuleCatalogue::makerId(const QString& maker)
{
    const std::string key = makerKey(maker.toStdString());
    for (MakerRow& row : m_makers) {
        if (makerKey(row.name.toStdString()) != key)
            continue;
        // "Nikon" rather than "Nikon Corporation".
        if (maker.size() < row.name.size())
            row.name = maker;
        return row.id;
    }
    m_makers << MakerRow{m_makers.size() + 1, maker};
    return m_makers.last().id;
}

bool ModuleCatalogue::fits(const LensEntry& lens, const BodyRow& body, const LensData& data) const
{
    if (body.cropFactor < lens.cropFactor * kCropFactorMargin)
        return false;
    for (const QString& bodyMount : body.mounts) {
        const QStringList accepted = data.mountCompat.value(bodyMount);
        for (const QString& lensMount : lens.mounts) {
            if (lensMount == bodyMount)
                return true;
            if (accepted.contains(lensMount) && !kAdapterMounts.contains(lensMount))
                return true;
        }
    }
    return false;
}

bool ModuleCatalogue::makeModule(const LensEntry& lens, ModuleEntry& module)
{
    CafModuleData& data = module.data;
    if (!projectionOf(lens.type, data.projection)) {
        m_warnings << QStringLiteral("%1: projection \"%2\" left out").arg(lens.model, lens.type);
        return false;
    }
    data.lensMaker = lens.maker.toStdString();
    data.lensModel = lens.model.toStdString();
    data.cropFactor = lens.cropFactor;
    data.aspectRatio = std::clamp(lens.aspectRatio, 1.0, 4.0);

    // The data's own reading takes the model of the first sample and passes
    // over samples of another one; a module carries what that reading uses.
    QVector<DistortionSample> samples;
    for (const DistortionSample& sample : lens.distortion) {
        if (sample.model == lens.distortion.front().model)
            samples << sample;
        else
            m_warnings << QStringLiteral("%1: sample at %2 mm of another model left out")
                              .arg(lens.model)
                              .arg(sample.focalLength);
    }
    std::stable_sort(samples.begin(), samples.end(), [](const DistortionSample& a, const DistortionSample& b) {
        return a.focalLength < b.focalLength;
    });
    for (DistortionSample sample : samples) {
        if (!sampleInBounds(sample)) {
            m_warnings << QStringLiteral("%1: sample at %2 mm out of bounds").arg(lens.model).arg(sample.focalLength);
            continue;
        }
        if (sample.realFocalLength <= 0.0)
            sample.realFocalLength = lens.realFocalLengths.value(sample.focalLength, 0.0);
        // Of two samples at one focal length the data's reading keeps the later one.
        if (!data.samples.empty() && data.samples.back().focalLength == sample.focalLength)
            data.samples.back() = sample;
        else
            data.samples.push_back(sample);
    }
    if (data.samples.empty())
        return false;

    module.name = lens.model;
    // The maker leads, where the model does not already name it: matching
    // compares it with the maker a picture names.
    module.lensName = makerKey(lens.model.toStdString()) == makerKey(lens.maker.toStdString())
                          ? lens.model
                          : lens.maker + ' ' + lens.model;
    if (lens.focalMin > 0.0 && lens.focalMax >= lens.focalMin) {
        module.focalMin = lens.focalMin;
        module.focalMax = lens.focalMax;
    } else if (!focalRangeFromName(lens.model, module.focalMin, module.focalMax)) {
        module.focalMin = data.samples.front().focalLength;
        module.focalMax = data.samples.back().focalLength;
    }
    // A limit the data state in the wrong order is no limit.
    const bool aperturesOrdered = lens.apertureMax == 0.0 || lens.apertureMax >= lens.apertureMin;
    module.apertureMin = lens.apertureMin > 0.0 && aperturesOrdered ? lens.apertureMin : 0.0;
    module.apertureMax = lens.apertureMax > 0.0 && aperturesOrdered ? lens.apertureMax : 0.0;
    return true;
}

void ModuleCatalogue::assignModuleIds()
{
    QSet<unsigned> taken;
    for (const auto& pin : pinnedLensNumbers())
        taken << pin.second;
    QSet<QString> pinsGiven;

    for (ModuleEntry& module : m_modules) {
        const auto pin = pinnedLensNumbers().find(module.name);
        unsigned number = 0;
        if (pin != pinnedLensNumbers().end() && !pinsGiven.contains(module.name)) {
            // The first lens entry of that name takes the pinned number.
            number = pin->second;
            pinsGiven << module.name;
        } else {
            const QByteArray identity =
                lensIdentity(QString::fromStdString(module.data.lensMaker), module.name, module.data.cropFactor)
                    .toUtf8();
            unsigned slot = fnv1a(identity) % kHashedNumberRange;
            while (taken.contains(kFirstHashedNumber + slot))
                slot = (slot + 1) % kHashedNumberRange;
            number = kFirstHashedNumber + slot;
            taken << number;
        }
        module.lensNumber = number;
        module.data.moduleId = formatModuleId({number, kFirstTextPart, 0, -1});
    }
}

} // namespace Calibration
} // namespace Orvo
