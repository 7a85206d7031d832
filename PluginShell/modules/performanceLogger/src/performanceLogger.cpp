/*
 * Collects timing records for performance runs and writes them out as an XML report and a plain
 * task-activity list. A user action is timed from startUserAction to the last onProcessingFiniched
 * before the single-shot settle timer runs out. onActionTimer then turns it into a passed entry,
 * while a new action started before that turns the pending one into a failed entry. addUserAction
 * appends an already measured time directly, and numbered task activities collect step marks and
 * become one line each when finished. All times come from m_clock, an elapsed-milliseconds reader
 * by default that setClock may replace. saveReport and saveTaskActivity each rewrite their target
 * file with everything gathered so far.
 */
#include "performanceLogger/performanceLogger.h"

#include "utilsDll/logging.h"
#include "utilsDll/sharedConstants.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QVersionNumber>

namespace ORVO_NAMESPACE {

namespace {

// Templates filled one marker at a time by reportEntry: %1 action name, %2 and %3 picture width
// and height, %4 picture name, %5 time; the two differ only in the Result text.
const char kPassedEntry[] = "<Test Name=\"%1\">\n\t<Picture width=\"%2\" Height=\"%3\">%4</Picture>\n"
                            "\t<Result>passed</Result>\n\t<Time>%5</Time>\n</Test>";
const char kFailedEntry[] = "<Test Name=\"%1\">\n\t<Picture width=\"%2\" Height=\"%3\">%4</Picture>\n"
                            "\t<Result>failed</Result>\n\t<Time>%5</Time>\n</Test>";

// Test and picture names are the user's texts: markup characters in them
// must not break the report.
QString escapedForXml(const QString& text)
{
    return text.toHtmlEscaped();
}

// Deletes the file and opens it afresh for text writing; an assertion line
// when it cannot be opened, and the writes then go nowhere.
bool openForRewrite(QFile& file)
{
    // Removing the file first means a longer earlier file leaves no tail after a shorter report.
    QFile::remove(file.fileName());
    const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Text);
    ASSERT(opened);
    return opened;
}

} // namespace

QSharedPointer<CPerformanceLogger> CPerformanceLogger::sp_instance;

// Created on the first call; every later call returns the same object until resetInstance.
QSharedPointer<CPerformanceLogger> CPerformanceLogger::getInstance()
{
    if (!sp_instance)
        sp_instance.reset(new CPerformanceLogger());
    return sp_instance;
}

void CPerformanceLogger::resetInstance()
{
    // Only drops the static pointer: callers still holding a pointer keep the old logger alive,
    // and the next getInstance makes a fresh one.
    sp_instance.reset();
}

// The size stays (-1, -1) until setPictureSize, so entries made before any picture carry -1 for
// both dimensions.
CPerformanceLogger::CPerformanceLogger() : m_pictureSize(-1, -1)
{
    // Times of day would turn negative across midnight: a monotonic clock does not.
    auto elapsed = QSharedPointer<QElapsedTimer>::create();
    elapsed->start();
    // The lambda shares ownership of the timer, so the clock stays valid for as long as m_clock
    // holds it.
    m_clock = [elapsed] { return elapsed->elapsed(); };
    // Single-shot and restarted by each onProcessingFiniched, so it fires once, kSettleIntervalMs
    // after the last finished processing.
    m_actionTimer.setSingleShot(true);
    m_actionTimer.setInterval(kSettleIntervalMs);
    connect(&m_actionTimer, &QTimer::timeout, this, &CPerformanceLogger::onActionTimer);
}

CPerformanceLogger::~CPerformanceLogger()
{
    // Every started task activity is expected to be finished before the logger is destroyed.
    ASSERT(m_taskActivities.isEmpty());
}

void CPerformanceLogger::setPictureName(const QString& name)
{
    m_pictureName = name;
}

void CPerformanceLogger::setPictureSize(const QSize& size)
{
    m_pictureSize = size;
}

void CPerformanceLogger::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void CPerformanceLogger::startTaskActivity(const QString& name, int number)
{
    m_taskActivities.insert(number, TimedName(name, m_clock()));
}

