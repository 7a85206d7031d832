// The user's hand on a slider: presses, the wheel, keys in the edit, the
// arrow buttons, and the looks that follow the mouse and the focus.

#include "uiControls/slider.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>
#include <QWheelEvent>

namespace {

// The inner slider last moved by the wheel or the arrow keys: the mouse
// coming back over it arms it again at once.
QPointer<QSlider>& lastManualSlider()
{
    static QPointer<QSlider> slider;
    return slider;
}

} // namespace

bool CSlider::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_slider && m_slider->isEnabled())
        return filterSliderEvent(event);
    if (watched == m_edit && m_edit->isEnabled())
        return filterEditEvent(event);
    if ((watched == m_upButton || watched == m_downButton) && static_cast<QWidget*>(watched)->isEnabled())
        filterButtonEvent(static_cast<QToolButton*>(watched), event);
    return QWidget::eventFilter(watched, event);
}

bool CSlider::filterSliderEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_armed = true;
        m_valueAtPress = m_slider->value();
        return false;
    case QEvent::MouseButtonRelease:
        // A drag, a page step on the groove and the double-press reset all
        // end here, each as one report.
        if (m_slider->value() != m_valueAtPress)
            reportManualChange();
        return false;
    case QEvent::Enter:
    case QEvent::Leave:
        if (event->type() == QEvent::Leave)
            m_armed = false;
        else if (lastManualSlider() == m_slider)
            m_armed = true;
        m_slider->update();
        update();
        return false;
    case QEvent::Wheel:
        wheelOverSlider(static_cast<QWheelEvent*>(event));
        return true;
    default:
        return false;
    }
}

void CSlider::wheelOverSlider(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    event->accept();
    if (m_armed) {
        m_slider->setValue(m_slider->value() + delta / 40);
        markAsLastManual();
        m_slider->setFocus();
        reportManualChange();
    } else if (m_scrollArea) {
        QScrollBar* bar = m_scrollArea->verticalScrollBar();
        bar->setValue(bar->value() - delta / 8);
    }
}

bool CSlider::filterEditEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        markAsLastManual();
        stepManually(key == Qt::Key_Up ? 1 : -1);
        return true;
    }
    case QEvent::FocusIn:
        applyStyle(this, EditFocused);
        return false;
    case QEvent::FocusOut:
        // An entry not confirmed with Return is dropped.
        m_edit->setText(textFor(m_slider->value()));
        applyStyle(this, EditUnfocused);
        return false;
    case QEvent::Enter:
        if (!m_edit->hasFocus())
            applyStyle(this, EditHovered);
        return false;
    case QEvent::Leave:
        if (!m_edit->hasFocus())
            applyStyle(this, EditLeft);
        return false;
    default:
        return false;
    }
}

void CSlider::filterButtonEvent(QToolButton* button, QEvent* event)
{
    const bool up = button == m_upButton;
    if (event->type() == QEvent::Enter)
        applyStyle(button, up ? UpHovered : DownHovered);
    else if (event->type() == QEvent::Leave)
        applyStyle(button, up ? UpLeft : DownLeft);
    else
        return;
    update();
    m_edit->update();
}

void CSlider::applyStyle(QWidget* target, StyleState state)
{
    target->setStyleSheet(m_styleSheets.value(state));
}

void CSlider::onSliderPressed()
{
    if (m_releasedAt && m_clock() - *m_releasedAt < 100)
        m_slider->setValue(toSliderUnits(m_defaultValue));
}

void CSlider::onSliderReleased()
{
    m_releasedAt = m_clock();
}

void CSlider::stepManually(int delta)
{
    m_slider->setValue(m_slider->value() + delta);
    reportManualChange();
}

void CSlider::reportManualChange()
{
    emit valueChangedManually(m_parameterName, id());
}

void CSlider::markAsLastManual()
{
    lastManualSlider() = m_slider;
}
