#pragma once

#include "utilsDll/orvoNamespace.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QTimer>

#include <functional>

namespace ORVO_NAMESPACE {

// Measures how long user actions take, for the script-driven test harness,
// and writes the measurements as an XML test report. A script names an action
// before it performs it; once the process engine has finished processing and
// stayed idle for three seconds, the time from the start of the action to the
// end of the last processing is recorded as a passed test of the current
// picture. A second, smaller facility keeps "live time" lines of numbered
// task activities.
class CPerformanceLogger : public QObject
{
    Q_OBJECT

public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    static const int kSettleIntervalMs = 3000;

    static QSharedPointer<CPerformanceLogger> getInstance();
    // Drops the process-wide logger; the next getInstance builds a new one.
    static void resetInstance();
    ~CPerformanceLogger() override;

    void setPictureName(const QString& name);
    void setPictureSize(const QSize& size);
    // Replaces the monotonic clock, for tests.
    void setClock(Clock clock);

    void startTaskActivity(const QString& name, int number);
    void markTaskActivity(int number, const QString& step);
    void finishTaskActivity(int number);

public slots:
    void onProcessingStarted();
    void onProcessingFiniched();
    void onActionTimer();

public:
    Q_INVOKABLE void saveTaskActivity(const QString& path);
    Q_INVOKABLE void startUserAction(const QString& name);
    Q_INVOKABLE void addUserAction(const QString& name, int time);
    Q_INVOKABLE void saveReport(const QString& path);

private:
    CPerformanceLogger();

    // A name with the clock reading it was taken at; a null name when unset.
    using TimedName = QPair<QString, qint64>;

    QString reportEntry(const char* entryTemplate, const QString& name, const QString& time) const;

    static QSharedPointer<CPerformanceLogger> sp_instance;

    QMap<int, TimedName> m_taskActivities;
    TimedName m_userAction;
    TimedName m_processingEnd;
    QTimer m_actionTimer;
    QList<QString> m_taskActivityLines;
    QList<QString> m_reportEntries;
    QSize m_pictureSize;
    QString m_pictureName;
    Clock m_clock;
};

} // namespace ORVO_NAMESPACE
