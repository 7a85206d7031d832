/*
 * Drives the application from a test script. The singleton holds a script engine, the script text
 * and a report file, and scripting mode is on once a script is loaded. setPathToScript reads the
 * script and opens a report beside it, and startScript schedules run. run exposes this object to
 * the script as "scripting", evaluates the script and emits the phase signals initializeTest,
 * startTest and cleanupTest. fail writes the reason and FAIL and ends the process at once; a run
 * that reaches the end writes PASS, lingers, then emits testFinished.
 */
#include "utilsDll/scripting.h"

#include "utilsDll/logging.h"
#include "utilsDll/sharedConstants.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QTest>
#include <QTextCodec>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace {

// startScript calls run this many milliseconds later from the event loop, not from inside the
// caller.
const int kScriptStartDelayMs = 100;
const int kPassLingerMs = 3000;
// A non-negative integer in this variable sets the linger: 500 gives 500, while -1 or abc keeps
// kPassLingerMs.
const char kPassLingerVariable[] = "LMRV_SCRIPT_PASS_LINGER_MS";

// Where the user's typing into the widget's window goes, once the window is
// the active one: its widget with the keyboard focus, else the window.
QWidget* typingTarget(QWidget* widget)
{
    if (!widget)
        return nullptr;
    QWidget* window = widget->window();
    // The window is made active first, so its focus widget is the one that would get real key
    // events.
    QApplication::setActiveWindow(window);
    QWidget* focused = window->focusWidget();
    return focused ? focused : window;
}

} // namespace

namespace ORVO_lmrv2 {

QSharedPointer<CScripting> CScripting::sp_instance;

QSharedPointer<CScripting> CScripting::getInstance()
{
    if (!sp_instance)
        sp_instance.reset(new CScripting());
    return sp_instance;
}

CScripting::CScripting() : m_passLingerMs(passLingerFromEnvironment())
{
    // The report is written as UTF-8 whatever the locale.
    m_report.setCodec(QTextCodec::codecForName("UTF-8"));
    // Exceptions thrown inside script signal handlers reach handleJScriptException.
    connect(&m_engine, SIGNAL(signalHandlerException(const QScriptValue&)), this,
            SLOT(handleJScriptException(const QScriptValue&)));
}

CScripting::~CScripting()
{
    closeReport();
}

void CScripting::setPathToScript(const QString& scriptPath)
{
    TRACE_SCOPE;
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly)) {
        LOG_ERROR("Cannot read the test script " << scriptPath);
        return;
    }
    m_scriptText = QString::fromUtf8(script.readAll());

    // closeReport also clears m_testName, so the previous report is closed before the new name is
    // set.
    closeReport();
    const QFileInfo scriptInfo(scriptPath);
    m_testName = scriptInfo.completeBaseName();
    const QString reportPath = scriptInfo.absolutePath() + QDir::separator() + m_testName + "Report.txt";

    // Each script starts with an empty report.
    QFile::remove(reportPath);
    m_reportFile.setFileName(reportPath);
    if (!m_reportFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG_ERROR("Cannot create the test report " << reportPath);
        return;
    }
    m_report.setDevice(&m_reportFile);
    writeReportLine(QString("Build number: ") + kProductVersion);
    writeReportLine(QString("Product name: ") + kProductName);
    // This start time feeds the Test time line written after cleanup.
    m_startTime = QDateTime::currentMSecsSinceEpoch();
}

void CScripting::closeReport()
{
    if (!m_report.device())
        return;
    m_report.setDevice(nullptr);
    m_reportFile.close();
    m_testName.clear();
}

void CScripting::startScript()
{
    if (isScriptingMode())
        QTimer::singleShot(kScriptStartDelayMs, this, &CScripting::run);
}

void CScripting::setPassLinger(int milliseconds)
{
    m_passLingerMs = milliseconds;
}

int CScripting::passLingerFromEnvironment()
{
    bool isNumber = false;
    const int milliseconds = qEnvironmentVariableIntValue(kPassLingerVariable, &isNumber);
    return isNumber && milliseconds >= 0 ? milliseconds : kPassLingerMs;
}

bool CScripting::isScriptingMode() const
{
    // Scripting turns on once a non-empty script has been read.
    return !m_scriptText.isEmpty();
}

void CScripting::makeObjectScriptable(const QString& name, QObject* object)
{
    if (!object || name.isEmpty())
        return;
    QScriptValue global = m_engine.globalObject();
    const QScriptValue existing = global.property(name);
    // A name stays with its first object while that object lives.
    const bool holderGone = existing.isQObject() && !existing.toQObject();
    if (existing.isValid() && !holderGone)
        return;
    // QtOwnership leaves deleting the object to Qt; the engine does not delete it.
    global.setProperty(name, m_engine.newQObject(object, QScriptEngine::QtOwnership));
}

QScriptEngine* CScripting::getEngine()
{
    return &m_engine;
}

void CScripting::writeReportLine(const QString& line)
{
    if (!m_report.device())
        return;
    // The report keeps CR LF line ends whatever the platform.
    m_report << line << "\r\n";
    m_report.flush();
}

