#pragma once

#include "baseDialogs/baseDialog.h"

#include <QTime>

#include <functional>

class CCheckForUpdateManager;
class CMainWindow;
class QPushButton;

namespace Ui {
class preferencesDlg;
}

// The program's preferences: interface language, background grey, grid
// size, natural intensity, picture size display, the automatic update check
// and the consents to statistics and crash reports. Nothing is stored or
// applied before "Save"; "Cancel" discards every change.
class CPreferencesDlg : public ORVO_lmrv2::CBaseDialog
{
    Q_OBJECT

public:
    // The main window opens the dialog and is told of a new background grey.
    explicit CPreferencesDlg(CMainWindow* window);
    ~CPreferencesDlg() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The clock of the slider double press; the time of day unless a test sets another.
    void setClock(std::function<QTime()> clock) { m_clock = std::move(clock); }

public slots:
    void on_aboutButton_clicked();
    void on_sendStatisticsLabel_linkActivated(const QString& link);
    void accept() override;
    void onColorSliderChanged(int value);
    void onStatisticsLabelClicked();
    void onSliderColorPressed();
    void onSliderColorReleased();
    void onSliderGridPressed();
    void onSliderGridReleased();
    void onSliderNaturalPressed();
    void onSliderNaturalReleased();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadSettings();
    void updateColorSwatch(int grey);
    void setStatisticsBoxPressed(bool pressed);
    // True when this press follows a release of any slider within 100 ms.
    bool isDoublePress() const;
    void noteSliderRelease();

    Ui::preferencesDlg* m_ui;
    CMainWindow* m_window;
    CCheckForUpdateManager* m_updateManager;
    int m_languageIndexAtOpening = -1;
    QPushButton* m_saveButton;
    QPushButton* m_cancelButton;
    bool m_statisticsLabelPressed = false;
    QTime m_lastSliderRelease;
    std::function<QTime()> m_clock = &QTime::currentTime;
};
