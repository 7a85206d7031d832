/*
 * Shows the result picture, and while the left button, Ctrl+D or a double click holds it, swaps in
 * the other scene at the same spot so the user can compare before and after. switchToOtherScene
 * saves the scene, scroll values and whether the zoom was at fit, then swaps. switchToThisScene
 * puts all of them back. While switched, m_switching silences visible-rect reports, apart from one
 * forced report for each swap. The other scene must be set with setOtherScene, and the swap is
 * refused while a correction tool is open.
 */
#include "baseImageView/beforeAfterView.h"

#include "baseImageView/viewCoordinatesConverter.h"
#include "baseStandaloneApplication/applicationInterface.h"
#include "interfaces/correctionIds.h"
#include "interfaces/correctionModuleHost.h"
#include "utilsDll/logging.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

CBeforeAfterView::CBeforeAfterView(QWidget* parent) : CBaseGraphicsView(parent)
{
    setInitial(false);
}

void CBeforeAfterView::initialize(bool withHalo, ICorrectionModuleHost* host, IMainWindowInterface* mainWindow,
                                  IProcessEngine* engine)
{
    m_host = host;
    CBaseGraphicsView::initialize(withHalo, mainWindow, engine);
}

void CBeforeAfterView::initialize(bool withHalo, ICorrectionModuleHost* host, IMainWindowInterface* mainWindow,
                                  IApplicationInterface* application)
{
    initialize(withHalo, host, mainWindow, application ? application->getProcessEngine() : nullptr);
}

void CBeforeAfterView::setOtherScene(QGraphicsScene* scene)
{
    m_otherScene = scene;
}

void CBeforeAfterView::setSceneSwitchingBlocked(bool blocked)
{
    m_switchingBlocked = blocked;
}

void CBeforeAfterView::onVisibleRectChanged(bool isDelayedRender)
{
    if (!m_switching)
        CBaseGraphicsView::onVisibleRectChanged(isDelayedRender);
}

bool CBeforeAfterView::switchToOtherScene(const QPoint& viewPos)
{
    // A missing host counts as a tool being open, so switching is refused. A non-null m_savedScene
    // means the view is already switched.
    const bool toolOpen = !m_host || m_host->currentCorrectionId() != CorrectionId::Empty;
    if (toolOpen || m_switchingBlocked || !m_otherScene || m_savedScene)
        return false;
    // An item grabbing the mouse, such as one being dragged, keeps its scene.
    if (scene() && scene()->mouseGrabberItem())
        return false;

    // The points come from this view's picture before the swap, and updateCenters carries them on
    // both switches.
    CViewCoordinatesConverter::getPoints(engine(), this, QPointF(viewPos), m_offset, m_initialPoint, m_resultPoint);
    setInitial(true);
    // The QPoint holds the vertical value in x and the horizontal one in y; switchToThisScene
    // reads them back the same way.
    m_savedScrollValues = QPoint(verticalScrollBar()->value(), horizontalScrollBar()->value());
    LOG_DEBUG("mousePressEvent fadeView");
    m_savedScene = scene();
    m_switching = true;
    // Fit only counts when this view is alone on screen; m_switching is already set, so the zoom
    // change below reports no rectangle.
    m_zoomWasFit = currentViewZoom() == fitToViewZoom() && !otherVisibleView();
    setAndConnectScene(m_otherScene);
    // The initial picture may have another size: at fit it is shown fitted too.
    if (m_zoomWasFit)
        setCurrentViewZoom(fitToViewZoom());
    emit updateCenters(this, m_offset, m_initialPoint, m_resultPoint, true);

    // Reported once for the other scene; scrolling while switched reports nothing.
    m_switching = false;
    // Forgetting the rectangle makes the other scene get its own sharp part even when the visible
    // rectangle is the same.
    forgetVisibleRect();
    onVisibleRectChanged(false);
    m_switching = true;

    LOG_DEBUG("mousePressEvent unfadeView");
    holdBackProcessingOverlay();
    emit switchedToOtherScene();
    return true;
}

bool CBeforeAfterView::switchToThisScene()
{
    if (!m_savedScene)
        return false;
    setInitial(false);
    setAndConnectScene(m_savedScene);
    // The saved scene gets the fit zoom of its own size, since the other scene may have a
    // different one.
    if (m_zoomWasFit) {
        setCurrentViewZoom(fitToViewZoom());
        m_zoomWasFit = false;
    }
    verticalScrollBar()->setValue(m_savedScrollValues.x());
    horizontalScrollBar()->setValue(m_savedScrollValues.y());
    emit updateCenters(this, m_offset, m_initialPoint, m_resultPoint, false);

    // Cleared before the report so that this report goes through and scrolling is reported again.
    m_switching = false;
    forgetVisibleRect();
    onVisibleRectChanged(false);
    m_savedScene = nullptr;
    holdBackProcessingOverlay();
    emit switchedToThisScene();
    return true;
}

void CBeforeAfterView::mousePressEvent(QMouseEvent* event)
{
    CBaseGraphicsView::mousePressEvent(event);
    // Only a press no scene item accepted, with the left button alone, starts a comparison.
    if (!event->isAccepted() && event->buttons() == Qt::LeftButton)
        switchToOtherScene(event->pos());
}

void CBeforeAfterView::mouseReleaseEvent(QMouseEvent* event)
{
    CBaseGraphicsView::mouseReleaseEvent(event);
    // Every release tries to switch back; with nothing saved it does nothing.
    switchToThisScene();
}

void CBeforeAfterView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // With no tool open a double click only compares; with a tool open it
    // reaches the zoom controller.
    if (event->buttons() == Qt::LeftButton) {
        // Restores first, so a double click that arrives while switched swaps again from the right
        // scene instead of being refused.
        switchToThisScene();
        if (switchToOtherScene(event->pos()))
            return;
    }
    CBaseGraphicsView::mouseDoubleClickEvent(event);
}

void CBeforeAfterView::onKeyPressEvent(QKeyEvent* event)
{
    // Only Ctrl+D switches.
    if (!(event->modifiers() & Qt::ControlModifier) || event->key() != Qt::Key_D)
        return;
    IMainWindowInterface* window = mainWindow();
    // The key repeats while held: one switch only.
    if ((window && window->isHandToolActive()) || m_keySwitchActive)
        return;
    // The flag is set even when the switch is refused, so key repeats stay ignored until the
    // release.
    m_keySwitchActive = true;
    if (switchToOtherScene(QPoint(width() / 2, height() / 2)))
        event->accept();
}

void CBeforeAfterView::onKeyReleaseEvent(QKeyEvent* event)
{
    if (!m_keySwitchActive)
        return;
    m_keySwitchActive = false;
    if (switchToThisScene())
        event->accept();
}

bool CBeforeAfterView::event(QEvent* event)
{
    // With the window inactive the key release may never arrive, so the switch ends here.
    if (event->type() == QEvent::WindowDeactivate)
        endKeySwitch();
    return CBaseGraphicsView::event(event);
}

void CBeforeAfterView::endKeySwitch()
{
    if (!m_keySwitchActive)
        return;
    m_keySwitchActive = false;
    switchToThisScene();
}
