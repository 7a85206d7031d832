#pragma once

#include "utilsDll/orvoNamespace.h"
#include "utilsDll/utilsDllExport.h"

#include <QFile>
#include <QObject>
#include <QScriptEngine>
#include <QScriptValue>
#include <QSharedPointer>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

class QImage;
class QWidget;

namespace ORVO_NAMESPACE {

// Runs a GUI test written as a script. The program hands over the script file,
// exposes its main objects by name, and starts the script once its main window
// shows. The script drives the interface through the slots below, answers
// message boxes and file dialogs in advance and writes its own report lines.
// A passing run writes "PASS" and emits testFinished(); a failing run writes
// its reason and "FAIL" and ends the process at once with exit code 1, its
// reason also on the error output ("Test failed: <reason>").
class UTILSDLL_EXPORT CScripting : public QObject
{
    Q_OBJECT

public:
    enum class jsSignal { initializeTest = 0, startTest = 1, cleanupTest = 2, exceptionInTest = 3 };
    Q_ENUM(jsSignal)

    static QSharedPointer<CScripting> getInstance();
    ~CScripting() override;

    // Reads the script and opens its report "<script folder>/<test name>Report.txt".
    void setPathToScript(const QString& scriptPath);
    // Runs the script once, 100 ms from now, when one was read.
    void startScript();
    // How long a passing run stays up after "PASS" before testFinished, so
    // that whoever watches the run sees where it ended (3 s); test programs
    // that run scripts by the dozen shorten it.
    void setPassLinger(int milliseconds);
    // The linger a new harness starts with: the milliseconds in the
    // environment variable LMRV_SCRIPT_PASS_LINGER_MS, which the test suite
    // sets short for every program it starts, or else 3 s.
    static int passLingerFromEnvironment();
    bool isScriptingMode() const;
    // Makes the object a script global under the name. The first live object
    // registered under a name keeps it.
    void makeObjectScriptable(const QString& name, QObject* object);
    QScriptEngine* getEngine();

signals:
    void initializeTest();
    void cleanupTest();
    void startTest();
    void exceptionInTest();
    void testFinished();
    void resendSignal(QObject* object);
    void createUndoCommandForSlider(QString sliderName);

public slots:
    QString testName() const;
    void run();
    bool isEqualImages(const QString& pathA, const QString& pathB, double threshold = 0.5);
    bool isEqualImagesBySize(const QString& pathA, const QString& pathB, int tolerance = 2);
    void test();
    void shortcut(QWidget* widget, QChar key, int modifiers);
    // A press, or a release, of the key (a Qt::Key code, arrows and the like
    // included) with the modifiers, typed into the widget's window: the window
    // becomes the active one, as the user's click on it makes it, and the key
    // goes to its widget with the keyboard focus. Between the two the key is held.
    void pressKey(QWidget* widget, int key, int modifiers = 0);
    void releaseKey(QWidget* widget, int key, int modifiers = 0);
    // The window system's request to close the widget's window, as the title
    // bar's close button or the desktop's close key makes it.
    void requestWindowClose(QWidget* widget);
    void sendSignal(QObject* object);
    void log(const QString& text);
    void compare(const QVariant& actual, const QVariant& expected);
    void wait(int milliseconds);
    // Ends the test as failed and the process with exit code 1; never returns.
    void fail(const QString& reason = QString());

    void setLineEditText(QWidget* widget, const QString& name, const QString& text);
    QString getLineEditText(QWidget* widget, const QString& name);
    void clickButton(QWidget* widget, const QString& name);
    // A drag with the left button held, in the named child's coordinates
    // (a scroll area's viewport for a scroll area): press, two moves, release.
    void dragMouse(QWidget* widget, const QString& name, int fromX, int fromY, int toX, int toY);
    // The left button pressed, and held until released, at a point of the
    // named child; a double click there; a turn of the wheel there by the
    // angle in eighths of a degree (120 a notch, positive away from the user).
    void pressMouse(QWidget* widget, const QString& name, int x, int y);
    void releaseMouse(QWidget* widget, const QString& name, int x, int y);
    void doubleClickMouse(QWidget* widget, const QString& name, int x, int y);
    void turnWheel(QWidget* widget, const QString& name, int x, int y, int angleDelta);
    void triggerAction(QWidget* widget, const QString& name);
    void setItemChecked(QWidget* widget, const QString& name, bool checked);
    bool isItemChecked(QWidget* widget, const QString& name);
    bool isItemEnabled(QWidget* widget, const QString& name);
    bool isItemVisible(QWidget* widget, const QString& name);
    void setSlider(QWidget* widget, const QString& name, int value);
    int getSliderValue(QWidget* widget, const QString& name);
    QObject* getSubObject(QWidget* widget, const QString& name);

    int dirContentCount(const QString& folderPath, bool filesOnly = true);
    void clearDir(const QString& folderPath);
    bool removeFile(const QString& path);
    bool isFileExist(const QString& path);
    bool copyFile(const QString& source, const QString& target);
    bool isEqualFiles(const QString& pathA, const QString& pathB);

    void addShownMessageBox(const QString& text);
    bool isMessageBoxShown(const QString& text, int index = -1);
    QString platformName() const;

    QVariant getSettingValue(const QString& key);
    bool hasSettingKey(const QString& key);
    void setSettingValue(const QString& key, const QVariant& value);
    void removeSettingKey(const QString& key);

private slots:
    void handleJScriptException(const QScriptValue& exception);

private:
    CScripting();

    void invokeSignalForScript(jsSignal phase);
    void writeReportLine(const QString& line);
    void closeReport();
    // Existence and loading checks shared by the two picture comparisons.
    bool loadPicturePair(const QString& pathA, const QString& pathB, QImage& a, QImage& b);

    static QSharedPointer<CScripting> sp_instance;

    QFile m_reportFile;
    QTextStream m_report;
    QScriptEngine m_engine;
    QString m_testName;
    QString m_scriptText;
    QStringList m_shownMessageBoxes;
    qint64 m_startTime = 0;
    bool m_cleanupStarted = false;
    int m_passLingerMs;
};

} // namespace ORVO_NAMESPACE
