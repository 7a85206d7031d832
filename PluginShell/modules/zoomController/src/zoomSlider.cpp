/*
 * Implements the zoom slider: a fixed 121 by 16 horizontal slider from 24 to the maximum zoom. It
 * shows the controller's zooms silently and takes its lower end from the controller's minimum,
 * with steps of one twentieth of its range.
 */
#include "zoomController/zoomController.h"
#include "zoomController/zoomWidgets.h"

CZoomSlider::CZoomSlider(QWidget* parent) : QSlider(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setObjectName("zoomSlider");
    setMinimumSize(121, 16);
    setMaximumSize(121, 16);
    setFocusPolicy(Qt::StrongFocus);
    setPageStep(10);
    setOrientation(Qt::Horizontal);
    setMinimum(24);
    setMaximum(CZoomController::kMaxZoom);
    setToolTip(tr("Change Zoom"));
    // 0 lies below the minimum, so the slider clamps it to 24.
    setValue(0);
}

void CZoomSlider::onZoomChanged(int zoom)
{
    const bool wasBlocked = blockSignals(true);
    setValue(zoom);
    blockSignals(wasBlocked);
}

void CZoomSlider::onMinZoomChanged()
{
    setMinimum(CZoomController::instance()->minZoom());
    // Integer division: a minimum of 24 gives (200 - 24) / 20 = 8.
    const int step = (maximum() - minimum()) / 20;
    setSingleStep(step);
    setPageStep(step);
}
