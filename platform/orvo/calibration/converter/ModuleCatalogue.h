// Turns the lens data into the calibration list: makers, camera bodies,
// one calibration module per calibrated lens and one list row per module and
// body it fits.
#pragma once

#include "CafModuleFile.h"
#include "LensData.h"

#include <QString>
#include <QVector>

#include <map>

namespace Orvo {
namespace Calibration {

struct MakerRow
{
    int id = 0;
    QString name;
};

struct BodyRow
{
    int id = 0;
    int maker = 0;
    QString model;
    QString identifier;
    QStringList mounts;
    double cropFactor = 0.0;
    bool fixedLens = false;
};

struct ModuleEntry
{
    CafModuleData data; // module id, lens, samples and the bodies it fits
    QString name;       // the lens as the data names it
    QString lensName;   // the lens maker and model, as matching reads them
    unsigned lensNumber = 0;
    double focalMin = 0.0;
    double focalMax = 0.0;
    double apertureMin = 0.0; // f-numbers; 0: not limited
    double apertureMax = 0.0;
    QVector<int> bodies; // BodyRow ids
};

class ModuleCatalogue
{
public:
    // Lens calibrations whose module numbers are fixed: the built-in modules
    // of the resource bundle are known by these ids.
    static const std::map<QString, unsigned>& pinnedLensNumbers();

    void build(const LensData& data);

    const QVector<MakerRow>& makers() const { return m_makers; }
    const QVector<BodyRow>& bodies() const { return m_bodies; }
    const QVector<ModuleEntry>& modules() const { return m_modules; }
    QStringList warnings() const { return m_warnings; }

private:
    void buildBodies(const LensData& data);
    int makerId(const QString& maker);
    bool fits(const LensEntry& lens, const BodyRow& body, const LensData& data) const;
    bool makeModule(const LensEntry& lens, ModuleEntry& module);
    void assignModuleIds();

    QVector<MakerRow> m_makers;
    QVector<BodyRow> m_bodies;
    QVector<ModuleEntry> m_modules;
    QStringList m_warnings;
};

} // namespace Calibration
} // namespace Orvo
