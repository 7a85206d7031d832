#pragma once

// Answers the next dialog of the shell the way a user would: the dialog
// announces itself to the test harness once it is on screen, the test's
// handler then works its controls and closes it.

#include "utilsDll/scripting.h"

#include <QDialog>
#include <QMetaObject>

#include <functional>

class DialogDriver
{
public:
    using Handler = std::function<void(QDialog&)>;

    // The handler runs once, for the next dialog that announces itself.
    explicit DialogDriver(Handler handler)
    {
        auto harness = ORVO_lmrv2::CScripting::getInstance();
        m_connection = QObject::connect(harness.data(), &ORVO_lmrv2::CScripting::resendSignal,
                                        [this, handler](QObject* object) {
                                            QObject::disconnect(m_connection);
                                            if (auto* dialog = qobject_cast<QDialog*>(object)) {
                                                m_seen = dialog->objectName();
                                                handler(*dialog);
                                            }
                                        });
    }
    ~DialogDriver() { QObject::disconnect(m_connection); }

    // The object name of the dialog that was answered, empty when none came.
    QString seen() const { return m_seen; }

private:
    QMetaObject::Connection m_connection;
    QString m_seen;
};
