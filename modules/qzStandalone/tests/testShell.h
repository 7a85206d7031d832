/*
 * Provides an application and a main window for the shell tests, in which every product-specific
 * operation the base classes call appends a line to one shared QStringList. The tests then compare
 * that ordered list with what they expect. Public flags on each class decide what the next
 * operation reports. TestApplication owns the list and passes it by reference to each window it
 * creates, so it must outlive them. enterMode() sets the launch mode by running initialize() on a
 * command line that builds no window, then clears the list so a test sees only its own calls.
 */
#pragma once

// An application and a main window whose product-specific operations only
// record what the shell asks of them.

#include "baseApplication.h"
#include "baseMainWindow.h"
#include "testArguments.h"

#include <QStringList>

class TestMainWindow : public CBaseMainWindow
{
    Q_OBJECT

public:
    // The window keeps a reference to calls, not a copy, so its entries land in the same list as
    // the application's.
    TestMainWindow(CBaseApplication* application, QStringList& calls)
        : CBaseMainWindow(application), m_calls(calls)
    {
        setAcceptDrops(true); // as the product's window does
    }

    // Qt delivers a drop only after an accepted drag; tests also drop directly.
    using CBaseMainWindow::dropEvent;

    // What the next operations report.
    bool openSucceeds = true;
    bool batchSucceeds = true;
    bool fileCheckAccepts = true;
    bool saveSucceeds = true;
    bool handBackSucceeds = true;
    // Backs setPictureChanged() and isPictureChanged(). Tests set it to make the picture changed,
    // and read it back to see whether a save cleared it.
    bool pictureChanged = false;
    // Overwritten on each doOpenImage(), so it holds only the settings of the last open.
    QMap<QString, QVariant> openedSettings;

    // These return fixed neutral answers and record nothing.
    int getDockAvailableHeight() override { return 0; }
    void setCloseEnabled(bool) override {}
    bool isCorrectionToolActive() override { return false; }
    QList<QWidget*> getGraphicsViews() override { return {}; }
    bool isHandToolActive() override { return false; }

    void setupControlsState(bool pictureOpened) override { note("setupControlsState", pictureOpened); }
    void doSetControlsEnabled(bool allControls, bool enabled) override
    {
        // The booleans are formatted as 0 or 1, giving entries such as "doSetControlsEnabled 1 0".
        m_calls.append(QStringLiteral("doSetControlsEnabled %1 %2").arg(allControls).arg(enabled));
    }
    void doResetBeforeOpen() override { m_calls.append(QStringLiteral("doResetBeforeOpen")); }
    bool doOpenFilesInBatchMode(const QStringList& files) override
    {
        // The files are joined with single spaces, so a name containing a space cannot be told
        // apart in the record.
        m_calls.append(QStringLiteral("doOpenFilesInBatchMode ") + files.join(' '));
        return batchSucceeds;
    }
    bool doOpenFile(const QString& path) override
    {
        m_calls.append(QStringLiteral("doOpenFile ") + path);
        return openSucceeds;
    }
    // Unlike the other operations, this check records nothing; only fileCheckAccepts decides its
    // answer.
    bool isSupportedImageFile(const QString&) override { return fileCheckAccepts; }
    bool doOpenImage(OrvoImagePtr picture, const QMap<QString, QVariant>& recordedSettings) override
    {
        // A null picture is recorded as "doOpenImage 0x0".
        m_calls.append(QStringLiteral("doOpenImage %1x%2").arg(picture ? picture->width() : 0)
                           .arg(picture ? picture->height() : 0));
        openedSettings = recordedSettings;
        return openSucceeds;
    }
    void showRecentFilesPage() override { m_calls.append(QStringLiteral("showRecentFilesPage")); }
    // The hand-back is governed by handBackSucceeds, not saveSucceeds, so a test can fail one
    // without the other.
    bool doSaveImageToPS() override
    {
        m_calls.append(QStringLiteral("doSaveImageToPS"));
        return handBackSucceeds;
    }
    bool doSaveFile(const QString& path, int saveFormat) override
    {
        // The format goes into the record too; the tests expect -1 when a picture is saved over a
        // file without a format being chosen.
        m_calls.append(QStringLiteral("doSaveFile %1 %2").arg(path).arg(saveFormat));
        return saveSucceeds;
    }
    void setPictureChanged(bool changed) override { pictureChanged = changed; }
    bool isPictureChanged() override { return pictureChanged; }
    // The caption becomes the real window title, so tests can check it through windowTitle().
    void changeCaption(const QString& text) override { setWindowTitle(text); }
    QMap<QString, QVariant> doGetWindowState() override { return {}; }
    void doSetWindowState(const QMap<QString, QVariant>&) override {}
    void saveSettings() override { m_calls.append(QStringLiteral("saveSettings")); }

