#pragma once

// A logger for tests: keeps every message and trace scope in memory.

#include "ILoggerInterface.h"

#include <QStringList>

#include <mutex>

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
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++initializeCalls;
        this->logDir = QString::fromStdString(logDir);
        this->appName = QString::fromStdString(appName);
        this->level = level;
    }

    void writeMessage(char level, const char* text) override { record(level, QString::fromUtf8(text)); }

    // Answers no for the letters in droppedLevels; what it is handed anyway, it records.
    bool writesLevel(char level) override
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return !droppedLevels.contains(QChar(level));
    }

    ORVO_lmrv2::TraceScopeHandle createTraceScope(const char* function, const char* file, int line) override
    {
        return std::make_shared<Scope>(*this, QString("%1 %2:%3").arg(function, file).arg(line));
    }

    void record(char level, const QString& text)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        lines.append(QString(QChar(level)) + ' ' + text);
    }

    QStringList takeLines()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        QStringList taken;
        taken.swap(lines);
        return taken;
    }

    int initializeCalls = 0;
    QString logDir;
    QString appName;
    char level = 0;
    QStringList lines;
    QString droppedLevels;

private:
    // Render threads write while the test reads: a mutex whose order the thread sanitizer sees.
    std::mutex m_mutex;
};
