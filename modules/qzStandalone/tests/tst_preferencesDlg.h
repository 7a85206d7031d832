/*
 * Declares the preferences dialog test, which drives the dialog of a main window it is given, and
 * the object that records opened web addresses in place of a browser.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

class CMainWindow;

// Takes the place of the browser for the addresses the dialog opens.
class OpenedLinks : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl& url);

public:
    // Appended to by open in call order and cleared by the test's init.
    QList<QUrl> urls;
};

class TestPreferencesDlg : public QObject
{
    Q_OBJECT

public:
    explicit TestPreferencesDlg(CMainWindow* window);
    ~TestPreferencesDlg() override;

private slots:
    void init();
    void storedValuesAreShownWithinTheirRanges_data();
    void storedValuesAreShownWithinTheirRanges();
    void cancelStoresAndAppliesNothing();
    void saveStoresAndAppliesEverything();
    void theLanguageNoticeComesOnlyForAnotherLanguage();
    void aQuickSecondPressResetsTheSlider_data();
    void aQuickSecondPressResetsTheSlider();
    void theStatisticsWordsActAsTheCheckBoxText();
    void theImprovementLinkLeadsToTheMakersPage();

private:
    CMainWindow* m_window;
    OpenedLinks m_links;
};
