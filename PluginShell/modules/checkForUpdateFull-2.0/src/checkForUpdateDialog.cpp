/*
 * Builds the fixed-size dialog that offers a found update: a title, the release notes as rich text
 * whose links open outside the program, and two buttons sized to their text. "Remind me later"
 * rejects and "Update" accepts, and the caller acts on the result of exec(). The object names
 * given to the dialog, the notes and the buttons are what the tests search for to read and press
 * them. Each time the dialog shows, focus moves to Update.
 */
#include "checkForUpdate/checkForUpdateDialog.h"

#include "utilsDll/drawingUtils.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

const int kButtonMargin = 60;

void fitToText(QPushButton* button)
{
    // The fixed width is the text's advance plus 60 px, so an 80 px label gives a 140 px button
    // and a longer translation widens it.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) + kButtonMargin);
}

} // namespace

CCheckForUpdateDialog::CCheckForUpdateDialog(QWidget* parent, const QString& releaseNotes, const QString& newVersion)
    : CBaseDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("CCheckForUpdateDialog"));
    setWindowTitle(tr("New update available"));
    setFixedSize(550, 340);

    // A translation may show the version where it holds "%1".
    auto* title = new QLabel(tr("A NEW UPDATE IS AVAILABLE").replace(QLatin1String("%1"), newVersion), this);
    title->setObjectName(QStringLiteral("titleLabel"));

    auto* notes = new QTextBrowser(this);
    notes->setObjectName(QStringLiteral("releaseNotes"));
    notes->setFrameShape(QFrame::NoFrame);
    notes->setReadOnly(true);
    notes->setOpenExternalLinks(true);
    notes->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Makes the notes' background transparent so the dialog's own background shows through.
    ORVO_lmrv2::setWidgetFullTransparency(notes);
    notes->setText(releaseNotes);

    auto* later = new QPushButton(tr("Remind me later"), this);
    later->setObjectName(QStringLiteral("remindLaterButton"));
    m_updateButton = new QPushButton(tr("Update"), this);
    m_updateButton->setObjectName(QStringLiteral("updateButton"));
    m_updateButton->setDefault(true);
    fitToText(later);
    fitToText(m_updateButton);
    connect(later, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_updateButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(later);
    buttons->addWidget(m_updateButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(notes);
    layout->addLayout(buttons);
}

CCheckForUpdateDialog::~CCheckForUpdateDialog() = default;

void CCheckForUpdateDialog::showEvent(QShowEvent* event)
{
    CBaseDialog::showEvent(event);
    // Focus is set after the base class has handled the show, so Update, which is also the default
    // button, answers the Enter key.
    m_updateButton->setFocus();
}
