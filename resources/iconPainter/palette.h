#pragma once

#include <QColor>

// Colours of the dark interface that the pictures are drawn for.
namespace IconPalette {
inline QColor ink() { return QColor("#c8c8c8"); }
inline QColor inkHover() { return QColor("#ffffff"); }
inline QColor accent() { return QColor("#82aad7"); }
inline QColor inkDisabled() { return QColor("#5e5e5e"); }
inline QColor plate() { return QColor("#3a3a3a"); }
inline QColor plateHover() { return QColor("#474747"); }
inline QColor plateActive() { return QColor("#262626"); }
inline QColor plateDisabled() { return QColor("#323232"); }
inline QColor plateBorder() { return QColor("#1e1e1e"); }
inline QColor panel() { return QColor("#2f2f2f"); }
} // namespace IconPalette
