// This test program's own logging code: adoption of a logger, statements,
// trace scopes and the four assertion forms.

#include "recordingLogger.h"
#include "utilsDll/logging.h"

#include <QtTest>

namespace {

// Counts how often a log statement's text expression was actually evaluated. countFormatting
// returns 1, so "debug " << countFormatting() logs as "debug 1".
int g_formatted = 0;

int countFormatting()
{
    ++g_formatted;
    return 1;
}

// The assertion sits inside a void lambda. If the macro returns, reachedEnd stays false. For
// example, returnsEarly(false) returns true.
bool returnsEarly(bool condition)
{
    bool reachedEnd = false;
    [&] {
        ASSERT_X_RETURN(condition, "must hold");
        reachedEnd = true;
    }();
    return !reachedEnd;
}

// Returns "fallback" when the condition fails and "value" when it holds.
QString valueOrFallback(bool condition)
{
    ASSERT_X_RETURN_VALUE(condition, "must hold", QString("fallback"));
    return QString("value");
}

// Its trace lines carry the name {anonymous}::Traced::work.
struct Traced
{
    int work()
    {
        TRACE_SCOPE;
        return 7;
    }
};

// The file path expected in assertion and trace lines.
const QString kThisFile = QStringLiteral("PluginShell/modules/utilsDll/tests/tst_moduleLogging.cpp");

} // namespace

// Qt Test runs private slots in declaration order. The first slot needs no logger adopted yet, and
// the later slots read m_logger, which adoptsTheFirstLoggerOnly adopts.
class TestModuleLogging : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    void withoutLoggerNothingIsFormattedButReturnsHappen()
    {
        // No logger is adopted yet. ASSERT still evaluates its condition, which raises g_formatted
        // to 1, but LOG_DEBUG never builds its text.
        QVERIFY(!g_logger);
        LOG_DEBUG("text " << countFormatting());
        ASSERT(countFormatting() == 0);
        QCOMPARE(g_formatted, 1); // the condition runs, the text is never built
        QVERIFY(returnsEarly(false));
        QVERIFY(!returnsEarly(true));
        QCOMPARE(valueOrFallback(false), QString("fallback"));
        QVERIFY(!openTraceScope("void f()", "file.cpp", 1));
    }

    void adoptsTheFirstLoggerOnly()
    {
        // The adopted logger is returned as is: initialize is not called and no start lines are
        // written.
        QCOMPARE(initLogger(&m_logger, "OrvoLogger"), &m_logger);
        QCOMPARE(m_logger.initializeCalls, 0);
        QVERIFY(m_logger.takeLines().isEmpty()); // no start lines for an adopted logger

        RecordingLogger other;
        // Once a logger is adopted, later calls return it, whether they pass another logger or
        // nullptr.
        QCOMPARE(initLogger(&other, "Other"), &m_logger);
        QCOMPARE(initLogger(nullptr, "Other"), &m_logger);
        QCOMPARE(other.initializeCalls, 0);
    }

    void statementsUseTheirLevelLetter()
    {
        LOG_DEBUG("debug " << 1);
        LOG_INFO("info " << QString("text"));
        LOG_ERROR("error");
        LOG_FATAL("fatal");
        QCOMPARE(m_logger.takeLines(), QStringList({"D debug 1", "I info text", "E error", "F fatal"}));
    }

    void assertionsWriteFormFileAndLineAndGoOn()
    {
        // line equals the line of the ASSERT below, and ASSERT_X sits at line + 1. ASSERT(true)
        // and valueOrFallback(true) write nothing, which leaves four lines. ASSERT_X does not log
        // its message.
        int line = __LINE__ + 1;
        ASSERT(1 + 1 == 3);
        ASSERT_X(false, "message is not logged");
        ASSERT(true);
        QVERIFY(returnsEarly(false));
        QCOMPARE(valueOrFallback(false), QString("fallback"));
        QCOMPARE(valueOrFallback(true), QString("value"));

        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QString("E ASSERT in %1 %2").arg(kThisFile).arg(line));
        QCOMPARE(lines.at(1), QString("E ASSERT_X in %1 %2").arg(kThisFile).arg(line + 1));
        // Only the prefix is checked, because these lines carry line numbers inside the helpers
        // above.
        QVERIFY(lines.at(2).startsWith(QString("E ASSERT_X_RETURN in %1 ").arg(kThisFile)));
        QVERIFY(lines.at(3).startsWith(QString("E ASSERT_X_RETURN_VALUE in %1 ").arg(kThisFile)));
    }

    // As at level D: a statement at 'T' and a trace scope make nothing of
    // their own, not even their text; a dropped assertion line neither.
    void levelsTheLoggerDropsAreNotFormatted()
    {
        // With T and E dropped, only the LOG_DEBUG line is written, and only its text is
        // formatted, so g_formatted grows by exactly one.
        const int formattedBefore = g_formatted;
        m_logger.droppedLevels = "TE";
        LMRV_LOG_AT('T', "trace " << countFormatting());
        QCOMPARE(Traced().work(), 7);
        ASSERT(false);
        LOG_DEBUG("debug " << countFormatting());
        // The dropped levels are cleared so that later slots see every level again.
        m_logger.droppedLevels.clear();
        QCOMPARE(g_formatted, formattedBefore + 1);
        QCOMPARE(m_logger.takeLines(), QStringList({"D debug 1"}));
    }

    void traceScopeCoversTheFunction()
    {
        QCOMPARE(Traced().work(), 7);
        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 2);
        // The enter line carries the qualified name followed by the file. The leave line carries
        // the name only.
        QVERIFY2(lines.at(0).startsWith("D enter {anonymous}::Traced::work " + kThisFile), qPrintable(lines.at(0)));
        QVERIFY(lines.at(1).startsWith("D leave {anonymous}::Traced::work"));
    }

    // The return type and parameter list are stripped, while classes and namespaces are kept. For
    // example, "QMap<QString, int> A::b(int) const" becomes "A::b" despite the space inside the
    // template, and "operator()" keeps its parentheses.
    void qualifiedNames_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("name");
        QTest::newRow("main") << "int main(int, char**)" << "main";
        QTest::newRow("method") << "static bool CBaseApplication::parseCmdParams(CommandLineOptions&, const QStringList&, QStringList&)"
                                << "CBaseApplication::parseCmdParams";
        QTest::newRow("namespace") << "void ORVO_lmrv2::CLanguageManager::loadLanguages()"
                                   << "ORVO_lmrv2::CLanguageManager::loadLanguages";
        QTest::newRow("constructor") << "ORVO_lmrv2::CSettings::CSettings(QObject*)" << "ORVO_lmrv2::CSettings::CSettings";
        QTest::newRow("template return") << "QMap<QString, int> A::b(int) const" << "A::b";
        QTest::newRow("pointer return") << "QString* A::c()" << "A::c";
        QTest::newRow("call operator") << "void A::operator()(int)" << "A::operator()";
    }

    void qualifiedNames()
    {
        QFETCH(QString, signature);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(qualifiedFunctionName(signature.toUtf8().constData())), name);
    }
};

QTEST_GUILESS_MAIN(TestModuleLogging)
#include "tst_moduleLogging.moc"
