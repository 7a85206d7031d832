/*
 * Shows the program's preferences and keeps them in the settings store. The constructor reads
 * every stored value into the widgets and wires the controls. Only accept() writes the values back
 * and applies them, and closing by either button cancels a pending update check. Each slider is
 * tied both ways to its spin box, and the colour slider also repaints a grey swatch. The
 * statistics label works as a second click target for its checkbox through the event filter, and a
 * slider pressed just after a slider release snaps back to its default.
 */
#include "preferencesDlg.h"

#include "baseApplication.h"
#include "mainWindow.h"

#include "ui_preferencesDlg.h"

#include "baseDialogs/aboutDlg.h"
#include "checkForUpdate/checkForUpdateManager.h"
#include "crashWatcher.h"
#include "languageSupport/languageManager.h"
#include "utilsDll/messageBox.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"
#include "utilsDll/webRedirect.h"
#include "utilsDll/windowHelpers.h"

#include <QDesktopServices>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

using ORVO_lmrv2::getSettingsValue;
using ORVO_lmrv2::setSettingsValue;

namespace {

// The gap in milliseconds between a slider release and the next press that counts as a double
// press; all three sliders share a single release time.
const int kDoublePressMs = 100;

// Applied to the statistics checkbox while the pointer is over its label; unchecked and checked
// use their hover images even without hover, so the box looks hovered as long as the label is.
const char kStatisticsHoverStyle[] =
    "QCheckBox{background-color: transparent;font-size: 13px;color: #E5E5E5;}"
    "QCheckBox::indicator:unchecked{image: url(:/icons/checkBox/checkbox_uncheck_hover.png);}"
    "QCheckBox::indicator:unchecked:hover{image: url(:/icons/checkBox/checkbox_uncheck_hover.png);}"
    "QCheckBox::indicator:unchecked:pressed{image: url(:/icons/checkBox/checkbox_uncheck_pressed.png);}"
    "QCheckBox::indicator:unchecked:disabled{image: url(:/icons/checkBox/checkbox_uncheck_disabled.png);}"
    "QCheckBox::indicator:checked{image: url(:/icons/checkBox/checkbox_check_hover.png);}"
    "QCheckBox::indicator:checked:hover{image: url(:/icons/checkBox/checkbox_check_hover.png);}"
    "QCheckBox::indicator:checked:pressed{image: url(:/icons/checkBox/checkbox_check_pressed.png);}"
    "QCheckBox::indicator:checked:disabled{image: url(:/icons/checkBox/checkbox_check_disabled.png);}";

// Every %1 takes the same grey, so grey 128 gives rgb(128, 128, 128).
const char kSwatchStyle[] = "#preferencesDlg QLabel#labelColorPicker{background-color: rgb(%1, %1, %1);"
                            "border-width: 3px;border-image: url(:/icons/colorPickerLabelBorder.png) 3 3 3 3 "
                            "stretch stretch;}";

// The button has no parent here; adding it to the dialog's layout gives it one, and the dialog
// then owns it.
QPushButton* makeButton(const QString& text, const char* name)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setMinimumSize(100, 25);
    return button;
}

} // namespace

