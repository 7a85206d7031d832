#pragma once

#include <QString>

// Texts shared by the open and save paths and the engine's load errors,
// translated when the record is built (after the interface language is loaded).
class GlobalStrings
{
public:
    GlobalStrings();

    QString saveFileFilter() const { return m_saveFileFilter; }
    QString openFileFilter() const { return m_openFileFilter; }
    QString imageFilesWithRawFilter() const { return m_imageFilesWithRawFilter; }
    QString savedFileSuffix() const { return m_savedFileSuffix; }
    QString notSupportString() const { return m_notSupportString; }
    QString notSupportFilesString() const { return m_notSupportFilesString; }
    QString jpegFileFilter() const { return m_jpegFileFilter; }
    QString tiffFileFilter() const { return m_tiffFileFilter; }
    QString cameraNotSupportedString() const { return m_cameraNotSupportedString; }

private:
    QString m_saveFileFilter;
    QString m_openFileFilter;
    QString m_imageFilesWithRawFilter;
    QString m_savedFileSuffix;
    QString m_notSupportString;
    QString m_notSupportFilesString;
    QString m_jpegFileFilter;
    QString m_tiffFileFilter;
    QString m_cameraNotSupportedString;
};

// Built and published by the application object, null outside its lifetime.
extern GlobalStrings* g_globalStrings;

// The title of the application's message boxes.
extern const QString g_appTitle;
