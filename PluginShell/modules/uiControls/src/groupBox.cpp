/*
 * A checkable group box that collapses to 33 pixels when unchecked and toggles on a click in its
 * title row.
 */
#include "uiControls/groupBox.h"

#include "utilsDll/logging.h"

#include <QMouseEvent>

namespace {

const int kCollapsedHeight = 33;
const int kTitleRowHeight = 24;

} // namespace

CGroupBox::CGroupBox(QWidget* parent) : QGroupBox(parent)
{
    TRACE_SCOPE;
    setCheckable(true);
    connect(this, &QGroupBox::toggled, this, &CGroupBox::onToggled);
    setChecked(false);
    // onToggled is called directly so the collapsed height holds even if setChecked emitted no
    // toggled.
    onToggled(false);
}

void CGroupBox::onToggled(bool checked)
{
    TRACE_SCOPE;
    setMaximumHeight(checked ? QWIDGETSIZE_MAX : kCollapsedHeight);
}

void CGroupBox::mouseReleaseEvent(QMouseEvent* event)
{
    // A release in the top 24 pixels toggles the box; other releases go to QGroupBox.
    if (event->pos().y() < kTitleRowHeight)
        setChecked(!isChecked());
    else
        QGroupBox::mouseReleaseEvent(event);
}
