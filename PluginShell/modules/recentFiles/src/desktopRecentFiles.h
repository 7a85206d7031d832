#pragma once

#include <QString>

// Notes the picture in the desktop's list of recently used files, which every
// program of the desktop shares ("recently-used.xbel" in the user's data
// folder): its entry, made or brought up to date, names this program and the
// picture's file type. The entries of other programs stay as they are; a list
// that cannot be read as such is left alone.
void addToDesktopRecentFiles(const QString& path);
