#include "utilsDll/scripting.h"

#include "utilsDll/drawingUtils.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMetaEnum>
#include <QTest>
#include <QTextCodec>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

const int kScriptStartDelayMs = 100;
const int kPassLingerMs = 3000;
const qint64 kFileCompareBlockSize = 512;

template <class Child>
Child* findNamedChild(QWidget* widget, const QString& name)
{
    if (!widget || name.isEmpty())
        return nullptr;
    return widget->findChild<Child*>(name);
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

CScripting::CScripting()
{
    m_report.setCodec(QTextCodec::codecForName("UTF-8"));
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

    closeReport();
    const QFileInfo scriptInfo(scriptPath);
    m_testName = scriptInfo.completeBaseName();
    const QString reportPath = scriptInfo.absolutePath() + QDir::separator() + m_testName + "Report.txt";

    QFile::remove(reportPath);
    m_reportFile.setFileName(reportPath);
    if (!m_reportFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        LOG_ERROR("Cannot create the test report " << reportPath);
        return;
    }
    m_report.setDevice(&m_reportFile);
    writeReportLine(QString("Build number: ") + kProductVersion);
    writeReportLine(QString("Product name: ") + kProductName);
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

bool CScripting::isScriptingMode() const
{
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
    const char* phaseName = QMetaEnum::fromType<jsSignal>().valueToKey(int(phase));
    const int signalIndex = metaObject()->indexOfSignal(QByteArray(phaseName) + "()");
    if (signalIndex < 0 || !isSignalConnected(metaObject()->method(signalIndex)))
        return;

    if (phase == jsSignal::cleanupTest)
        m_cleanupStarted = true;
    writeReportLine(QString("[%1] start of execute").arg(phaseName));
    QMetaObject::invokeMethod(this, phaseName, Qt::DirectConnection);
    writeReportLine(QString("[%1] finish of execute").arg(phaseName));

    if (phase == jsSignal::cleanupTest) {
        const qint64 elapsedMs = m_startTime ? QDateTime::currentMSecsSinceEpoch() - m_startTime : 0;
        writeReportLine(QString("Test time: %1").arg(double(float(elapsedMs) / 1000.0f)));
    }
}

void CScripting::run()
{
    TRACE_SCOPE;
    makeObjectScriptable("scripting", this);
    m_engine.evaluate(m_scriptText, QString(), 1);

    invokeSignalForScript(jsSignal::initializeTest);
    invokeSignalForScript(jsSignal::startTest);
    if (m_engine.hasUncaughtException())
        handleJScriptException(QScriptValue());
    invokeSignalForScript(jsSignal::cleanupTest);
    writeReportLine("PASS");

    QTest::qWait(kPassLingerMs);
    emit testFinished();
}

void CScripting::handleJScriptException(const QScriptValue& exception)
{
    QString message;
    if (m_engine.hasUncaughtException()) {
        const bool hasValue = exception.isValid() && !exception.isNull();
        const QString text = hasValue ? exception.toString() : m_engine.uncaughtException().toString();
        message = QStringList{"uncaught exception at line",
                              QString::number(m_engine.uncaughtExceptionLineNumber()), "(", text, ")"}
                      .join(' ');
    }
    // A handler of the exception phase that throws again must not come back here.
    disconnect(&m_engine, nullptr, this, nullptr);
    invokeSignalForScript(jsSignal::exceptionInTest);
    fail(message);
}

void CScripting::fail(const QString& reason)
{
    LOG_ERROR("Test failed: " << reason);
    // A cleanup handler that fails in its turn does not run the cleanup again.
    if (!m_cleanupStarted)
        invokeSignalForScript(jsSignal::cleanupTest);
    if (!reason.isEmpty())
        writeReportLine(reason);
    writeReportLine("FAIL");
    std::_Exit(1);
}

QString CScripting::testName() const
{
    return m_testName;
}

void CScripting::test() {}

void CScripting::shortcut(QWidget* widget, QChar key, int modifiers)
{
    if (widget)
        QTest::keyClick(widget, key.toLatin1(), Qt::KeyboardModifiers(modifiers));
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
    if (actual != expected)
        fail(QString("fail reason: compare actual (%1) != expected (%2)").arg(actual.toString(), expected.toString()));
}

void CScripting::wait(int milliseconds)
{
    QTest::qWait(milliseconds);
}

bool CScripting::loadPicturePair(const QString& pathA, const QString& pathB, QImage& a, QImage& b)
{
    for (const QString& path : {pathA, pathB}) {
        if (!QFile::exists(path)) {
            log(QString("Image [%1] doesn't exist!").arg(path));
            return false;
        }
    }
    a.load(pathA);
    if (a.isNull()) {
        log(QString("Loading image [%1] failed!").arg(pathA));
        return false;
    }
    b.load(pathB);
    if (b.isNull()) {
        log(QString("Loading image [%1] failed!").arg(pathB));
        return false;
    }
    return true;
}

bool CScripting::isEqualImages(const QString& pathA, const QString& pathB, double threshold)
{
    QImage a;
    QImage b;
    if (!loadPicturePair(pathA, pathB, a, b))
        return false;
    double difference = 0;
    switch (compareImages(a, b, &difference, threshold)) {
    case imgCmpNullImage:
        log("Source image(-s) doesn't exist!");
        return false;
    case imgCmpSizeDiffers:
        log("Error, pictures must have identical dimensions!");
        return false;
    case imgCmpBelowThreshold:
        log(QString("The difference of the two pictures is %1 !").arg(difference));
        return true;
    case imgCmpNotBelowThreshold:
        log(QString("The difference of the two pictures is %1 !").arg(difference));
        return false;
    }
    return false;
}

bool CScripting::isEqualImagesBySize(const QString& pathA, const QString& pathB, int tolerance)
{
    QImage a;
    QImage b;
    if (!loadPicturePair(pathA, pathB, a, b))
        return false;
    const int widthDifference = qAbs(a.width() - b.width());
    const int heightDifference = qAbs(a.height() - b.height());
    if (widthDifference <= tolerance && heightDifference <= tolerance)
        return true;
    log(QString("The difference of the two pictures is %1 in width and %2 in height!")
            .arg(widthDifference)
            .arg(heightDifference));
    return false;
}

void CScripting::setLineEditText(QWidget* widget, const QString& name, const QString& text)
{
    if (QLineEdit* edit = findNamedChild<QLineEdit>(widget, name))
        edit->setText(text);
}

QString CScripting::getLineEditText(QWidget* widget, const QString& name)
{
    QLineEdit* edit = findNamedChild<QLineEdit>(widget, name);
    return edit ? edit->text() : QString();
}

void CScripting::clickButton(QWidget* widget, const QString& name)
{
    if (QAbstractButton* button = findNamedChild<QAbstractButton>(widget, name)) {
        button->click();
        widget->repaint();
    }
}

void CScripting::triggerAction(QWidget* widget, const QString& name)
{
    if (QAction* action = findNamedChild<QAction>(widget, name))
        action->trigger();
}

void CScripting::setItemChecked(QWidget* widget, const QString& name, bool checked)
{
    if (QAbstractButton* button = findNamedChild<QAbstractButton>(widget, name))
        button->setChecked(checked);
    else if (QAction* action = findNamedChild<QAction>(widget, name))
        action->setChecked(checked);
}

bool CScripting::isItemChecked(QWidget* widget, const QString& name)
{
    if (QAbstractButton* button = findNamedChild<QAbstractButton>(widget, name))
        return button->isChecked();
    if (QAction* action = findNamedChild<QAction>(widget, name))
        return action->isChecked();
    return false;
}

bool CScripting::isItemEnabled(QWidget* widget, const QString& name)
{
    if (QWidget* child = findNamedChild<QWidget>(widget, name))
        return child->isEnabled();
    if (QAction* action = findNamedChild<QAction>(widget, name))
        return action->isEnabled();
    return false;
}

bool CScripting::isItemVisible(QWidget* widget, const QString& name)
{
    if (QWidget* child = findNamedChild<QWidget>(widget, name))
        return child->isVisible();
    if (QAction* action = findNamedChild<QAction>(widget, name))
        return action->isVisible();
    return false;
}

void CScripting::setSlider(QWidget* widget, const QString& name, int value)
{
    if (QAbstractSlider* slider = findNamedChild<QAbstractSlider>(widget, name)) {
        slider->setValue(value);
        emit createUndoCommandForSlider(name);
    }
}

int CScripting::getSliderValue(QWidget* widget, const QString& name)
{
    QAbstractSlider* slider = findNamedChild<QAbstractSlider>(widget, name);
    return slider ? slider->value() : 0;
}

QObject* CScripting::getSubObject(QWidget* widget, const QString& name)
{
    return widget ? widget->findChild<QObject*>(name) : nullptr;
}

int CScripting::dirContentCount(const QString& folderPath, bool filesOnly)
{
    const QFileInfo folder(folderPath);
    if (!folder.isDir() || !folder.isReadable())
        return 0;
    const QDir::Filters kinds = filesOnly ? QDir::Files : QDir::AllEntries | QDir::Drives;
    return QDir(folderPath).entryList(kinds | QDir::Readable | QDir::NoDotAndDotDot).size();
}

void CScripting::clearDir(const QString& folderPath)
{
    const QFileInfo folderInfo(folderPath);
    if (!folderInfo.isDir() || !folderInfo.isReadable() || !folderInfo.isWritable())
        return;
    QDir folder(folderPath);
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed as a link, never followed.
        if (entry.isDir() && !entry.isSymLink())
            folder.rmdir(entry.fileName());
        else
            folder.remove(entry.fileName());
    }
}

bool CScripting::removeFile(const QString& path)
{
    return QFile::remove(path);
}

bool CScripting::isFileExist(const QString& path)
{
    return QFile::exists(path);
}

bool CScripting::copyFile(const QString& source, const QString& target)
{
    return QFile::copy(source, target);
}

bool CScripting::isEqualFiles(const QString& pathA, const QString& pathB)
{
    if (pathA.isEmpty() || pathB.isEmpty())
        return false;
    QFile a(pathA);
    QFile b(pathB);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    if (a.size() != b.size())
        return false;
    while (!a.atEnd() || !b.atEnd()) {
        const QByteArray blockA = a.read(kFileCompareBlockSize);
        const QByteArray blockB = b.read(kFileCompareBlockSize);
        if (blockA != blockB || blockA.isEmpty())
            return false;
    }
    return true;
}

void CScripting::addShownMessageBox(const QString& text)
{
    m_shownMessageBoxes.append(text);
}

bool CScripting::isMessageBoxShown(const QString& text, int index)
{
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

QVariant CScripting::getSettingValue(const QString& key)
{
    return CSettings().value(key);
}

bool CScripting::hasSettingKey(const QString& key)
{
    return CSettings().contains(key);
}

void CScripting::setSettingValue(const QString& key, const QVariant& value)
{
    CSettings().setValue(key, value);
}

void CScripting::removeSettingKey(const QString& key)
{
    CSettings().remove(key);
}

} // namespace ORVO_lmrv2
