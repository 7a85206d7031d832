// The preferences dialog: what it shows of the stored settings, that only
// "Save" stores and applies them, the slider double press, the statistics
// label that acts as its check box's text, and the language notice.

#include "tst_preferencesDlg.h"

#include "dialogDriver.h"
#include "scriptedAnswers.h"

#include "mainWindow.h"
#include "preferencesDlg.h"

#include "languageSupport/languageManager.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"
#include "utilsDll/webRedirect.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

using ORVO_lmrv2::getSettingsValue;
using ORVO_lmrv2::setSettingsValue;

namespace {

// Must match the dialog's notice word for word: the checks at the end of the language test look
// for a message box with exactly this text.
const QString kLanguageNotice =
    QStringLiteral("The selected language will be taken into account after the next application start.");

// Removes the four keys that the dialog reads, so every test starts from the defaults. The
// statistics consent and the language are not reset here, which is why the tests that change them
// put them back themselves.
void forgetPreferences()
{
    ORVO_lmrv2::CSettings settings;
    for (const char* key : {ORVO_lmrv2::kSceneBackgroundColorKey, ORVO_lmrv2::kGridOverlaySizeKey,
                            ORVO_lmrv2::kNaturalIntensityKey, ORVO_lmrv2::kShowImageSizeKey})
        settings.remove(key);
}

} // namespace

// Receives the addresses the dialog opens instead of a browser.
void OpenedLinks::open(const QUrl& url)
{
    urls.append(url);
}

TestPreferencesDlg::TestPreferencesDlg(CMainWindow* window) : m_window(window)
{
    // Routes every http address opened through QDesktopServices to m_links' slot named "open"
    // instead of a browser. The destructor removes the handler because m_links dies with this
    // object.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_links, "open");
}

TestPreferencesDlg::~TestPreferencesDlg()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void TestPreferencesDlg::init()
{
    forgetPreferences();
    // Cleared so that each test that follows a link sees only the addresses it opened itself.
    m_links.urls.clear();
}

void TestPreferencesDlg::storedValuesAreShownWithinTheirRanges_data()
{
    QTest::addColumn<int>("storedGrid");
    QTest::addColumn<int>("storedIntensity");
    QTest::addColumn<int>("shownGrid");
    QTest::addColumn<int>("shownIntensity");
    // The rows imply the ranges: unset keys show 50 and 75, grid 300 and intensity 95 are clamped
    // to 200 and 90, and 2 and 5 are raised to 5 and 10.
    QTest::newRow("defaults") << -1 << -1 << 50 << 75;
    QTest::newRow("above the ranges") << 300 << 95 << 200 << 90;
    QTest::newRow("below the ranges") << 2 << 5 << 5 << 10;
    QTest::newRow("within") << 120 << 40 << 120 << 40;
}

void TestPreferencesDlg::storedValuesAreShownWithinTheirRanges()
{
    QFETCH(int, storedGrid);
    QFETCH(int, storedIntensity);
    QFETCH(int, shownGrid);
    QFETCH(int, shownIntensity);
    // A negative row value leaves the key removed by init, so the dialog falls back to its
    // default.
    if (storedGrid >= 0)
        setSettingsValue(ORVO_lmrv2::kGridOverlaySizeKey, storedGrid);
    if (storedIntensity >= 0)
        setSettingsValue(ORVO_lmrv2::kNaturalIntensityKey, storedIntensity);
    CPreferencesDlg dialog(m_window);
    QCOMPARE(dialog.findChild<QSlider*>("gridOverlaySizeSlider")->value(), shownGrid);
    QCOMPARE(dialog.findChild<QSpinBox*>("gridOverlaySizeSpin")->value(), shownGrid);
    QCOMPARE(dialog.findChild<QSlider*>("naturalIntensitySlider")->value(), shownIntensity);
    QCOMPARE(dialog.findChild<QSpinBox*>("naturalIntensitySpin")->value(), shownIntensity);
    // No row stores a colour or the size check box, so these keep their defaults, 68 and checked,
    // in every row.
    QCOMPARE(dialog.findChild<QSlider*>("colorSlider")->value(), 68);
    QVERIFY(dialog.findChild<QCheckBox*>("checkBoxShowImageSize")->isChecked());
}

