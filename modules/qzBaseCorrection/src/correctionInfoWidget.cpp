/*
 * Info panel that starts hidden: a read-only, non-interactive message sits above a fixed-height
 * link, and the link's activation is re-emitted as the widget's own linkActivated. Its scroll bar
 * is off, so on each resize the message box takes the height of its text.
 */
#include "qzBaseCorrection/correctionInfoWidget.h"

#include "qzBaseCorrection/linkPainter.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const int kLinkHeight = 20;

} // namespace

CorrectionInfoWidget::CorrectionInfoWidget(QWidget* parent) : QWidget(parent)
{
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setContentsMargins(0, 10, 0, 10);
    auto* container = new QWidget(this);
    container->setObjectName(QStringLiteral("correctionInfoContainer"));
    container->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->addWidget(container);
    auto* innerLayout = new QVBoxLayout(container);

    m_message = new QTextEdit(container);
    m_message->setReadOnly(true);
    m_message->setFrameShape(QFrame::NoFrame);
    m_message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_message->setTextInteractionFlags(Qt::NoTextInteraction);
    m_message->viewport()->setCursor(Qt::ArrowCursor);
    m_message->setStyleSheet(QStringLiteral("background: transparent; color: #d4d4d4; font-size: 12px;"));
    innerLayout->addWidget(m_message);

    m_link = new LinkPainter(container);
    m_link->setFixedHeight(kLinkHeight);
    innerLayout->addWidget(m_link);

    connect(m_link, &LinkPainter::linkActivated, this, &CorrectionInfoWidget::linkActivated);
    // Starts hidden; the settings panel decides when to show it.
    hide();
}

void CorrectionInfoWidget::setText(const QString& text)
{
    m_message->setText(text);
}

QString CorrectionInfoWidget::text() const
{
    return m_message->toPlainText();
}

void CorrectionInfoWidget::setLink(const QPixmap& icon, const QPixmap& hoverIcon, const QString& text)
{
    m_link->setLink(icon, hoverIcon, text);
}

void CorrectionInfoWidget::setTopMargin()
{
    // Removes only the bottom margin; the top margin stays at 10.
    m_outerLayout->setContentsMargins(0, 10, 0, 0);
}

void CorrectionInfoWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QMargins margins = m_message->contentsMargins();
    // The height is the document's height plus the text edit's margins; for example, 3 + 3 + 58.4
    // rounds to 64, and it never drops below the minimum height.
    const int height = margins.top() + margins.bottom() + qRound(m_message->document()->size().height());
    m_message->setFixedHeight(qMax(height, m_message->minimumHeight()));
}
