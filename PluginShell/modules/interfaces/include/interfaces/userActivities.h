#pragma once

#include <QString>

// What the user did, reported to the module host together with a correction
// identifier and an argument text.
namespace UserActivity {

inline const QString ModuleActivate = QStringLiteral("ModuleActivate");
inline const QString ModuleDeactivate = QStringLiteral("ModuleDeactivate");
// Argument: the name of the chosen tool, or empty.
inline const QString SpecificCorrectionActivated = QStringLiteral("SpecificCorrectionActivated");
inline const QString CorrectionApplyed = QStringLiteral("CorrectionApplyed");
inline const QString CorrectionReset = QStringLiteral("CorrectionReset");
inline const QString ModuleReset = QStringLiteral("ModuleReset");
// Argument: the name of the engine parameter or control.
inline const QString AdditionalControlTouched = QStringLiteral("AdditionalControlTouched");
// Sent with CorrectionId::Empty.
inline const QString ResetAll = QStringLiteral("resetAll");
inline const QString ResetAndCloseAllTools = QStringLiteral("resetAndCloseAllTools");

} // namespace UserActivity