CPreferencesDlg::CPreferencesDlg(CMainWindow* window)
    : CBaseDialog(window, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    , m_ui(new Ui::preferencesDlg)
    , m_window(window)
    , m_updateManager(new CCheckForUpdateManager(this))
    , m_saveButton(makeButton(QCoreApplication::translate("preferences", "Save"), "pushButtonSave"))
    , m_cancelButton(makeButton(QCoreApplication::translate("preferences", "Cancel"), "pushButtonCancel"))
{
    m_ui->setupUi(this);
    // The form's text holds a placeholder that is replaced by the redirect address, so the label's
    // link opens that page; this must follow setupUi, which sets the text.
    m_ui->sendStatisticsLabel->setText(m_ui->sendStatisticsLabel->text().replace(
        QLatin1String("__IMPROVEMENT_LINK__"), ORVO_lmrv2::getWebRedirectUrl(ORVO_lmrv2::ImprovementProgramPage, true)));
    m_ui->horizontalLayout->addWidget(m_saveButton);
    m_ui->horizontalLayout->addWidget(m_cancelButton);
    m_saveButton->setDefault(true);
    m_saveButton->setAutoDefault(true);
    connect(m_saveButton, &QPushButton::clicked, this, &CPreferencesDlg::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    ORVO_lmrv2::CLanguageManager* languages = ORVO_lmrv2::CLanguageManager::instance();
    m_ui->languageComboBox->setModel(languages->model());
    // Kept so that accept() can tell whether the user changed the language.
    m_languageIndexAtOpening = languages->currentLanguageIndex();
    m_ui->languageComboBox->setCurrentIndex(m_languageIndexAtOpening);

    m_ui->autoCheckForUpdate->setChecked(CCheckForUpdateManager::isAutoCheckEnabled());
    connect(m_ui->checkForUpdate, &QPushButton::clicked, m_updateManager, &CCheckForUpdateManager::onForceCheckForUpdate);
    // A check still pending when the dialog closes has no outcome.
    connect(this, &QDialog::accepted, m_updateManager, &CCheckForUpdateManager::onCancelCheckForUpdate);
    connect(this, &QDialog::rejected, m_updateManager, &CCheckForUpdateManager::onCancelCheckForUpdate);

    m_ui->sendStatisticsCheckbox->setChecked(ORVO_lmrv2::isStatisticSent());
    m_ui->sendCrashLogCheckbox->setChecked(ORVO_lmrv2::isCrashReportSent());

    // Each pair is connected both ways; setValue emits valueChanged only when the value differs,
    // so one change crosses once and stops.
    connect(m_ui->gridOverlaySizeSlider, &QSlider::valueChanged, m_ui->gridOverlaySizeSpin, &QSpinBox::setValue);
    connect(m_ui->gridOverlaySizeSpin, qOverload<int>(&QSpinBox::valueChanged), m_ui->gridOverlaySizeSlider,
            &QSlider::setValue);
    connect(m_ui->naturalIntensitySlider, &QSlider::valueChanged, m_ui->naturalIntensitySpin, &QSpinBox::setValue);
    connect(m_ui->naturalIntensitySpin, qOverload<int>(&QSpinBox::valueChanged), m_ui->naturalIntensitySlider,
            &QSlider::setValue);
    connect(m_ui->colorSlider, &QSlider::valueChanged, this, &CPreferencesDlg::onColorSliderChanged);
    connect(m_ui->colorSlider, &QSlider::sliderPressed, this, &CPreferencesDlg::onSliderColorPressed);
    connect(m_ui->colorSlider, &QSlider::sliderReleased, this, &CPreferencesDlg::onSliderColorReleased);
    connect(m_ui->gridOverlaySizeSlider, &QSlider::sliderPressed, this, &CPreferencesDlg::onSliderGridPressed);
    connect(m_ui->gridOverlaySizeSlider, &QSlider::sliderReleased, this, &CPreferencesDlg::onSliderGridReleased);
    connect(m_ui->naturalIntensitySlider, &QSlider::sliderPressed, this, &CPreferencesDlg::onSliderNaturalPressed);
    connect(m_ui->naturalIntensitySlider, &QSlider::sliderReleased, this, &CPreferencesDlg::onSliderNaturalReleased);
    // Called after the connections, so the loaded values also reach the spin boxes and the swatch.
    loadSettings();
    m_ui->sendStatisticsLabel->installEventFilter(this);
    m_saveButton->setFocus();
}

CPreferencesDlg::~CPreferencesDlg()
{
    delete m_ui;
}

void CPreferencesDlg::loadSettings()
{
    // The grey is not bounded here; the slider clamps it to its own range, so the swatch is drawn
    // from the slider's value and not from grey.
    const int grey =
        getSettingsValue(ORVO_lmrv2::kSceneBackgroundColorKey, ORVO_lmrv2::kSceneBackgroundColorDefault).toInt();
    m_ui->colorSlider->setValue(grey);
    updateColorSwatch(m_ui->colorSlider->value());
    // Stored sizes outside the limits are clamped before the slider sees them, e.g. a value above
    // kGridOverlaySizeMax shows as the maximum.
    m_ui->gridOverlaySizeSlider->setValue(
        qBound(ORVO_lmrv2::kGridOverlaySizeMin,
               getSettingsValue(ORVO_lmrv2::kGridOverlaySizeKey, ORVO_lmrv2::kGridOverlaySizeDefault).toInt(),
               ORVO_lmrv2::kGridOverlaySizeMax));
    m_ui->naturalIntensitySlider->setValue(
        qBound(ORVO_lmrv2::kNaturalIntensityMin,
               getSettingsValue(ORVO_lmrv2::kNaturalIntensityKey, ORVO_lmrv2::kNaturalIntensityDefault).toInt(),
               ORVO_lmrv2::kNaturalIntensityMax));
    m_ui->checkBoxShowImageSize->setChecked(
        getSettingsValue(ORVO_lmrv2::kShowImageSizeKey, ORVO_lmrv2::kShowImageSizeDefault).toBool());
}

void CPreferencesDlg::showEvent(QShowEvent* event)
{
    CBaseDialog::showEvent(event);
    // The dialog is centred again on every show, and its width is pinned to the size hint so the
    // user cannot resize it sideways.
    ORVO_lmrv2::centerDialogOnDesktop(this);
    setFixedWidth(sizeHint().width());
}

void CPreferencesDlg::accept()
{
    ORVO_lmrv2::setStatisticSent(m_ui->sendStatisticsCheckbox->isChecked());
    // The language index is handed over at once, but the message below says it applies only from
    // the next start.
    ORVO_lmrv2::CLanguageManager::instance()->changeLanguage(m_ui->languageComboBox->currentIndex());
    CCheckForUpdateManager::setAutoCheckEnabled(m_ui->autoCheckForUpdate->isChecked());
    // Before the choice is stored: the hooks go at once when switched off,
    // and come only at the next start when switched on.
    if (auto* application = qobject_cast<CBaseApplication*>(QCoreApplication::instance()))
        setCrashReportingEnabled(m_ui->sendCrashLogCheckbox->isChecked(), application->getCrashFlagName());
    ORVO_lmrv2::setCrashReportSent(m_ui->sendCrashLogCheckbox->isChecked());
    // The index is compared with the one seen at opening: if the dialog opened on 2 and 2 is
    // saved, no message is shown, even if the user chose another language in between.
    if (m_ui->languageComboBox->currentIndex() != m_languageIndexAtOpening)
        ORVO_lmrv2::CMessageBox::information(
            this, QString::fromLatin1(ORVO_lmrv2::kProductName),
            tr("The selected language will be taken into account after the next application start."),
            QMessageBox::Ok, QMessageBox::NoButton);

    setSettingsValue(ORVO_lmrv2::kSceneBackgroundColorKey, m_ui->colorSlider->value());
    // The window is told only after the grey is stored, and the call passes no value.
    if (m_window)
        m_window->setBackgroundColor();
    setSettingsValue(ORVO_lmrv2::kGridOverlaySizeKey, m_ui->gridOverlaySizeSlider->value());
    setSettingsValue(ORVO_lmrv2::kNaturalIntensityKey, m_ui->naturalIntensitySlider->value());
    updateColorSwatch(m_ui->colorSlider->value());
    setSettingsValue(ORVO_lmrv2::kShowImageSizeKey, m_ui->checkBoxShowImageSize->isChecked());
    // The base accept emits accepted, which also cancels any update check still running.
    CBaseDialog::accept();
}

void CPreferencesDlg::updateColorSwatch(int grey)
{
    m_ui->labelColorPicker->setStyleSheet(QString::fromLatin1(kSwatchStyle).arg(grey));
}

void CPreferencesDlg::onColorSliderChanged(int value)
{
    updateColorSwatch(value);
}

void CPreferencesDlg::on_aboutButton_clicked()
{
    ORVO_lmrv2::CAboutDlg about(this);
    about.myExec();
}

void CPreferencesDlg::on_sendStatisticsLabel_linkActivated(const QString& link)
{
    // Clearing the flag here means that the toggle queued when the button was released finds
    // nothing to do, so following the link does not flip the checkbox.
    m_statisticsLabelPressed = false;
    QDesktopServices::openUrl(QUrl(link));
}

void CPreferencesDlg::onStatisticsLabelClicked()
{
    // Runs one event-loop turn after the release; a press that was cancelled by Leave or by the
    // link does nothing.
    if (!m_statisticsLabelPressed)
        return;
    m_statisticsLabelPressed = false;
    m_ui->sendStatisticsCheckbox->toggle();
}

void CPreferencesDlg::setStatisticsBoxPressed(bool pressed)
{
    // Only the pressed look changes; the checked state is left as it was.
    m_ui->sendStatisticsCheckbox->setDown(pressed);
}

bool CPreferencesDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Events for any other watched object keep the base behaviour.
    if (watched != m_ui->sendStatisticsLabel)
        return CBaseDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        m_ui->sendStatisticsCheckbox->setStyleSheet(QString::fromLatin1(kStatisticsHoverStyle));
        break;
    case QEvent::Leave:
        m_ui->sendStatisticsCheckbox->setStyleSheet(QString());
        // Leaving the label cancels a press, so a release after the pointer has left does not
        // toggle.
        setStatisticsBoxPressed(false);
        m_statisticsLabelPressed = false;
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_statisticsLabelPressed = true;
            setStatisticsBoxPressed(true);
        }
        break;
    case QEvent::KeyPress:
        // Space works like the left button, pressing on the key and toggling on its release.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
            m_statisticsLabelPressed = true;
            setStatisticsBoxPressed(true);
        }
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        if (m_statisticsLabelPressed) {
            setStatisticsBoxPressed(false);
            // Queued: a click on the link clears the flag first and toggles nothing.
            QTimer::singleShot(0, this, &CPreferencesDlg::onStatisticsLabelClicked);
        }
        break;
    default:
        break;
    }
    // The filter never consumes an event, so the label still handles its clicks and link
    // activation itself.
    return false;
}

