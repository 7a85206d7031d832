/*
 * One selectable row of the module dialog: a radio button, a word-wrapped description, a state
 * label on module rows, and a progress bar that takes the state label's place while the checked
 * row downloads. A press on the description clicks the radio button, and a row that gets unchecked
 * checks itself again with signals blocked, so itemSelected is emitted only for a newly chosen
 * row. The state is read once, at construction, from the installed files and the modules manager.
 */
#include "qzCafDialog/cafItem.h"

#include "caf/cafFiles.h"
#include "caf/cafModulesManager.h"
#include "uiControls/progressBar.h"
#include "utilsDll/logging.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

CCafItem::CCafItem(const QString& id, const QString& text, bool closingRow, QWidget* parent)
    : QWidget(parent), m_moduleId(id)
{
    m_radioButton = new QRadioButton(this);
    m_nameLabel = new QLabel(text, this);
    m_nameLabel->setObjectName("cafNameLabel");
    m_nameLabel->setFixedWidth(245);
    m_nameLabel->setWordWrap(true);
    m_nameLabel->installEventFilter(this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(0);
    layout->addWidget(m_radioButton);
    layout->addWidget(m_nameLabel);
    layout->addItem(new QSpacerItem(35, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // The closing row gets no state label; m_stateLabel stays null, which the progress methods
    // check before touching it.
    if (!closingRow) {
        m_state = installationState(id);
        m_stateLabel = new QLabel(stateText(m_state), this);
        m_stateLabel->setObjectName("cafStateLabel");
        m_stateLabel->setFixedWidth(160);
        layout->addWidget(m_stateLabel);
    }
    m_progressContainer = new QWidget(this);
    m_progressContainer->setObjectName("cafDownloadProgress");
    m_progressContainer->setFixedHeight(28);
    auto* progressLayout = new QHBoxLayout(m_progressContainer);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->setSpacing(0);
    m_progressBar = new CProgressBar(m_progressContainer);
    m_progressBar->setFixedWidth(160);
    progressLayout->addWidget(m_progressBar);
    layout->addWidget(m_progressContainer);
    // Stays hidden until the first progress report arrives while this row is checked.
    m_progressContainer->hide();

    // A description that fits on one line gives a low row.
    setFixedHeight(m_nameLabel->sizeHint() == m_nameLabel->minimumSizeHint() ? 40 : 60);
    connect(m_radioButton, &QRadioButton::toggled, this, &CCafItem::onButtonToggled);
}

// An available update wins: a module with one is ToBeUpdated whether or not "<id>.caf" is among
// the installed files. Otherwise that file's presence decides between Installed and ToBeInstalled.
int CCafItem::installationState(const QString& id)
{
    const bool updateAvailable = CAFModulesManager::instance()->isModuleUpdateAvailable(id);
    if (getInstalledCafFiles().contains(id + ".caf"))
        return updateAvailable ? ToBeUpdated : Installed;
    return updateAvailable ? ToBeUpdated : ToBeInstalled;
}

QString CCafItem::stateText(int state)
{
    switch (state) {
    case Installed:
        return tr("Installed");
    case ToBeUpdated:
        return tr("To be updated");
    case ToBeInstalled:
        return tr("To be installed");
    // An unknown value asserts and falls back to the ToBeInstalled text.
    default:
        ASSERT_X(false, "unknown module state");
        return tr("To be installed");
    }
}

QString CCafItem::moduleId() const
{
    return m_moduleId;
}

QString CCafItem::text() const
{
    return m_nameLabel->text();
}

int CCafItem::state() const
{
    return m_state;
}

bool CCafItem::isChecked() const
{
    return m_radioButton->isChecked();
}

void CCafItem::click()
{
    m_radioButton->click();
}

// Blocks toggled, so a programmatic change neither emits itemSelected nor gets undone by
// onButtonToggled.
void CCafItem::setChecked(bool checked)
{
    const QSignalBlocker blocker(m_radioButton);
    m_radioButton->setChecked(checked);
}

// A press on the description acts as a click on the button; the event is passed on, not consumed.
bool CCafItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameLabel && event->type() == QEvent::MouseButtonPress)
        m_radioButton->click();
    return QWidget::eventFilter(watched, event);
}

// Reports that arrive while this row is unchecked are ignored, so only the chosen row shows a bar.
void CCafItem::onProgressChanged(const QString&, qint64 received, qint64 total)
{
    if (!isChecked())
        return;
    m_progressContainer->show();
    m_progressBar->setProgress(received, total);
    if (m_stateLabel)
        m_stateLabel->hide();
    // The bar repaints while the network layer keeps delivering. The first
    // report comes from inside the download manager's locked start: a click
    // handled here could call into it again, so user input waits.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Puts the state label back in the bar's place, where the row has one.
void CCafItem::hideProgress()
{
    m_progressContainer->hide();
    if (m_stateLabel)
        m_stateLabel->show();
}

// A row cannot be unchecked by the user: only choosing another row does it.
void CCafItem::onButtonToggled(bool checked)
{
    if (checked)
        emit itemSelected(this);
    else
        setChecked(true);
}
