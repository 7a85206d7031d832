#pragma once

#include "standalone/orvoImageProxy.h"

#include "Orvo/CalibrationModule.h"

#include <QMetaType>
#include <QObject>
#include <QString>

// Turns an installed module file into a loaded calibration module for a
// picture. The files of a module id are tried in installation order (the
// user's folder, then the program's collection); a file the framework
// refuses (damaged, truncated, of another module) is passed over.
class CalibrationModuleLoader : public QObject
{
    Q_OBJECT

public:
    CalibrationModuleLoader() = default;

    // Keeps the picture and the id and loads at once: `loaded` is emitted
    // before this returns.
    void loadModule(OrvoImagePtr picture, const QString& cid);
    // Loads the requested module; nothing without a picture.
    virtual void load();
    // Forgets the picture and the requested id.
    void clear();

signals:
    // The loaded module, whose one reference goes to the receiver, or null
    // when no file of the id loads.
    void loaded(Orvo::CalibrationModule* module);

private:
    OrvoImagePtr m_picture;
    QString m_requestedId;
};

Q_DECLARE_METATYPE(Orvo::CalibrationModule*)
