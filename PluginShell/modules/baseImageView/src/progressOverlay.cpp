/*
 * Shows a "Processing" box with an animated icon over a covered widget, and lets other code borrow
 * every such box to flash a short message. AnimatedLabel cycles its frames on a timer, but only
 * while it is visible. CProgressDrawer puts a text label and an AnimatedLabel side by side. It
 * shows or hides either at once or after a short delay, and a delayed show and a delayed hide
 * cancel each other. Each drawer registers itself with the CProgressMessage singleton when it is
 * built. The singleton turns off the drawers' own show and hide calls while a message is up, then
 * restores each registered text.
 */
#include "baseImageView/progressOverlay.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace {

// Drawing the PE_Widget primitive with the widget's own style option is what lets a style sheet's
// background and border apply to a plain QWidget subclass.
void paintStyledBackground(QWidget* widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

} // namespace

AnimatedLabel::AnimatedLabel(const QStringList& framePaths, QWidget* parent) : QLabel(parent)
{
    // A path that fails to load still adds a null pixmap, so the frame count always equals the
    // path count.
    for (const QString& path : framePaths)
        m_frames.append(QPixmap::fromImage(QImage(path)));
    m_timer.setInterval(200);
    connect(&m_timer, &QTimer::timeout, this, &AnimatedLabel::changeImage);
    // Sets the first frame at once, so the label has a picture before the timer first fires.
    changeImage();
}

void AnimatedLabel::changeImage()
{
    if (m_frames.isEmpty())
        return;
    // Wraps round: with three frames the order shown is 0, 1, 2, 0, and so on.
    if (m_nextFrame >= m_frames.size())
        m_nextFrame = 0;
    setPixmap(m_frames.at(m_nextFrame));
    ++m_nextFrame;
}

void AnimatedLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    // The animation timer runs only while the label is shown.
    m_timer.start(200);
}

void AnimatedLabel::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    m_timer.stop();
}

void AnimatedLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    // So that a style sheet's background and border apply to the label too.
    paintStyledBackground(this);
}

CProgressDrawer::CProgressDrawer(QWidget* parent, QWidget* covered) : QWidget(parent), m_covered(covered)
{
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(65);
    setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed));
    setObjectName("processingWidget");

    auto* layout = new QHBoxLayout(this);
    m_textLabel = new QLabel(tr("Processing"), this);
    m_textLabel->setObjectName("processLabel");
    layout->addWidget(m_textLabel);
    m_indicator = new AnimatedLabel({":/icons/processing/processing1.png", ":/icons/processing/processing2.png",
                                     ":/icons/processing/processing3.png"},
                                    this);
    m_indicator->setObjectName("AnimatedLabel");
    layout->addWidget(m_indicator);
    // Widens the box to 140 pixels only when the layout's natural width is smaller.
    if (sizeHint().width() < 140)
        setMinimumWidth(140);

    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(300);
    // A delayed show waits 300 ms. A task that ends sooner calls hideProgress, which stops this
    // timer, so the box never appears.
    connect(&m_showTimer, &QTimer::timeout, this, &QWidget::show);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(200);
    // A delayed hide waits 200 ms. A delayed show in between stops it, so the box stays up instead
    // of flickering.
    connect(&m_hideTimer, &QTimer::timeout, this, &CProgressDrawer::onHideTimer);

    hide();
    // Registers with the text the label has now ("Processing"). CProgressMessage restores this
    // text after each message.
    CProgressMessage::instance()->addDrawer(this);
}

void CProgressDrawer::updatePosition()
{
    if (!m_covered)
        return;
    // Example: a covered widget of 800 x 600 at the origin and a box of 140 x 65 give x = (800 -
    // 140) / 2 = 330 and y = (535 / 4) * 3 = 133 * 3 = 399, using integer division.
    const QPoint origin = parentWidget() ? m_covered->mapTo(parentWidget(), QPoint(0, 0)) : m_covered->pos();
    // Horizontally centred, three quarters of the way down the free space.
    move(origin.x() + (m_covered->width() - width()) / 2, origin.y() + ((m_covered->height() - height()) / 4) * 3);
    m_covered->update();
}

void CProgressDrawer::showProgress(bool delayed)
{
    // While disabled, which CProgressMessage does during a message, show requests are ignored so
    // the message stays on screen.
    if (!m_enabled)
        return;
    if (delayed) {
        m_hideTimer.stop();
        m_showTimer.start();
        return;
    }
    show();
    // Processes events so the box is painted before the caller's work blocks the event loop.
    QApplication::processEvents();
}

void CProgressDrawer::hideProgress(bool delayed)
{
    if (!m_enabled)
        return;
    // Both kinds of hide cancel any pending delayed show.
    m_showTimer.stop();
    if (delayed) {
        m_hideTimer.start();
        return;
    }
    hide();
    QApplication::processEvents();
}

void CProgressDrawer::setProgressEnabled(bool enabled)
{
    m_enabled = enabled;
}

QString CProgressDrawer::text() const
{
    return m_textLabel->text();
}

void CProgressDrawer::setText(const QString& text)
{
    m_textLabel->setText(text);
}

void CProgressDrawer::onHideTimer()
{
    hide();
    QApplication::processEvents();
}

// Paints only the styled background; the child labels paint themselves.
void CProgressDrawer::paintEvent(QPaintEvent*)
{
    paintStyledBackground(this);
}

void CProgressDrawer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Works out the position on every show, so the box follows the covered widget if it moved or
    // resized while hidden.
    updatePosition();
}

CProgressMessage::CProgressMessage()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CProgressMessage::onTimerEvent);
}

void CProgressMessage::addDrawer(CProgressDrawer* drawer)
{
    const QString text = drawer->text();
    // An entry is a duplicate only when both the pointer and the text match. The same drawer with
    // a different text gets a second entry.
    const bool known = std::any_of(m_drawers.cbegin(), m_drawers.cend(), [&](const Registered& registered) {
        return registered.key == drawer && registered.text == text;
    });
    if (known)
        return;
    m_drawers.append(Registered{drawer, drawer, text});
    // On destruction, every entry keyed to that drawer is removed.
    connect(drawer, &QObject::destroyed, this, [this](QObject* gone) {
        m_drawers.erase(std::remove_if(m_drawers.begin(), m_drawers.end(),
                                       [gone](const Registered& registered) { return registered.key == gone; }),
                        m_drawers.end());
    });
}

void CProgressMessage::showMessage(const QString& text, int msec)
{
    // A message still shown is not replaced.
    if (m_timer.isActive())
        return;
    m_timer.setInterval(msec);
    for (const Registered& entry : qAsConst(m_drawers)) {
        CProgressDrawer* drawer = entry.drawer;
        // A visible box shows a render in progress and keeps saying so.
        if (!drawer || drawer->isVisible())
            continue;
        drawer->setText(text);
        drawer->updatePosition();
        // Disabled so that render progress calls cannot hide or retitle the box while the message
        // runs.
        drawer->setProgressEnabled(false);
        drawer->show();
    }
    // A single timer covers every drawer, so msec from the first call sets the time for all of
    // them.
    m_timer.start();
    // Painted now, before the caller goes on with its work.
    QApplication::processEvents();
}

// Restores each entry's registered text, turns progress back on and hides the drawer. This also
// hides drawers that showMessage skipped because they were visible.
void CProgressMessage::onTimerEvent()
{
    for (const Registered& entry : qAsConst(m_drawers)) {
        CProgressDrawer* drawer = entry.drawer;
        if (!drawer)
            continue;
        drawer->setText(entry.text);
        drawer->setProgressEnabled(true);
        drawer->hide();
    }
}
