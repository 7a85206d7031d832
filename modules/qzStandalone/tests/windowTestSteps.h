#pragma once

// Steps the main window tests take on the one window of their program.

#include "scriptedAnswers.h"

#include "mainWindow.h"
#include "processEngine/processEngine.h"
#include "uiControls/slider.h"

#include <QLineEdit>
#include <QToolBar>
#include <QtTest>

// No render runs or waits, and the controls came back.
inline void waitForIdleWindow(CMainWindow* window, CProcessEngine* engine)
{
    QTRY_VERIFY_WITH_TIMEOUT(!engine->isProcessingActive() && !engine->hasTasksForProcessing(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QToolBar*>("toolBar")->isEnabled(), 10000);
}

// Opens through File > Open as the user does, a changed picture discarded.
inline bool openThroughTheMenu(CMainWindow* window, CProcessEngine* engine, const QString& path)
{
    if (window->isPictureChanged())
        queueSaveAnswers(AnswerDiscard);
    ORVO_lmrv2::CNativeDialogs::getInstance()->setOpenFileName(path);
    const bool opened = window->saveOldAndOpenNewFile();
    waitForIdleWindow(window, engine);
    return opened && !QTest::currentTestFailed();
}

// The offscreen platform activates a window only when it shows.
inline void activateTheWindow(CMainWindow* window)
{
    window->hide();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QApplication::setActiveWindow(window);
    QTRY_VERIFY(window->isActiveWindow());
}

// Types a value into a slider's edit of the settings column and confirms it.
inline void typeIntoSlider(CMainWindow* window, CProcessEngine* engine, const char* slider, const QString& text)
{
    auto* found = window->findChild<CSlider*>(slider);
    QVERIFY2(found, slider);
    QLineEdit* edit = found->findChild<QLineEdit*>();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
    waitForIdleWindow(window, engine);
}
