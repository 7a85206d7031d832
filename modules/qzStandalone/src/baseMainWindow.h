#pragma once

#include "baseStandaloneApplication/mainWindowInterface.h"
#include "standalone/orvoImageProxy.h"
#include "undo/serializableUiImpl.h"

#include <QMap>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QVariant>

class CBaseApplication;
class QMimeData;

// The document logic that every main window of the shell shares: opening,
// saving, handing the picture back to Photoshop, the prompts on closing,
// dropping files and the debounced enabling of the controls. Views,
// corrections and menus are the concrete window's business.
//
// No prompt loses the user's edits: a save that fails keeps the picture
// changed and the window open, in every launch mode.
class CBaseMainWindow : public IMainWindowInterface, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(IMainWindowInterface ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    CBaseMainWindow(CBaseApplication* application, QWidget* parent = nullptr);
    ~CBaseMainWindow() override;

    // Opens one file; `saveTargetPath`, when not empty, is where Save writes.
    bool openFile(const QString& path, const QString& saveTargetPath);
    // Opens the host's picture with the settings recorded for the host's filter.
    bool openImage(OrvoImagePtr picture, const QMap<QString, QVariant>& recordedSettings);
    bool openFilesInBatchMode(const QStringList& files);
    QMap<QString, QVariant> getWindowState();
    // Called with enable false when processing starts and true when it ends:
    // a disable acts at once, controls come back 500 ms after the last
    // enable and only when every disable has been matched.
    void setControlsEnabled(bool allControls, bool enable);
    void enableCloseButton(bool enable);

    virtual void setupControlsState(bool pictureOpened) = 0;
    virtual void doSetControlsEnabled(bool allControls, bool enabled) = 0;
    virtual void doResetBeforeOpen() = 0;
    virtual bool doOpenFilesInBatchMode(const QStringList& files) = 0;
    virtual bool doOpenFile(const QString& path) = 0;
    // The concrete window's own check of a file the user picked to open.
    virtual bool isSupportedImageFile(const QString& path) = 0;
    // The message that tells why the file that isSupportedImageFile refused cannot be opened.
    virtual QString openRefusal(const QString& path);
    virtual bool doOpenImage(OrvoImagePtr picture, const QMap<QString, QVariant>& recordedSettings) = 0;
    virtual void showRecentFilesPage() = 0;
    virtual bool doSaveImageToPS() = 0;
    virtual bool doSaveFile(const QString& path, int saveFormat) = 0;
    virtual void setPictureChanged(bool changed) = 0;
    virtual bool isPictureChanged() = 0;
    virtual void changeCaption(const QString& text) = 0;
    virtual QMap<QString, QVariant> doGetWindowState() = 0;
    virtual void doSetWindowState(const QMap<QString, QVariant>& state) = 0;
    virtual void saveSettings() = 0;

public slots:
    bool saveOldAndOpenNewFile(const QString& path);
    bool saveOldAndOpenNewFile();
    bool saveOpenedFile();
    void saveOpenedFileAsSlot();
    bool saveOpenedFileAs(int saveFormat);
    bool saveOpenedFileAs();
    void closeApp();
    // Save: go on and close, something was done; Discard: go on and close,
    // nothing to save or the user discarded; Cancel: stay open.
    QMessageBox::StandardButton saveImageBeforeClosing();
    void closeOpenedFile();

protected:
    // How long the plug-in library's socket is waited for, to connect and to disconnect.
    static constexpr int kPhotoshopProbeTimeoutMs = 30000;

    CBaseApplication* application() const { return m_application; }
    QString openedFilePath() const { return m_openedFilePath; }

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void onControlsEnabledTimer();

private:
    QMessageBox::StandardButton askToSaveChanges();
    // Before the picture is left for another or closed: true when it is
    // unchanged, the user discards the changes, or saves them under a new name.
    bool mayLeaveOpenedPicture();
    // Where Save writes: the save target when set, else the opened file.
    QString saveTarget() const;
    QMessageBox::StandardButton saveToPhotoshopBeforeClosing();
    bool isDroppableFile(const QMimeData* data) const;
    // The engine's opinion: a picture is loaded and its corrections changed.
    bool engineHoldsChangedPicture() const;

    CBaseApplication* m_application;
    QString m_openedFilePath;
    QString m_saveTargetPath;
    QString m_lastUsedPictureDir;
    int m_controlCounter = 0;
    bool m_pendingAllControls = false;
    QTimer m_controlTimer;
};
