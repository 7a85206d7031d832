#pragma once

#include "baseMainWindow.h"

#include "interfaces/processEngineTypes.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QSharedPointer>
#include <QSize>
#include <QScriptValue>
#include <QTime>

#include <boost/shared_ptr.hpp>

class CBaseGraphicsScene;
class CBeforeAfterView;
class CCheckForUpdateManager;
class CCorrectionModuleHost;
class CAnamorphosisCorrection;
class CCropCorrection;
class CDistortionCorrection;
class CHorizonCorrection;
class CKeystoningCorrection;
class CProcessEngine;
class IViewInterface;
class QAction;
class QMouseEvent;
class IProcessEngine;
class CRecentFiles;
class QDateTime;
class QDockWidget;
class QKeyEvent;
class QShortcut;
class QToolButton;

namespace Ui {
class MainWindow;
}
namespace ORVO_lmrv2 {
class CAboutDlg;
}

// The one main window of every launch mode that has a window: the form with
// its views and docks, the menus and tool bars, the wiring of the process
// engine, the correction modules and the objects test scripts reach by name.
// The window wires and forwards; behaviour lives in the modules, the views
// and the engine. Its sources are split by concern:
//   mainWindow.cpp            construction, test-script objects
//   mainWindowActions.cpp     actions, menus, tool bars, launch-mode visibility
//   mainWindowDocument.cpp    opening, saving, the hand-back, rotation, dialogs
//   mainWindowProcessing.cpp  render feedback, picture sizes, tool panes, keys
//   mainWindowViews.cpp       the scenes and views, the comparison switch, clicks
//   mainWindowCorrections.cpp the module host, the settings column, undo steps
//   mainWindowCrop.cpp        the crop correction joining the window
//   mainWindowScriptPoints.cpp nodes and crop handles for test scripts
//   mainWindowState.cpp       views, stored arrangement, the window's state blob
//   mainWindowDocks.cpp       the docks, the expand strip, the background
//   mainWindowScreen.cpp      full screen and back
//   mainWindowNavigation.cpp  zoom, hand tool, space bar and loupe
//   mainWindowSnapshots.cpp   the snapshot file, take and recall
//   mainWindowOnline.cpp      the update check, the performance logger
class CMainWindow : public CBaseMainWindow
{
    Q_OBJECT
    Q_INTERFACES(IMainWindowInterface ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    CMainWindow(CBaseApplication* application, QWidget* parent = nullptr);
    ~CMainWindow() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window's paint goes to the screen on an update request: the first
    // one that shows the after picture's first preview is logged.
    bool event(QEvent* event) override;

    int getDockAvailableHeight() override;
    void setCloseEnabled(bool enabled) override;
    bool isCorrectionToolActive() override;
    QList<QWidget*> getGraphicsViews() override;
    bool isHandToolActive() override;

    void setupControlsState(bool pictureOpened) override;
    void doSetControlsEnabled(bool allControls, bool enabled) override;
    void doResetBeforeOpen() override;
    bool doOpenFilesInBatchMode(const QStringList& files) override;
    bool doOpenFile(const QString& path) override;
    bool isSupportedImageFile(const QString& path) override;
    QString openRefusal(const QString& path) override;
    bool doOpenImage(OrvoImagePtr picture, const QMap<QString, QVariant>& recordedSettings) override;
    void showRecentFilesPage() override;
    bool doSaveImageToPS() override;
    bool doSaveFile(const QString& path, int saveFormat) override;
    void setPictureChanged(bool changed) override;
    bool isPictureChanged() override { return m_pictureChanged; }
    void changeCaption(const QString& text) override;
    QMap<QString, QVariant> doGetWindowState() override { return {}; }
    void doSetWindowState(const QMap<QString, QVariant>&) override {}
    void saveSettings() override;

    QString id() override;
    QByteArray serializeUI() override;
    void deserializeUI(const QByteArray& state) override;
    QObject* getQObject() override { return this; }

    // The crash-test action, offered only when the application asks for it.
    void addMakeCrashAction();

    static bool isImageTooBig(const QSize& size);

signals:
    void keyPressedSignal(QKeyEvent* event);
    void keyReleasedSignal(QKeyEvent* event);
    void resizeSignal();
    void toolStateIsChanged(bool active);
    void updateCropSizeLabelUnits();
    void firstTimeShowed();
    void imageSaved(const QString& formatName);

public slots:
    void onStartImageProcessing();
    void onImageProcessingError(int code);
    void onFinishImageProcessing();
    void onInitialImageSizeChanged(QSize size);
    void onPreferences();
    void onAfterSceneRectChanged(const QRectF& rect);
    void onAfterViewIsSwithedToOtherScene();
    void onAfterViewIsSwithedToThisScene();
    void onCEParamsChanged();
    void onWholePictureLoaded(bool loaded);
    void onCorrectionOrModuleStateIsChanged();
    void onCropTool();
    void onUndo();
    void onRedo();
    // A test script moved a slider: the move becomes an undo step of its own.
    void scriptSliderUndoHelper(const QString& sliderName);
    void onResetAll();
    void onMousePressInView(QMouseEvent* event, IViewInterface* view);
    void onMouseReleaseInView(QMouseEvent* event, IViewInterface* view);
    void onMakeCrash();
    void on_actionAbout_triggered();
    void onAboutDlgClosed();
    void onViewSingleManually();
    void onViewDoubleManually();
    void onViewSingle();
    void onViewDouble();
    void onRotateLeft();
    void onRotateRight();
    int getAppStartupTime();
    // For test scripts: a perspective node or crop handle by its object name.
    QScriptValue getPointPosition(const QString& name);
    bool movePoint(const QString& name, int x, int y);
    // The point as fractions of the size of the picture file at the path.
    bool movePointNormalized(const QString& name, const QString& picturePath, float nx, float ny);
    // Where the point shows in the named view, in its viewport's coordinates:
    // the place a click of the user lands on it.
    QScriptValue getPointInView(const QString& viewName, const QString& name);
    // The point of the picture that shows at a point of the named view's viewport.
    QScriptValue getScenePointAt(const QString& viewName, int x, int y);
    // A digest of the pixels of the preview the after scene shows; empty
    // without one. Two previews of the same pixels have the same digest.
    QString afterPreviewDigest();
    bool isSaveEnabled();
    void onOnlineUserGuide();
    void onGettingStarted();
    void onVisitWebSite();
    void onToggleGridOverlay();
    void onRecentFileClick(const QString& path);
    void onShowImageSizePropertyIsChanged();
    void showHideDockWidget(bool show);
    void onChangeScreenMode();
    void onExitFullScreenModeShortcut();
    void onFullScreenMode();
    void onNormalScreenMode();
    void onScreenModeChanged();
    void onShowOrHideDockWidget();
    void onPinUnpinDockWidget();
    void onDockTopLevelChanged();
    void onTakeSnapshot();
    void onRestoreSnapshot();
    // Developer tool: the style sheets again, from the source tree.
    void onUpdate_qss();
    // The preferences stored a new background grey.
    void setBackgroundColor();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Construction.
    void initRecentFiles();
    void connectProcessEngine();
    void initScripting();

    // Views and scenes.
    void initGraphicsViews();
    void initializeViews();
    // The key presses and releases the comparison switch of the after view needs.
    void forwardKeyToAfterView(QEvent* event);

    // Corrections: the one place where the correction modules join the window.
    void registerCorrectionModules();
    // The corrections of the picture's geometry (mainWindowGeometryCorrections.cpp).
    void addVolumeCorrection();
    void addPointCorrections();
    void initCorrections();
    void initSettingsColumn();
    void registerCropCorrection();
    CCorrectionModuleHost* moduleHost() const;
    // Takes the items of the widget's layout out and deletes their widgets later.
    static void auxDeleteAllNestedWidgets(QWidget* widget);

    // Actions, menus and tool bars.
    void setupActions();
    void initActionIcons();
    void initViewToolBar();
    void setupAppModeUI();

    // Documents.
    bool doImageRotation(bool right);
    void emitImageSaved(const QString& path);
    // The message that tells why a save wrote nothing.
    static QString saveFailureText(SaveFailures::SaveFailure failure);
    // The picture's size as its file's header states it; invalid when the
    // header cannot be read or the file is of a kind the program refuses,
    // and then `refusal` (may be null) gets the message that says why.
    QSize readSupportedPictureSize(const QString& path, QString* refusal = nullptr);
    void refuseTooBigPicture(const QSize& size);

    // Navigation: zoom, hand tool and loupe.
    void initNavigation();
    void initLoupe();
    void addZoomBoxToToolBar();
    void addZoomSliderToToolBar();
    void resetNavigationBeforeOpen();
    void onFirstRenderForNavigation();
    void setNavigationBlocked(bool blocked);
    // Whether the event was the space bar and is taken: it lends the hand tool.
    bool takeSpaceBar(QKeyEvent* event);
    // A point-based tool opens: the hand tool steps aside until it closes.
    void handOverNavigationTool(const QString& correction);
    void restoreNavigationTool();

    // Snapshots.
    void initDockTitleButtons();
    void updateRecallFromFile();
    void setRecallAvailable(bool available, const QDateTime& taken);
    void setTakeSnapshotAllowed(bool allowed);

    // Window state, docks and screen modes.
    void loadSettings();
    void loadViewBackground();
    void initDockWidgets();
    void setupDockWidgetsWidth();
    void adjustShowOrHideSettingsButtonAndActionsState();
    void initEscapeShortcut();
    void initFullScreenButton();
    void updateFullScreenButtonToolTip();
    void updateFullScreenActionText();
    void adjustFullScreenButtonPos();
    int screenNumber() const;
    QList<QDockWidget*> allDocks() const;
    QList<QDockWidget*> dockedDocks() const;
    QList<QDockWidget*> visibleDocks() const;

    // Online services and diagnostics.
    void initUpdateCheck();
    void scheduleAutomaticUpdateCheck();
    void describePictureToPerformanceLogger(const QString& path, const QSize& size);

    // Processing feedback.
    void updateImageSizeLabels();
    void layOutDoubleViewPage(QWidget* page);

    // Enables a command as far as the picture's state allows it; while the
    // controls are off for a render, the command waits for them to come back.
    void setActionAllowed(QAction* action, bool allowed);

    IProcessEngine* engine() const;
    CProcessEngine* engineObject() const;

    Ui::MainWindow* m_ui;
    bool m_pictureChanged = false;
    QList<QWidget*> m_graphicsViews;
    QString m_shownToolPaneId;
    CBaseGraphicsScene* m_beforeScene = nullptr;
    CBaseGraphicsScene* m_afterScene = nullptr;
    // The view that receives the forwarded keys: single or double after view.
    QPointer<CBeforeAfterView> m_currentAfterView;
    bool m_toolActive = false;
    bool m_mousePressedInView = false;
    QHash<QAction*, bool> m_actionAllowed;
    bool m_actionsOff = false;
    QSize m_initialImageSize;
    QSize m_resultImageSize;
    bool m_afterViewShowsInitialScene = false;
    bool m_firstShow = true;
    bool m_firstImageProcessed = false;
    bool m_firstPreviewFlushed = false;
    bool m_openErrorShown = false;
    CRecentFiles* m_recentFiles = nullptr;
    QTime m_firstShowTime;
    QToolButton* m_fullScreenButton = nullptr;
    QIcon m_minimizeIcon;
    QIcon m_fullScreenIcon;
    QByteArray m_geometryBeforeFullScreen;
    bool m_wasMaximizedBeforeFullScreen = false;
    QShortcut* m_escapeShortcut = nullptr;
    QPointer<ORVO_lmrv2::CAboutDlg> m_aboutDialog;
    boost::shared_ptr<CDistortionCorrection> m_distortionCorrection;
    boost::shared_ptr<CAnamorphosisCorrection> m_anamorphosisCorrection;
    boost::shared_ptr<CHorizonCorrection> m_horizonCorrection;
    boost::shared_ptr<CKeystoningCorrection> m_keystoningCorrection;
    QSharedPointer<CCheckForUpdateManager> m_updateManager;
    // 0 the hand tool, 1 the pointer tool, 2 nothing.
    int m_toolToRestore = 2;
    bool m_spaceHandActive = false;
    QToolButton* m_recallButton = nullptr;
    QString m_recallToolTip;
    QToolButton* m_takeSnapshotButton = nullptr;
    boost::shared_ptr<CCropCorrection> m_cropCorrection;
};
