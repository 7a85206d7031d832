// The dialog's widgets.

#include "qzCafDialog/cafDialog.h"

#include "utilsDll/webRedirect.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Rich text for the link label: %1 takes the redirect URL and %2 the translated caption;
// setOpenExternalLinks lets a click open it.
const char kLinkTemplate[] = "<html><body><p><a href=\"%1\"><span style=\"font-size:10pt; text-decoration: underline; "
                             "color:#88acd5;\">%2</span></a></p></body></html>";

} // namespace

// All the form's strings are translated under the one "CafDialog" context.
QString CCafDialog::formText(const char* text)
{
    return QCoreApplication::translate("CafDialog", text);
}

// Sunken horizontal rule that separates the header, the rows and the bottom bar.
QFrame* CCafDialog::separatorLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Builds a fixed-width column: a 70-pixel header, a frameless scroll area whose rows go into
// m_rowsLayout, and a 90-pixel bottom bar with the link, a stretch and the button. The rows
// themselves are added elsewhere; widgetResizable makes the row container follow the area's width,
// and with the horizontal bar off, a long list only scrolls vertically.
void CCafDialog::buildForm()
{
    setObjectName("CafDialog");
    setWindowTitle(formText("Orvo Optical Module selection"));
    setFixedWidth(563);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");
    layout->setContentsMargins(30, 0, 30, 0);

    auto* top = new QWidget(this);
    top->setObjectName("topWidget");
    top->setFixedHeight(70);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setObjectName("horizontalLayout");
    topLayout->setContentsMargins(0, 10, 0, 0);
    m_header = new QLabel(formText("WHICH ORVO OPTICAL MODULE CORRESPONDS TO THIS IMAGE?"), top);
    m_header->setObjectName("label");
    topLayout->addWidget(m_header);
    layout->addWidget(top);
    layout->addWidget(separatorLine(this, "modulesSeparator"));

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName("scrollArea");
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setMinimumHeight(80);
    // Created without a parent: setWidget below makes the scroll area its owner.
    auto* rows = new QWidget;
    rows->setObjectName("centralWidget");
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setObjectName("verticalLayout_2");
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(rows);
    layout->addWidget(m_scrollArea);
    layout->addWidget(separatorLine(this, "modulesSeparator2"));

    auto* bottom = new QWidget(this);
    bottom->setObjectName("bottomWidget");
    bottom->setFixedHeight(90);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setObjectName("horizontalLayout_2");
    bottomLayout->setContentsMargins(0, 0, 0, 10);
    m_link = new QLabel(bottom);
    m_link->setObjectName("labelLink");
    m_link->setOpenExternalLinks(true);
    m_link->setText(QString(kLinkTemplate)
                        .arg(ORVO_lmrv2::getWebRedirectUrl(ORVO_lmrv2::ModulesPage, true),
                             formText("Learn more about Orvo Optical Modules")));
    bottomLayout->addWidget(m_link);
    bottomLayout->addStretch();
    // Starts as OK; startDownload turns it into Cancel while a download runs.
    m_button = new QPushButton(formText("OK"), bottom);
    m_button->setObjectName("pushButton");
    m_button->setMinimumSize(122, 25);
    m_button->setMaximumHeight(25);
    bottomLayout->addWidget(m_button);
    layout->addWidget(bottom);
}
