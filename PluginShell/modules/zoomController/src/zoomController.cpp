// The zoom controller's widgets and the registration of the views.

#include "zoomController/zoomController.h"

#include "baseImageView/baseGraphicsView.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/logging.h"
#include "zoomController/zoomWidgets.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolButton>

namespace {

// A fixed-size button that never takes focus, so clicking it leaves the keyboard focus where it
// was.
QToolButton* magnifierButton(QWidget* parent, const QSize& size, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setMinimumSize(size);
    button->setMaximumSize(size);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Appends the shortcut in brackets, written the way the platform writes key sequences.
QString withShortcut(const QString& text, const QShortcut* shortcut)
{
    return text + " (" + shortcut->key().toString(QKeySequence::NativeText) + ")";
}

} // namespace

// The widgets are built first because the connections below need them. The slider's valueChanged
// and the box's zoomChanged feed onZoomChanged, and the controller's zoomChanged goes back to
// both. The widgets show those values with their signals blocked, which stops the loop.
CZoomController::CZoomController()
{
    buildSlider();
    buildComboBox();
    connect(this, &CZoomController::zoomChanged, m_slider, &CZoomSlider::onZoomChanged);
    connect(this, &CZoomController::zoomChanged, m_comboBox, &CZoomComboBox::onZoomChanged);
    connect(m_slider, &QSlider::valueChanged, this, &CZoomController::onZoomChanged);
    connect(m_comboBox, &CZoomComboBox::zoomChanged, this, &CZoomController::onZoomChanged);

    // A single 300 ms shot: a double click changes the cursor at once and applies the zoom only
    // when this fires.
    m_doubleClickTimer.setSingleShot(true);
    m_doubleClickTimer.setInterval(300);
    connect(&m_doubleClickTimer, &QTimer::timeout, this, &CZoomController::onDoubleClickDelayTimer);
}

CZoomController::~CZoomController()
{
    // The holders belong to the tool bar that adopted them; those nobody
    // adopted go with the controller.
    for (const QPointer<QWidget>& holder : {m_sliderHolder, m_comboHolder})
        if (holder && !holder->parent())
            delete holder.data();
}

void CZoomController::buildSlider()
{
    // The slider and its holder start without a parent; the layout below moves the slider into the
    // holder.
    m_slider = new CZoomSlider();
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_sliderHolder = new QWidget();
    m_sliderHolder->setObjectName("widget");

    QToolButton* zoomOut = magnifierButton(m_sliderHolder, QSize(11, 10), "smallLoupe");
    // As a window shortcut on the holder, this acts only once the holder sits in the active
    // window.
    auto* zoomOutKey = new QShortcut(QKeySequence("Ctrl+-"), m_sliderHolder, nullptr, nullptr, Qt::WindowShortcut);
    zoomOut->setToolTip(withShortcut(tr("Zoom Out"), zoomOutKey));
    connect(zoomOutKey, &QShortcut::activated, this, &CZoomController::onZoomMinus);
    // The button and Ctrl+- both step the slider down by 10 through onZoomMinus.
    connect(zoomOut, &QToolButton::clicked, this, &CZoomController::onZoomMinus);

    QToolButton* zoomIn = magnifierButton(m_sliderHolder, QSize(17, 16), "bigLoupe");
    auto* zoomInKey = new QShortcut(QKeySequence("Ctrl++"), m_sliderHolder, nullptr, nullptr, Qt::WindowShortcut);
    zoomIn->setToolTip(withShortcut(tr("Zoom In"), zoomInKey));
    // The plus sits on the equals key: Ctrl+= is the same command.
    auto* zoomInEquals = new QShortcut(QKeySequence("Ctrl+="), m_sliderHolder, nullptr, nullptr, Qt::WindowShortcut);
    connect(zoomInKey, &QShortcut::activated, this, &CZoomController::onZoomPlus);
    connect(zoomInEquals, &QShortcut::activated, this, &CZoomController::onZoomPlus);
    connect(zoomIn, &QToolButton::clicked, this, &CZoomController::onZoomPlus);

    // From left to right: small magnifier, slider, big magnifier, each followed by a 5 pixel gap
    // except the first.
    auto* layout = new QHBoxLayout(m_sliderHolder);
    layout->addWidget(zoomOut);
    layout->addSpacing(5);
    layout->addWidget(m_slider);
    layout->addSpacing(5);
    layout->addWidget(zoomIn);
    layout->addSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void CZoomController::buildComboBox()
{
    m_comboHolder = new QWidget();
    m_comboHolder->setObjectName("widget");
    m_comboBox = new CZoomComboBox(m_comboHolder);
    // Click focus only, so Tab never lands in the box.
    m_comboBox->setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QHBoxLayout(m_comboHolder);
    layout->addWidget(m_comboBox);
    layout->addSpacing(5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// A null engine is stored too but gets no zoom source.
void CZoomController::setProcessEngine(IProcessEngine* engine)
{
    m_engine = engine;
    if (!engine)
        return;
    // Read on the GUI thread when the engine queues a view's sharp render.
    const QPointer<CZoomController> self(this);
    // The guarded pointer lets the engine keep the callback after the controller is released; the
    // callback then answers 100.
    engine->setViewZoomSource([self] { return self ? self->currentZoom() : 100; });
}

void CZoomController::addView(IViewInterface* view, bool secondary)
{
    // Only a view whose QObject is a CBaseGraphicsView is accepted; for anything else the check
    // fails and the view is not added.
    auto* source = qobject_cast<CBaseGraphicsView*>(view ? view->getQObject() : nullptr);
    ASSERT_X_RETURN(source, "the zoom controller works with the preview views");
    // The destroyed hook is added only on first registration; registering the view again updates
    // its secondary flag.
    if (!m_views.contains(view))
        connect(source, &QObject::destroyed, this, [this, view] { m_views.remove(view); });
    m_views[view] = secondary;
    connect(source, &CBaseGraphicsView::fitToViewZoomIsChanged, this, &CZoomController::onFitToViewZoomIsChanged);
    connect(source, &CBaseGraphicsView::viewActivityChanged, this, &CZoomController::onViewActivityChanged);
    connect(source, &CBaseGraphicsView::zoomIn, this, &CZoomController::onZoomIn);
    connect(source, &CBaseGraphicsView::zoomOut, this, &CZoomController::onZoomOut);
    connect(source, &CBaseGraphicsView::zoomChanged, this, &CZoomController::onZoomChanged);
    connect(source, &CBaseGraphicsView::updateCenters, this,
            QOverload<IViewInterface*, QSizeF&, QPointF&, QPointF&, bool>::of(&CZoomController::onUpdateCenters));
    connect(source, &CBaseGraphicsView::mouseDoubleClickSignal, this, &CZoomController::onMouseDoubleClickEvent);
}

CZoomComboBox* CZoomController::zoomComboBox() const
{
    return m_comboBox.data();
}

// Clears only the seen flag. The remembered zoom stays, and the next double click's first-time
// check may turn it into 200.
void CZoomController::resetRememberedZoom()
{
    m_doubleClickSeen = false;
}

// QMap orders keys by pointer value, so this is the visible, non-secondary view with the lowest
// address.
IViewInterface* CZoomController::referenceView() const
{
    for (auto entry = m_views.cbegin(); entry != m_views.cend(); ++entry)
        if (!entry.value() && entry.key()->isViewVisible())
            return entry.key();
    return nullptr;
}
