// The shared library's logger bootstrap with the real logger library.

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

using namespace ORVO_lmrv2;

namespace {

bool loggerLibraryMapped()
{
    QFile maps("/proc/self/maps");
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libLoggerDlllmrv2.so");
}

// Once every message logged so far is in the file.
QStringList logLines(ILoggerInterface* logger)
{
    logger->writeQueuedLines();
    QFile file(getLogDir() + "/OrvoLogger.log");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestLoggerBootstrap : public QObject
{
    Q_OBJECT

private slots:
    void logFolderIsInTheDocuments()
    {
        QCOMPARE(getLogDir(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  + "/Orvo Lumaro 2/log");
    }

    void disabledLoggingLoadsNothing()
    {
        setLoggerEnabled(false);
        QVERIFY(!initLoggerForUtilsDll(nullptr, "OrvoLogger"));
        QVERIFY(!loggerLibraryMapped());
        QVERIFY(!QFile::exists(getLogDir()));
    }

    // A failed bootstrap is tried again on the next call.
    void enabledLoggingLoadsTheLibraryAndWritesStartLines()
    {
        setLoggerEnabled(true);
        setLogLevel("");
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        ILoggerInterface* logger = initLoggerForUtilsDll(nullptr, "OrvoLogger");
        QVERIFY(logger);
        QVERIFY(loggerLibraryMapped());
        QCOMPARE(initLoggerForUtilsDll(nullptr, "Other"), logger);

        const QStringList lines = logLines(logger);
        QVERIFY(lines.size() >= 2);
        const int timeAt = lines.at(0).indexOf(" D Current time (UTC): ");
        QVERIFY2(timeAt > 0, qPrintable(lines.at(0)));
        const QDateTime logged = QDateTime::fromString(lines.at(0).mid(timeAt + 23), Qt::ISODate);
        QVERIFY(logged.isValid());
        QVERIFY(logged >= before.addSecs(-1));
        QVERIFY(lines.at(1).endsWith(" D Orvo Lumaro 2 Version: 2.5.37.0"));

        // This test program has its own logger pointer, untouched by the library's.
        QVERIFY(!g_logger);
        QCOMPARE(initLogger(logger, "OrvoLogger"), logger);
        // At the default level a trace scope writes nothing, and a statement
        // at 'T' does not even make its text.
        int formatted = 0;
        const auto counted = [&formatted] { return ++formatted; };
        {
            TRACE_SCOPE;
            LMRV_LOG_AT('T', "trace " << counted());
            ASSERT(false);
        }
        QCOMPARE(formatted, 0);
        const QStringList after = logLines(logger).mid(lines.size());
        QCOMPARE(after.size(), 1);
        QVERIFY(after.at(0).contains(" E ASSERT in PluginShell/modules/utilsDll/tests/tst_loggerBootstrap.cpp "));
    }
};

QTEST_GUILESS_MAIN(TestLoggerBootstrap)
#include "tst_loggerBootstrap.moc"