bool CPreferencesDlg::isDoublePress() const
{
    // Before the first release the time is null and no press counts. For example, a release at
    // 10:00:00.950 and a press at 10:00:01.020 are 70 ms apart, which is below 100, so it is a
    // double press.
    return !m_lastSliderRelease.isNull() && m_lastSliderRelease.msecsTo(m_clock()) < kDoublePressMs;
}

void CPreferencesDlg::noteSliderRelease()
{
    // The time comes from m_clock, so a test can set it through setClock.
    m_lastSliderRelease = m_clock();
}

void CPreferencesDlg::onSliderColorPressed()
{
    if (isDoublePress())
        m_ui->colorSlider->setValue(ORVO_lmrv2::kSceneBackgroundColorDefault);
}

void CPreferencesDlg::onSliderColorReleased()
{
    noteSliderRelease();
}

void CPreferencesDlg::onSliderGridPressed()
{
    if (isDoublePress())
        m_ui->gridOverlaySizeSlider->setValue(ORVO_lmrv2::kGridOverlaySizeDefault);
}

void CPreferencesDlg::onSliderGridReleased()
{
    noteSliderRelease();
}

void CPreferencesDlg::onSliderNaturalPressed()
{
    if (isDoublePress()) {
        // The spin box follows through the two-way connection, and it is also set directly on the
        // next line.
        m_ui->naturalIntensitySlider->setValue(ORVO_lmrv2::kNaturalIntensityDefault);
        m_ui->naturalIntensitySpin->setValue(ORVO_lmrv2::kNaturalIntensityDefault);
    }
}

void CPreferencesDlg::onSliderNaturalReleased()
{
    noteSliderRelease();
}
