// The view's processing box, grid and caption.

#include "baseImageView/baseGraphicsView.h"

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/progressOverlay.h"
#include "baseImageView/startTextDrawer.h"
#include "baseImageView/viewDecorations.h"
#include "baseImageView/viewFonts.h"
#include "interfaces/IProcessEngine.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

constexpr int kMinGridSize = 5;
constexpr int kMaxGridSize = 200;
constexpr unsigned kDefaultGridColor = 0xb4cdcdcd;

} // namespace

// The box appears only when this is a new render and no zoom or switch is holding it back. A
// render that starts while the box is still up just cancels the pending hide.
void CBaseGraphicsView::onProcessingStarted()
{
    if (m_processing)
        // A render began within the stop delay of the last one: the box stays.
        m_stopProcessingTimer.stop();
    else if (s_overlayHeldBack.hasExpired())
        showProcessingOverlay();
    m_processing = true;
    update();
}

void CBaseGraphicsView::onProcessingFinished()
{
    ASSERT_X(m_processing, "processing finished without having started");
    // The box stays for another 500 ms, and onStopImageProcessingTimer takes it down unless a new
    // render starts first.
    m_stopProcessingTimer.start();
    // The first finished render lets the grid show, and fit-to-view zoom is reported again since
    // the picture may have a new size.
    m_waitingForFirstImage = false;
    emit fitToViewZoomIsChanged(this);
}

void CBaseGraphicsView::onStopImageProcessingTimer()
{
    ASSERT_X(m_processing, "the processing box ends without processing");
    hideProcessingOverlay();
    m_processing = false;
    viewport()->repaint();
}

void CBaseGraphicsView::showProcessingOverlay()
{
    // The main window cannot close while the box is shown; hideProcessingOverlay enables it again.
    if (m_mainWindow)
        m_mainWindow->setCloseEnabled(false);
    m_progressDrawer->updatePosition();
    m_progressDrawer->showProgress(true);
}

void CBaseGraphicsView::hideProcessingOverlay()
{
    m_progressDrawer->hideProgress(true);
    if (m_mainWindow)
        m_mainWindow->setCloseEnabled(true);
}

void CBaseGraphicsView::showGridOverlay(bool show)
{
    m_showGrid = show;
    update();
}

void CBaseGraphicsView::reloadGridOverlayParams()
{
    ORVO_lmrv2::CSettings settings;
    // Stored sizes are clamped to 5 to 200 pixels, so 300 draws a line every 200 px and 2 draws
    // one every 5 px.
    m_gridSize = qBound(kMinGridSize, settings.value("gridOverlay.size", 50).toInt(), kMaxGridSize);
    m_gridCompositionMode = settings.value("gridOverlay.compositionMode", 0).toInt();
    m_gridColor = QColor::fromRgba(settings.value("gridOverlay.color", kDefaultGridColor).toUInt());
    // A color stored with zero alpha would draw an invisible grid, so it is made opaque.
    if (m_gridColor.alpha() == 0)
        m_gridColor.setAlpha(255);
    update();
}

void CBaseGraphicsView::paintEvent(QPaintEvent* event)
{
    // The halo goes first so the scene paints over it.
    if (m_haloDrawer)
        m_haloDrawer->paint(event, viewport()->rect(), viewport());
    QGraphicsView::paintEvent(event);
    CBaseGraphicsScene* shown = baseScene();
    ASSERT_X(shown, "a view shows a scene that is not a preview scene");
    if (m_startTextDrawer && shown)
        m_startTextDrawer->draw(event, viewport(), shown->isImageEmpty(), m_engine && m_engine->isPictureLoaded());
}

void CBaseGraphicsView::drawForeground(QPainter* painter, const QRectF&)
{
    // In viewport pixels: neither the grid nor the caption scales.
    painter->save();
    // Drops the zoom transform so the drawing below is in viewport pixels.
    painter->resetTransform();
    if (m_showGrid && !m_waitingForFirstImage)
        drawGrid(painter);
    if (m_showCaption)
        drawCaption(painter);
    painter->restore();
}

void CBaseGraphicsView::drawGrid(QPainter* painter)
{
    // The grid covers only the part of the picture that is on screen, in viewport pixels.
    const QRect area = viewport()->rect() & mapFromScene(sceneRect()).boundingRect();
    // The caption drawn next keeps its own smoothing and composition.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setCompositionMode(QPainter::CompositionMode(m_gridCompositionMode));
    painter->setPen(QPen(m_gridColor, 1.0));
    // Lines start at the area's left edge and step by the grid size. For example, width 130 and
    // size 50 give k = 0, 1, 2, with lines at 0, 50 and 100.
    for (int k = 0; k * m_gridSize < area.width(); ++k) {
        const int x = area.left() + k * m_gridSize;
        painter->drawLine(x, area.top(), x, area.bottom());
    }
    for (int k = 0; k * m_gridSize < area.height(); ++k) {
        const int y = area.top() + k * m_gridSize;
        painter->drawLine(area.left(), y, area.right(), y);
    }
    painter->restore();
}

void CBaseGraphicsView::drawCaption(QPainter* painter)
{
    QFont font = viewFont();
    font.setPixelSize(15);
    painter->setFont(font);
    // A 125 x 25 box 25 px below the top edge, centred by starting 62 px left of the viewport's
    // middle.
    const QRectF box(viewport()->width() * 0.5 - 62, 25, 125, 25);
    painter->setPen(QColor(0, 0, 0, 255));
    painter->setBrush(QColor(30, 30, 30));
    painter->drawRect(box);
    painter->setPen(QColor(229, 229, 229));
    painter->drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, m_initial ? tr("Before") : tr("After"));
}
