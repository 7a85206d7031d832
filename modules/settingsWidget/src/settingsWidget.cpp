/*
 * This builds the settings column and keeps it fitted to its panels. The constructor nests a
 * zero-margin content layout. addCorrectionModules fills it with one outside panel per shown
 * module, wires each panel's height signal and its module's state signal, and ends with an
 * expanding spacer. It then builds a FocusController from the numbered controls, so the chain is
 * fixed when that call runs and controls added later do not join it. Height changes are summed
 * into heightIsChanged, resizes stretch the panels to the column's width, and showEvent hands the
 * focus to the lowest-numbered visible control.
 */
#include "settingsWidget/settingsWidget.h"

#include "baseUIPanelWidget/outsidePanelWidget.h"
#include "interfaces/correctionModuleHost.h"
#include "qzBaseCorrection/baseCorrectionModule.h"
#include "qzStandaloneHelpClass/focusController.h"
#include "utilsDll/logging.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// These are property names read from the panels and their controls.
const char kFocusNumberProperty[] = "settingsFocusNumber";
const char kGuidProperty[] = "GUID";
// Room around the panels that the dock keeps.
const int kHeightMargin = 2;

} // namespace

CSettingsWidget::CSettingsWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    TRACE_SCOPE;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("settingsWidget"));
    resize(230, 52);
    setMinimumSize(0, 0);
    setWindowTitle(QCoreApplication::translate("settingsWidget", "Form"));

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto* contentWidget = new QWidget(this);
    contentWidget->setObjectName(QStringLiteral("contentWidget"));
    contentWidget->setMinimumSize(0, 0);
    contentWidget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    verticalLayout->addWidget(contentWidget);
    m_contentLayout = new QVBoxLayout(contentWidget);
    m_contentLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_contentLayout->setSpacing(0);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
}

void CSettingsWidget::addCorrectionModules(QList<boost::shared_ptr<ICorrectionModuleInterface>> modules,
                                           ICorrectionModuleHost* host)
{
    TRACE_SCOPE;
    // Modules not shown in the settings widget get no panel. The rest are added in list order,
    // which sets the order of the column.
    for (const boost::shared_ptr<ICorrectionModuleInterface>& module : modules) {
        if (!module->isShownInSettingsWidget())
            continue;
        COutsidePanelWidget* panel = module->createOutsidePanelWidget(this);
        // If the assertion does not stop the run, a module without a panel is skipped.
        ASSERT_X(panel, "every shown module has an outside panel");
        if (!panel)
            continue;
        // The panel's key in saved interface states.
        panel->setProperty(kGuidProperty, panel->property(kGuidProperty).toString() + module->id());
        connect(panel, &COutsidePanelWidget::heightIsChanged, this, &CSettingsWidget::onChildWidgetHeightIsChanged);
        auto* moduleObject = qobject_cast<CBaseCorrectionModule*>(module->getQObject());
        ASSERT_X(moduleObject, "modules derive from the base module");
        if (moduleObject)
            connect(moduleObject, &CBaseCorrectionModule::correctionOrModuleStateIsChanged, panel,
                    &COutsidePanelWidget::onCorrectionOrModuleStateChanged);
        panel->setCorrectionModule(module, host);
        m_contentLayout->addWidget(panel);
    }
    // This spacer is fixed in width but expands vertically. It takes the spare height, so the
    // panels stay packed at the top.
    m_contentLayout->addItem(new QSpacerItem(20, 800, QSizePolicy::Fixed, QSizePolicy::Expanding));

    // The chain is built after every panel exists. Because a QMap iterates by key, controls join
    // in ascending number order.
    QList<QPointer<QObject>> chain;
    for (QWidget* control : numberedControls())
        chain.append(control);
    m_focusController = new FocusController(this, chain);
}

QMap<int, QWidget*> CSettingsWidget::numberedControls() const
{
    QMap<int, QWidget*> controls;
    // findChildren lists descendants in Qt's order, and insert replaces an earlier widget with the
    // same number, so the later one wins. A property that does not convert to a number counts as
    // 0.
    for (QWidget* widget : findChildren<QWidget*>()) {
        const QVariant number = widget->property(kFocusNumberProperty);
        if (number.isValid())
            controls.insert(number.toInt(), widget);
    }
    return controls;
}

void CSettingsWidget::onChildWidgetHeightIsChanged()
{
    TRACE_SCOPE;
    int height = 0;
    // The heights of all panels are summed, collapsed or not. For example, panels of 100, 40 and
    // 60 emit 202 after the margin is added.
    for (const COutsidePanelWidget* panel : findChildren<COutsidePanelWidget*>())
        height += panel->height();
    emit heightIsChanged(height + kHeightMargin);
}

void CSettingsWidget::resizeEvent(QResizeEvent* event)
{
    TRACE_SCOPE;
    QWidget::resizeEvent(event);
    // Each panel's minimum width is set to the column's width, so after a resize to 400 every
    // panel is at least 400 wide.
    for (COutsidePanelWidget* panel : findChildren<COutsidePanelWidget*>())
        panel->setMinimumWidth(width());
}

void CSettingsWidget::showEvent(QShowEvent* event)
{
    TRACE_SCOPE;
    QWidget::showEvent(event);
    // A window being shown is not active yet, so nothing in it has the focus: what it will give
    // the focus to on activation is its focus widget, and a numbered control there stays.
    const QMap<int, QWidget*> controls = numberedControls();
    // If the window's focus widget is already a numbered control, it keeps the focus.
    if (controls.values().contains(window()->focusWidget()))
        return;
    // Controls are visited in number order, so the lowest-numbered visible one gets the focus. If
    // none is visible, the focus is left alone.
    for (QWidget* control : controls) {
        if (control->isVisible()) {
            control->setFocus();
            return;
        }
    }
}
