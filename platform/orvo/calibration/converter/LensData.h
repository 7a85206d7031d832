// What the converter takes from the lens data files: mounts, camera bodies
// and calibrated lenses, as the files state them.
#pragma once

#include "CafModuleFile.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Orvo {
namespace Calibration {

struct CameraEntry
{
    QString maker;
    QString model;        // as the camera writes it into EXIF
    QString displayModel; // the English display name, else the model
    QString mount;
    double cropFactor = 0.0;
};

struct LensEntry
{
    QString maker;
    QString model;
    QStringList mounts;
    QString type; // "rectilinear" when the data names none
    double cropFactor = 0.0;
    double aspectRatio = 1.5;
    double focalMin = 0.0; // 0: not stated
    double focalMax = 0.0;
    double apertureMin = 0.0; // f-numbers; 0: not limited
    double apertureMax = 0.0;
    QVector<DistortionSample> distortion; // as read, any order
    QMap<double, double> realFocalLengths; // nominal focal -> real focal
};

struct LensData
{
    QMap<QString, QStringList> mountCompat; // declared mount -> mounts it accepts
    QVector<CameraEntry> cameras;
    QVector<LensEntry> lenses;
};

} // namespace Calibration
} // namespace Orvo