void CPerformanceLogger::markTaskActivity(int number, const QString& step)
{
    const auto task = m_taskActivities.find(number);
    ASSERT_X_RETURN(task != m_taskActivities.end(), "no task under this number");
    // Appends the step and its milliseconds since the task's start to the stored name: started at
    // 0 and marked "decoded" at 30, "Render" becomes "Renderdecoded(30)".
    task->first += QStringLiteral("%1(%2)").arg(step).arg(m_clock() - task->second);
}

void CPerformanceLogger::finishTaskActivity(int number)
{
    const auto task = m_taskActivities.find(number);
    ASSERT_X_RETURN(task != m_taskActivities.end(), "no task under this number");
    // The line keeps the marks gathered so far: that task finished at 80 gives "Renderdecoded(30)
    // live time: 80".
    m_taskActivityLines.append(QStringLiteral("%1 live time: %2").arg(task->first).arg(m_clock() - task->second));
    m_taskActivities.erase(task);
}

void CPerformanceLogger::onProcessingStarted()
{
    // New processing clears any recorded end, so a settle timer that fires before the next finish
    // writes nothing.
    m_processingEnd = TimedName();
}

void CPerformanceLogger::onProcessingFiniched()
{
    // Processing with no pending action is ignored and does not start the timer.
    if (m_userAction.first.isEmpty())
        return;
    m_actionTimer.start();
    m_processingEnd = TimedName(m_userAction.first, m_clock());
}

void CPerformanceLogger::onActionTimer()
{
    // A null end means processing restarted after the last finish, or never finished; the action
    // then stays pending.
    if (m_processingEnd.first.isNull())
        return;
    ASSERT(m_processingEnd.first == m_userAction.first);
    // The time runs from the action's start to the last finish: a start at 100 and finishes at 250
    // and 400 give 300.
    m_reportEntries.append(reportEntry(kPassedEntry, m_userAction.first,
                                       QString::number(m_processingEnd.second - m_userAction.second)));
    m_processingEnd = TimedName();
    m_userAction = TimedName();
}

void CPerformanceLogger::startUserAction(const QString& name)
{
    // A previous action that is still pending never settled, so it is written as failed with the
    // time "unknown".
    if (!m_userAction.first.isEmpty())
        m_reportEntries.append(reportEntry(kFailedEntry, m_userAction.first, QStringLiteral("unknown")));
    m_userAction = TimedName(name, m_clock());
    m_processingEnd = TimedName();
}

void CPerformanceLogger::addUserAction(const QString& name, int time)
{
    // Takes the caller's time as measured, without the clock or the settle timer.
    m_reportEntries.append(reportEntry(kPassedEntry, name, QString::number(time)));
}

QString CPerformanceLogger::reportEntry(const char* entryTemplate, const QString& name, const QString& time) const
{
    // One argument at a time, as the report has always been filled: a marker
    // such as "%2" inside a name is taken by the next substitution.
    return QString(entryTemplate)
        .arg(escapedForXml(name))
        .arg(m_pictureSize.width())
        .arg(m_pictureSize.height())
        .arg(escapedForXml(m_pictureName))
        .arg(time);
}

void CPerformanceLogger::saveReport(const QString& path)
{
    QFile file(path);
    openForRewrite(file);
    const QVersionNumber version = QVersionNumber::fromString(kProductVersion);
    QTextStream stream(&file);
    // Set so the bytes match the UTF-8 encoding named in the declaration line.
    stream.setCodec("UTF-8");
    stream << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";
    stream << QStringLiteral("<PerfomanceTestingReport BuildNumber=\"%1.0.%2.0\">\n")
                  .arg(version.majorVersion())
                  .arg(version.microVersion());
    for (const QString& entry : m_reportEntries)
        stream << entry << "\n";
    stream << "</PerfomanceTestingReport>";
}

void CPerformanceLogger::saveTaskActivity(const QString& path)
{
    QFile file(path);
    openForRewrite(file);
    QTextStream stream(&file);
    // Lines come out in the order the tasks finished, each ended by a newline.
    for (const QString& line : m_taskActivityLines)
        stream << line << "\n";
}

} // namespace ORVO_NAMESPACE