void TestPreferencesDlg::cancelStoresAndAppliesNothing()
{
    setSettingsValue(ORVO_lmrv2::kSceneBackgroundColorKey, 90);
    m_window->setBackgroundColor();
    QString swatch;
    DialogDriver driver([&](QDialog& dialog) {
        QCOMPARE(dialog.objectName(), QString("preferencesDlg"));
        dialog.findChild<QSlider*>("colorSlider")->setValue(200);
        // The swatch shows the new grey at once; the views wait for Save.
        swatch = dialog.findChild<QLabel*>("labelColorPicker")->styleSheet();
        QVERIFY(m_window->findChild<QStackedWidget*>("stackedWidget")->styleSheet().contains("rgb(90, 90, 90)"));
        dialog.findChild<QSlider*>("gridOverlaySizeSlider")->setValue(150);
        dialog.findChild<QCheckBox*>("checkBoxShowImageSize")->setChecked(false);
        dialog.findChild<QPushButton*>("pushButtonCancel")->click();
    });
    m_window->onPreferences();
    QVERIFY(swatch.contains("rgb(200, 200, 200)"));
    QCOMPARE(getSettingsValue(ORVO_lmrv2::kSceneBackgroundColorKey).toInt(), 90);
    // init removed these keys, so finding them still invalid shows that Cancel wrote nothing at
    // all, not even a default.
    QVERIFY(!getSettingsValue(ORVO_lmrv2::kGridOverlaySizeKey).isValid());
    QVERIFY(!getSettingsValue(ORVO_lmrv2::kShowImageSizeKey).isValid());
    QVERIFY(m_window->findChild<QStackedWidget*>("stackedWidget")->styleSheet().contains("rgb(90, 90, 90)"));
}

void TestPreferencesDlg::saveStoresAndAppliesEverything()
{
    const bool statistics = ORVO_lmrv2::isStatisticSent();
    DialogDriver driver([&](QDialog& dialog) {
        dialog.findChild<QSlider*>("colorSlider")->setValue(140);
        // The grid is set through its spin box and the intensity through its slider, so storing 80
        // and 30 shows that either control of a pair reaches the setting.
        dialog.findChild<QSpinBox*>("gridOverlaySizeSpin")->setValue(80);
        dialog.findChild<QSlider*>("naturalIntensitySlider")->setValue(30);
        dialog.findChild<QCheckBox*>("checkBoxShowImageSize")->setChecked(false);
        dialog.findChild<QCheckBox*>("sendStatisticsCheckbox")->setChecked(!statistics);
        dialog.findChild<QPushButton*>("pushButtonSave")->click();
    });
    m_window->onPreferences();
    QCOMPARE(getSettingsValue(ORVO_lmrv2::kSceneBackgroundColorKey).toInt(), 140);
    QCOMPARE(getSettingsValue(ORVO_lmrv2::kGridOverlaySizeKey).toInt(), 80);
    QCOMPARE(getSettingsValue(ORVO_lmrv2::kNaturalIntensityKey).toInt(), 30);
    QVERIFY(!getSettingsValue(ORVO_lmrv2::kShowImageSizeKey).toBool());
    QCOMPARE(ORVO_lmrv2::isStatisticSent(), !statistics);
    QVERIFY(m_window->findChild<QStackedWidget*>("stackedWidget")->styleSheet().contains("rgb(140, 140, 140)"));
    // The size rows follow the stored choice once the dialog is gone.
    QVERIFY(m_window->findChild<QWidget*>("widgetSingleSize")->isHidden());
    // Puts the consent back for later tests, since init leaves it alone.
    ORVO_lmrv2::setStatisticSent(statistics);
}

void TestPreferencesDlg::theLanguageNoticeComesOnlyForAnotherLanguage()
{
    ORVO_lmrv2::CLanguageManager* languages = ORVO_lmrv2::CLanguageManager::instance();
    const int current = languages->currentLanguageIndex();
    QVERIFY(languages->model()->rowCount() > 1);
    // rowCount above one guarantees that a second index exists: 1 when the current language is 0,
    // otherwise 0.
    const int other = current == 0 ? 1 : 0;

    // Another language, then back to the one of the opening: no notice.
    const int quietBox = nextBoxIndex();
    // Switching away and back before accepting must give no notice: the choice is compared with
    // the language held at opening, not with whether the list was touched.
    DialogDriver back([&](QDialog& dialog) {
        auto* list = dialog.findChild<QComboBox*>("languageComboBox");
        list->setCurrentIndex(other);
        list->setCurrentIndex(current);
        dialog.accept();
    });
    m_window->onPreferences();
    // nextBoxIndex, taken before the dialog opened, is the index the next message box would
    // receive, so this looks only at boxes from this dialog.
    QVERIFY(!ORVO_lmrv2::CScripting::getInstance()->isMessageBoxShown(kLanguageNotice, quietBox));

    const int box = nextBoxIndex();
    DialogDriver change([&](QDialog& dialog) {
        dialog.findChild<QComboBox*>("languageComboBox")->setCurrentIndex(other);
        dialog.accept();
    });
    m_window->onPreferences();
    QVERIFY(ORVO_lmrv2::CScripting::getInstance()->isMessageBoxShown(kLanguageNotice, box));
    // box + 1 checks that one change of language brings the notice only once.
    QVERIFY(!ORVO_lmrv2::CScripting::getInstance()->isMessageBoxShown(kLanguageNotice, box + 1));
    // Restores the opening language for the tests and runs that follow.
    languages->changeLanguage(current);
}

