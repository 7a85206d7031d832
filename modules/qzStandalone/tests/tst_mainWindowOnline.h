#pragma once

#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

class CMainWindow;
class CProcessEngine;

// Runs first in the main window test program: the program was started with
// the update service unreachable, and the automatic check after the first
// show must end without a word to the user.
class TestUpdateCheckAtStart : public QObject
{
    Q_OBJECT

public:
    // `firstBoxOfTheRun`: the harness's message box position when the program started.
    explicit TestUpdateCheckAtStart(int firstBoxOfTheRun) : m_firstBoxOfTheRun(firstBoxOfTheRun) {}

    // Makes the update service of the coming start unreachable.
    static bool makeUpdateServiceUnreachable();

private slots:
    void theAutomaticCheckFailsQuietlyOffline();

private:
    int m_firstBoxOfTheRun;
};

// Receives what the program hands to the desktop's handler of https addresses.
class OpenedSecureLinks : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl& url);

public:
    QList<QUrl> urls;
};

// The main window's side of the update check and the performance logger,
// against an update service on 127.0.0.1.
class TestMainWindowOnline : public QObject
{
    Q_OBJECT

public:
    TestMainWindowOnline(CMainWindow* window, CProcessEngine* engine) : m_window(window), m_engine(engine) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void helpsCheckShowsTheServicesAnswer_data();
    void helpsCheckShowsTheServicesAnswer();
    void closingPreferencesWhileCheckNowWaitsShowsNothing();
    void scriptsTimeActionsOnTheOpenedPicture();

private:
    CMainWindow* m_window;
    CProcessEngine* m_engine;
    OpenedSecureLinks m_links;
    QTemporaryDir m_folder;
};
