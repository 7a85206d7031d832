#pragma once

#include "engineSession.h"
#include "testPictures.h"

#include <QString>
#include <QTemporaryDir>

// The correction engine started for a test program, with a folder of the
// program's own for the pictures it opens and the files it saves.
class ProcessEngineSession : public EngineSession
{
public:
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // Writes the picture into the folder: its path, empty when it could not be written.
    QString writePicture(const QString& name, const TestPicture& picture = TestPicture()) const
    {
        const QString path = filePath(name);
        return writeTestPicture(path, picture) ? path : QString();
    }

private:
    QTemporaryDir m_folder;
};
