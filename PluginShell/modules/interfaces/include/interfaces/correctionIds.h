#pragma once

#include <QString>

// Identifiers of the corrections: each is a module's id, its key in every
// state map, its module name in the state-machine description and the value
// of the current correction.
namespace CorrectionId {

inline const QString Distortion = QStringLiteral("Distortion");
inline const QString Anamorphosis = QStringLiteral("Anamorphosis");
inline const QString Keystoning = QStringLiteral("Keystoning");
inline const QString Horizon = QStringLiteral("Horizon");
inline const QString Crop = QStringLiteral("Crop");
// No correction is current; also the module name of the whole-picture activities.
inline const QString Empty = QStringLiteral("Empty_Correction_ID");

} // namespace CorrectionId
