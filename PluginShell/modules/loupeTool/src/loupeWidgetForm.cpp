// The loupe panel's form: header with the expander, the title and the zoom
// choice; the loupe view in its shadow frame; the mode check box.

#include "loupeTool/loupeGraphicsView.h"
#include "loupeTool/loupeWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

// Creates every child widget and sets the object names others rely on: the shadow style sheets
// select "loupeWidget" and "graphicsViewLoupeWidget", the constructor asserts "graphicsViewLoupe",
// and the tests find the boxes by name. It must run before the constructor touches m_view and the
// boxes, which are null until here.
void CLoupeWidget::buildForm()
{
    // A name set before construction is kept, but the style sheets only match the name
    // "loupeWidget".
    if (objectName().isEmpty())
        setObjectName("loupeWidget");
    resize(311, 202);
    setMinimumSize(0, 0);
    setStyleSheet(QString());
    setWindowTitle(QCoreApplication::translate("loupeWidget", "Form"));

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 6, 0);
    auto* content = new QWidget(this);
    content->setObjectName("contentWidget");
    outer->addWidget(content);

    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName("verticalLayout_2");
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(6, 0, 6, 2);

    auto* header = new QWidget(content);
    header->setObjectName("header");
    header->setFixedHeight(30);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setObjectName("header_2");
    headerLayout->setSpacing(0);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_expandedBox = new QCheckBox(header);
    m_expandedBox->setObjectName("checkBoxExpanded");
    m_expandedBox->setMinimumSize(10, 8);
    m_expandedBox->setFocusPolicy(Qt::NoFocus);
    headerLayout->addWidget(m_expandedBox);
    auto* title = new QLabel(QCoreApplication::translate("loupeWidget", "Loupe"), header);
    title->setObjectName("label");
    headerLayout->addWidget(title);
    headerLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_zoomBox = new QComboBox(header);
    m_zoomBox->setObjectName("comboBox");
    // Index 0 is 100 % and index 1 is 200 %; onZoomLevelChanged turns index 1 into factor 2 and
    // any other into 1, and the settings store the index.
    m_zoomBox->addItems({"100%", "200%"});
    m_zoomBox->setMinimumWidth(55);
    // None of the panel's controls take keyboard focus, so keys stay with the preview views.
    m_zoomBox->setFocusPolicy(Qt::NoFocus);
    headerLayout->addWidget(m_zoomBox);
    contentLayout->addWidget(header);

    m_expandedWidget = new QWidget(content);
    m_expandedWidget->setObjectName("expandedWidget");
    auto* expandedLayout = new QVBoxLayout(m_expandedWidget);
    expandedLayout->setObjectName("verticalLayout_3");
    expandedLayout->setContentsMargins(0, 0, 0, 6);
    m_viewFrame = new QWidget(m_expandedWidget);
    m_viewFrame->setObjectName("graphicsViewLoupeWidget");
    auto* grid = new QGridLayout(m_viewFrame);
    grid->setObjectName("gridLayout");
    // These margins of 3, 1, 3 and 5 pixels (left, top, right, bottom) equal the shadow border's
    // widths of 1px 3px 5px 3px (top, right, bottom, left), so the view sits just inside the
    // border image.
    grid->setContentsMargins(3, 1, 3, 5);
    m_view = new CLoupeGraphicsView(m_viewFrame);
    m_view->setObjectName("graphicsViewLoupe");
    // The requested rectangle's height is the viewport height divided by the zoom, so at 100 % it
    // follows this fixed height.
    m_view->setFixedHeight(135);
    m_view->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(m_view, 0, 0);
    expandedLayout->addWidget(m_viewFrame);
    m_advancedModeBox =
        new QCheckBox(QCoreApplication::translate("loupeWidget", "Display only tools actions"), m_expandedWidget);
    m_advancedModeBox->setObjectName("checkBoxAdvancedMode");
    m_advancedModeBox->setEnabled(true);
    // loadSettings later overrides this, and without a stored value it checks the box.
    m_advancedModeBox->setChecked(false);
    m_advancedModeBox->setFocusPolicy(Qt::NoFocus);
    expandedLayout->addWidget(m_advancedModeBox);
    contentLayout->addWidget(m_expandedWidget);
}
