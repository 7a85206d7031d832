#pragma once

#include "LensData.h"

class QXmlStreamReader;

namespace Orvo {
namespace Calibration {

// Reads every "*.xml" lens data file of a folder.
class LensDataReader
{
public:
    bool readFolder(const QString& folder, LensData& data);
    QString errorText() const { return m_error; }

private:
    bool readFile(const QString& path, LensData& data);
    void readMount(QXmlStreamReader& xml, LensData& data);
    void readCamera(QXmlStreamReader& xml, LensData& data);
    void readLens(QXmlStreamReader& xml, LensData& data);
    void readCalibration(QXmlStreamReader& xml, LensEntry& lens);

    QString m_error;
};

} // namespace Calibration
} // namespace Orvo