void CScripting::invokeSignalForScript(jsSignal phase)
{
    // The enum's key names are the signal names: jsSignal::startTest invokes the signal
    // startTest().
    const char* phaseName = QMetaEnum::fromType<jsSignal>().valueToKey(int(phase));
    const int signalIndex = metaObject()->indexOfSignal(QByteArray(phaseName) + "()");
    // A phase that no script handler is connected to is skipped and leaves no report lines; for
    // cleanupTest this also leaves m_cleanupStarted unset.
    if (signalIndex < 0 || !isSignalConnected(metaObject()->method(signalIndex)))
        return;

    if (phase == jsSignal::cleanupTest)
        m_cleanupStarted = true;
    writeReportLine(QString("[%1] start of execute").arg(phaseName));
    // DirectConnection runs the handlers before the finish line is written.
    QMetaObject::invokeMethod(this, phaseName, Qt::DirectConnection);
    writeReportLine(QString("[%1] finish of execute").arg(phaseName));

    if (phase == jsSignal::cleanupTest) {
        const qint64 elapsedMs = m_startTime ? QDateTime::currentMSecsSinceEpoch() - m_startTime : 0;
        // Milliseconds become seconds: 2500 ms prints Test time: 2.5, and with no start time it
        // prints 0.
        writeReportLine(QString("Test time: %1").arg(double(float(elapsedMs) / 1000.0f)));
    }
}

void CScripting::run()
{
    TRACE_SCOPE;
    makeObjectScriptable("scripting", this);
    // Evaluating first lets the script's top-level code connect its handlers before the phases are
    // emitted.
    m_engine.evaluate(m_scriptText, QString(), 1);

    invokeSignalForScript(jsSignal::initializeTest);
    invokeSignalForScript(jsSignal::startTest);
    // An exception still pending after the phases goes through the same handler, which fails the
    // test and ends the process, so PASS is not written.
    if (m_engine.hasUncaughtException())
        handleJScriptException(QScriptValue());
    invokeSignalForScript(jsSignal::cleanupTest);
    writeReportLine("PASS");

    // qWait keeps processing events during the linger.
    QTest::qWait(m_passLingerMs);
    emit testFinished();
}

void CScripting::handleJScriptException(const QScriptValue& exception)
{
    QString message;
    if (m_engine.hasUncaughtException()) {
        const bool hasValue = exception.isValid() && !exception.isNull();
        // An invalid or null argument, as passed from run, falls back to the engine's stored
        // exception.
        const QString text = hasValue ? exception.toString() : m_engine.uncaughtException().toString();
        message = QStringList{"uncaught exception at line",
                              QString::number(m_engine.uncaughtExceptionLineNumber()), "(", text, ")"}
                      .join(' ');
    }
    // A handler of the exception phase that throws again must not come back here.
    disconnect(&m_engine, nullptr, this, nullptr);
    invokeSignalForScript(jsSignal::exceptionInTest);
    // fail runs cleanupTest too, unless the cleanup has already started.
    fail(message);
}

void CScripting::fail(const QString& reason)
{
    LOG_ERROR("Test failed: " << reason);
    // The process ends below without the test framework's own report: whoever
    // runs the test reads here why it failed.
    std::fprintf(stderr, "Test failed: %s\n", reason.toLocal8Bit().constData());
    std::fflush(stderr);
    // A cleanup handler that fails in its turn does not run the cleanup again.
    if (!m_cleanupStarted)
        invokeSignalForScript(jsSignal::cleanupTest);
    if (!reason.isEmpty())
        writeReportLine(reason);
    writeReportLine("FAIL");
    // No exit handler runs: the log is written out here.
    if (g_logger)
        g_logger->writeQueuedLines();
    // _Exit skips static destructors and atexit handlers; exit status 1 marks the failure.
    std::_Exit(1);
}

QString CScripting::testName() const
{
    return m_testName;
}

void CScripting::test() {}

void CScripting::shortcut(QWidget* widget, QChar key, int modifiers)
{
    // Unlike pressKey and releaseKey, this goes to the given widget itself; a character outside
    // Latin-1 becomes 0.
    if (widget)
        QTest::keyClick(widget, key.toLatin1(), Qt::KeyboardModifiers(modifiers));
}

void CScripting::pressKey(QWidget* widget, int key, int modifiers)
{
    if (QWidget* target = typingTarget(widget))
        QTest::keyPress(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}

void CScripting::releaseKey(QWidget* widget, int key, int modifiers)
{
    if (QWidget* target = typingTarget(widget))
        QTest::keyRelease(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}

void CScripting::requestWindowClose(QWidget* widget)
{
    // Nothing happens while the top-level window has no native handle.
    if (QWindow* window = widget ? widget->window()->windowHandle() : nullptr)
        window->close();
}

void CScripting::sendSignal(QObject* object)
{
    emit resendSignal(object);
}

void CScripting::log(const QString& text)
{
    writeReportLine(text);
}

void CScripting::compare(const QVariant& actual, const QVariant& expected)
{
    // Unequal values end the test through fail, with both values in the reason.
    if (actual != expected)
        fail(QString("fail reason: compare actual (%1) != expected (%2)").arg(actual.toString(), expected.toString()));
}

void CScripting::wait(int milliseconds)
{
    QTest::qWait(milliseconds);
}

void CScripting::addShownMessageBox(const QString& text)
{
    m_shownMessageBoxes.append(text);
}

bool CScripting::isMessageBoxShown(const QString& text, int index)
{
    // An index of -1 searches every recorded box; any other index checks only the box recorded at
    // that position (0 is the first), and an index out of range gives false.
    if (index == -1)
        return m_shownMessageBoxes.contains(text);
    if (index < 0 || index >= m_shownMessageBoxes.size())
        return false;
    return m_shownMessageBoxes.at(index) == text;
}

QString CScripting::platformName() const
{
    return QStringLiteral("linux");
}

} // namespace ORVO_lmrv2
