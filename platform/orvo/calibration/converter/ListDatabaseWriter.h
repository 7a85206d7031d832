#pragma once

#include "ModuleCatalogue.h"

#include <QString>

namespace Orvo {
namespace Calibration {

// Writes the calibration list database: tables Metadata, Maker, Body and
// Module with their indexes. The file is written beside the target and
// renamed over it when complete.
class ListDatabaseWriter
{
public:
    bool write(const QString& path, const QString& version, const ModuleCatalogue& catalogue);
    QString errorText() const { return m_error; }

private:
    QString m_error;
};

} // namespace Calibration
} // namespace Orvo
