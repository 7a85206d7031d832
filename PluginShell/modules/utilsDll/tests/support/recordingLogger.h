#pragma once

// A logger for tests: keeps every message and trace scope in memory.

#include "ILoggerInterface.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

class RecordingLogger : public ORVO_lmrv2::ILoggerInterface
{
public:
    struct Scope : ORVO_lmrv2::ITraceScope
    {
        Scope(RecordingLogger& owner, QString name) : owner(owner), name(std::move(name))
        {
            owner.record('D', "enter " + this->name);
        }
        ~Scope() override { owner.record('D', "leave " + name); }
        RecordingLogger& owner;
        QString name;
    };

    void initialize(const std::string& logDir, const std::string& appName, char level) override
    {
        QMutexLocker lock(&m_mutex);
        ++initializeCalls;
        this->logDir = QString::fromStdString(logDir);
        this->appName = QString::fromStdString(appName);
        this->level = level;
    }

    void writeMessage(char level, const char* text) override { record(level, QString::fromUtf8(text)); }

    ORVO_lmrv2::TraceScopeHandle createTraceScope(const char* function, const char* file, int line) override
    {
        return std::make_shared<Scope>(*this, QString("%1 %2:%3").arg(function, file).arg(line));
    }

    void record(char level, const QString& text)
    {
        QMutexLocker lock(&m_mutex);
        lines.append(QString(QChar(level)) + ' ' + text);
    }

    QStringList takeLines()
    {
        QMutexLocker lock(&m_mutex);
        QStringList taken;
        taken.swap(lines);
        return taken;
    }

    int initializeCalls = 0;
    QString logDir;
    QString appName;
    char level = 0;
    QStringList lines;

private:
    QMutex m_mutex;
};