    QByteArray serializeUI() override { return QByteArray(); }
    void deserializeUI(const QByteArray&) override {}
    QObject* getQObject() override { return this; }

private:
    void note(const char* call, bool flag) { m_calls.append(QStringLiteral("%1 %2").arg(call).arg(flag)); }

    QStringList& m_calls;
};

class TestApplication : public CBaseApplication
{
    Q_OBJECT

public:
    // Qt's application object gets the process-long arguments from testArguments.h, never the ones
    // passed to main().
    explicit TestApplication(const QStringList& commandLine = {})
        : CBaseApplication(g_testArgc, g_testArgv), commandLine(commandLine)
    {
    }

    QStringList commandLine;
    QStringList calls;
    // The engine the application hands out; none unless a test sets one.
    IProcessEngine* engine = nullptr;
    bool windowOpenSucceeds = true;
    TestMainWindow* window = nullptr;

    // The program name is put first, so commandLine holds only the arguments after it.
    QStringList getArguments() const override { return QStringList{"lmrv2"} + commandLine; }
    IProcessEngine* getProcessEngine() override { return engine; }
    QByteArray saveApplicationState() override { return QByteArray(); }
    void restoreApplicationState(const QByteArray&) override {}

    // The batch entry points record their arguments and report failure.
    AppInitCode startBatchWithPresetSelection(const QString& session) override
    {
        calls.append(QStringLiteral("startBatchWithPresetSelection ") + session);
        return AppInitFailed;
    }
    AppInitCode startBatch(const QStringList& files, const QString& session) override
    {
        calls.append(QStringLiteral("startBatch ") + files.join(' ') + QStringLiteral(" / ") + session);
        return AppInitFailed;
    }
    AppInitCode initLRwithMultipleSelection(const QStringList& files) override
    {
        calls.append(QStringLiteral("initLRwithMultipleSelection ") + files.join(' '));
        return AppInitFailed;
    }
    void setOpenedPluginImage(OrvoImagePtr) override { calls.append(QStringLiteral("setOpenedPluginImage")); }
    // The latest window is remembered in window so a test can reach the one initialize() built.
    // openSucceeds is copied from windowOpenSucceeds before the window is returned, so a test must
    // set windowOpenSucceeds before initialize().
    CBaseMainWindow* createMainWindow() override
    {
        calls.append(QStringLiteral("createMainWindow"));
        window = new TestMainWindow(this, calls);
        window->openSucceeds = windowOpenSucceeds;
        return window;
    }

    // Enters the launch mode through a command line that builds no window,
    // and forgets the calls that made.
    void enterMode(ApplicationMode mode)
    {
        // Assigned before initialize(), because getArguments() reads it during initialize().
        commandLine = windowlessCommandLine(mode);
        initialize(nullptr);
        calls.clear();
    }

private:
    // Lightroom, for example, maps to the plugin name plus "--batch-mode=true". Any other mode,
    // Standalone included, gets a single path with a .png name.
    static QStringList windowlessCommandLine(ApplicationMode mode)
    {
        switch (mode) {
        case Lightroom: return {"--plugin-name=lightroom", "--batch-mode=true"};
        case Aperture: return {"--plugin-name=aperture", "--batch-mode=true"};
        case Photoshop: return {"--plugin-name=photoshop"};
        default: return {"not-a-picture.png"};
        }
    }
};