void TestPreferencesDlg::aQuickSecondPressResetsTheSlider_data()
{
    QTest::addColumn<QString>("released");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<int>("expected");
    // Every slider starts from 40, off all defaults.
    QTest::newRow("grid within 100 ms") << "gridOverlaySizeSlider" << "gridOverlaySizeSlider" << 60 << 50;
    // At exactly 100 ms the slider keeps 40, while 60 ms resets the grid to 50, so the window is
    // strictly shorter than 100 ms.
    QTest::newRow("grid after 100 ms") << "gridOverlaySizeSlider" << "gridOverlaySizeSlider" << 100 << 40;
    QTest::newRow("colour within") << "colorSlider" << "colorSlider" << 10 << 68;
    QTest::newRow("natural within") << "naturalIntensitySlider" << "naturalIntensitySlider" << 99 << 75;
    // One release time for all three: another slider's release counts too.
    QTest::newRow("across sliders") << "colorSlider" << "gridOverlaySizeSlider" << 30 << 50;
}

void TestPreferencesDlg::aQuickSecondPressResetsTheSlider()
{
    QFETCH(QString, released);
    QFETCH(QString, pressed);
    QFETCH(int, afterMs);
    QFETCH(int, expected);
    CPreferencesDlg dialog(m_window);
    QTime now(10, 0);
    // The injected clock replaces real time; moving now by afterMs between release and press makes
    // the interval exact.
    dialog.setClock([&now] { return now; });
    auto* pressedSlider = dialog.findChild<QSlider*>(pressed);
    // 40 differs from every default (50, 68, 75), so a reset is always visible.
    pressedSlider->setValue(40);

    // Emitting the signals directly stands in for a drag without a mouse. Only the time of this
    // release matters to the press that follows.
    emit dialog.findChild<QSlider*>(released)->sliderReleased();
    now = now.addMSecs(afterMs);
    emit pressedSlider->sliderPressed();
    QCOMPARE(pressedSlider->value(), expected);
    // The grid's slider and spin box stay in step, so a reset must reach the spin box too.
    if (pressed == "gridOverlaySizeSlider")
        QCOMPARE(dialog.findChild<QSpinBox*>("gridOverlaySizeSpin")->value(), expected);
}

void TestPreferencesDlg::theStatisticsWordsActAsTheCheckBoxText()
{
    CPreferencesDlg dialog(m_window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* box = dialog.findChild<QCheckBox*>("sendStatisticsCheckbox");
    auto* label = dialog.findChild<QLabel*>("sendStatisticsLabel");
    const bool initially = box->isChecked();

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(label, &enter);
    QVERIFY(box->styleSheet().contains("checkbox_uncheck_hover.png"));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(box->isDown());
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!box->isDown());
    // QTRY_COMPARE polls, since the toggle after the release need not have landed yet.
    QTRY_COMPARE(box->isChecked(), !initially);

    // Following the link opens it and leaves the consent as it was.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(QMetaObject::invokeMethod(label, "linkActivated", Q_ARG(QString, QString("http://example.org/pip"))));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QCOMPARE(box->isChecked(), !initially);
    // The address arrives here through the handler set in the constructor.
    QCOMPARE(m_links.urls, QList<QUrl>{QUrl("http://example.org/pip")});

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    QVERIFY(box->styleSheet().isEmpty());
    dialog.reject();
}

void TestPreferencesDlg::theImprovementLinkLeadsToTheMakersPage()
{
    CPreferencesDlg dialog(m_window);
    const QString text = dialog.findChild<QLabel*>("sendStatisticsLabel")->text();
    // The label must embed the redirect address returned for ImprovementProgramPage with the flag
    // true.
    QVERIFY(text.contains(ORVO_lmrv2::getWebRedirectUrl(ORVO_lmrv2::ImprovementProgramPage, true)));
    QVERIFY(text.contains("Product Improvement Program"));
    // Save being the default button means Enter in the dialog saves.
    QVERIFY(dialog.findChild<QPushButton*>("pushButtonSave")->isDefault());
    QCOMPARE(dialog.windowTitle(), QString("Preferences"));
}
