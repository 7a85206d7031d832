#pragma once

#include <QString>
#include <QThread>

// Runs the program on one exchange and waits for it to end, off the host's
// thread, which meanwhile keeps the wait dialog going.
class PluginThread : public QThread
{
    Q_OBJECT

public:
    explicit PluginThread(const QString& exchangePath, QObject* parent = nullptr);

protected:
    void run() override;

private:
    QString m_exchangePath;
};
