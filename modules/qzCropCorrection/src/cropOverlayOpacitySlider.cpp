/*
 * A fixed-width slider from 0 to 255 for the crop mask's opacity, starting at the value kept in
 * settings. Each change updates the percent tooltip, stores the value back in settings and is
 * emitted again as valueChanged. A double-click resets it to the default.
 */
#include "qzCropCorrection/cropOverlayOpacitySlider.h"

#include "utilsDll/settings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSlider>

namespace {

const char kOpacityKey[] = "CropOverlayOpacity";
const int kDefaultOpacity = 100;

} // namespace

CropOverlayOpacitySlider::CropOverlayOpacitySlider(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(111);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, 255);
    m_slider->setValue(savedOpacity());
    m_slider->setTickPosition(QSlider::NoTicks);
    m_slider->setTickInterval(0);
    m_slider->installEventFilter(this);
    m_slider->setToolTip(percentText());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_slider);
    // After the value is set: a new slider reports nothing.
    connect(m_slider, &QSlider::valueChanged, this, &CropOverlayOpacitySlider::onValueChanged);
}

int CropOverlayOpacitySlider::savedOpacity()
{
    bool isNumber = false;
    // A missing or non-numeric stored value fails toInt, and the default of 100 is used instead.
    const int stored = ORVO_lmrv2::CSettings().value(kOpacityKey).toInt(&isNumber);
    return isNumber ? stored : kDefaultOpacity;
}

int CropOverlayOpacitySlider::value() const
{
    return m_slider ? m_slider->value() : kDefaultOpacity;
}

void CropOverlayOpacitySlider::setValue(int value)
{
    if (m_slider)
        m_slider->setValue(value);
}

QString CropOverlayOpacitySlider::percentText() const
{
    if (!m_slider)
        return QString();
    // Truncated: 255 gives 100%, and the default of 100 gives 39% (10000 / 255 = 39.2).
    const int percent = static_cast<int>(float(m_slider->value()) * 100.0f / 255.0f);
    return QStringLiteral(" %1% ").arg(percent);
}

void CropOverlayOpacitySlider::onValueChanged(int value)
{
    if (m_slider)
        m_slider->setToolTip(percentText());
    ORVO_lmrv2::CSettings().setValue(kOpacityKey, value);
    emit valueChanged(value);
}

bool CropOverlayOpacitySlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slider && event->type() == QEvent::MouseButtonDblClick) {
        // This goes through valueChanged like a drag, so the reset is saved and emitted. Returning
        // true keeps the slider from handling the double-click itself.
        m_slider->setValue(kDefaultOpacity);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
