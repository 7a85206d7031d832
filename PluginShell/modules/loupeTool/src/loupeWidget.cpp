#include "loupeTool/loupeWidget.h"

#include "baseImageView/baseGraphicsView.h"
#include "baseImageView/sceneInterface.h"
#include "baseStandaloneApplication/applicationInterface.h"
#include "engineHelpers/CEutils.h"
#include "interfaces/IProcessEngine.h"
#include "loupeTool/loupeGraphicsView.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

const char* const kNoShadow = "#loupeWidget #graphicsViewLoupeWidget { border: none; } ";
const char* const kShadow = "#loupeWidget #graphicsViewLoupeWidget { border: solid red;border-width: 1px 3px 5px 3px; "
                            "border-image: url(:/icons/loupeShadow/shadow.png) 1px 3px 5px 3px; } ";

// The loupe asks for a render once its view has kept still this long.
constexpr qint64 kRestMs = 200;

// One direction of the loupe's rectangle: its offset and its extent in scene pixels.
void loupeSpan(const QScrollBar* bar, int viewportExtent, double zoom, qreal sceneExtent, double rounding,
               int* offset, int* extent)
{
    *extent = int(viewportExtent / zoom + 0.5);
    *offset = 0;
    const int range = bar->maximum() - bar->minimum();
    if (range != 0)
        *offset = int(double(bar->value()) / range * (int(sceneExtent) - *extent) + rounding);
}

// The part of the uncropped after picture that the engine shows, as fractions of it; the whole
// picture while no crop is in force (a geometric tool is open, or the crop is off).
QRectF afterPictureCrop()
{
    IProcessEngine* engine = getApplicationProcessEngine();
    const QRectF crop = engine ? engine->getEffectiveCropRect() : QRectF();
    return crop.isValid() && !crop.isEmpty() ? crop : QRectF(0, 0, 1, 1);
}

// The rectangle shifted back inside the bounds, right and bottom edges first.
QRectF movedInside(QRectF rect, const QRectF& bounds)
{
    if (rect.right() > bounds.right())
        rect.translate(bounds.right() - rect.right(), 0);
    if (rect.left() < bounds.left())
        rect.translate(bounds.left() - rect.left(), 0);
    if (rect.bottom() > bounds.bottom())
        rect.translate(0, bounds.bottom() - rect.bottom());
    if (rect.top() < bounds.top())
        rect.translate(0, bounds.top() - rect.top());
    return rect;
}

} // namespace

CLoupeWidget::CLoupeWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    buildForm();
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &CLoupeWidget::onScrollBarsChanged);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this, &CLoupeWidget::onScrollBarsChanged);
    m_view->setInteractive(false);

    m_scrollBarsTimer.setSingleShot(true);
    m_scrollBarsTimer.setInterval(100);
    connect(&m_scrollBarsTimer, &QTimer::timeout, this, &CLoupeWidget::onscrollBarsTimer);

    m_expandedWidget->setVisible(m_expandedBox->isChecked());
    connect(m_expandedBox, &QCheckBox::toggled, this, &CLoupeWidget::onSetExpanded);
    connect(m_zoomBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CLoupeWidget::onZoomLevelChanged);
    connect(m_advancedModeBox, &QCheckBox::toggled, this, &CLoupeWidget::onAdvansedMode);
    loadSettings();
    // Scene items that record the view scale while painting know the loupe by this name.
    ASSERT_X(m_view->objectName() == "graphicsViewLoupe", "the loupe's view has another name");
}

CLoupeWidget::~CLoupeWidget()
{
    saveSettings();
}

void CLoupeWidget::loadSettings()
{
    ORVO_lmrv2::CSettings settings;
    m_expandedBox->setChecked(settings.value("app_loupeExpanded", true).toBool());
    m_advancedModeBox->setChecked(settings.value("app_loupeAdvanceMode", true).toBool());
    m_zoomBox->setCurrentIndex(settings.value("app_loupeZoom", 0).toInt());
}

void CLoupeWidget::saveSettings()
{
    ORVO_lmrv2::CSettings settings;
    settings.setValue("app_loupeExpanded", m_expandedBox->isChecked());
    settings.setValue("app_loupeAdvanceMode", m_advancedModeBox->isChecked());
    settings.setValue("app_loupeZoom", m_zoomBox->currentIndex());
}

void CLoupeWidget::setBeforeScene(QGraphicsScene* scene)
{
    m_beforeScene = scene;
}

void CLoupeWidget::setAfterScene(QGraphicsScene* scene)
{
    m_afterScene = scene;
}

void CLoupeWidget::connectToView(IViewInterface* view)
{
    auto* source = qobject_cast<CBaseGraphicsView*>(view ? view->getQObject() : nullptr);
    ASSERT_X_RETURN(source, "the loupe follows the preview views");
    connect(source, &CBaseGraphicsView::mouseEnteredOnView, this, &CLoupeWidget::onMouseEnteredOnView);
    connect(source, &CBaseGraphicsView::mouseLeavedFromView, this, &CLoupeWidget::onMouseLeavedFromView);
    connect(source, &CBaseGraphicsView::mouseOnScenePoint, this, &CLoupeWidget::onMouseOnScenePoint);
    connect(source, &CBaseGraphicsView::mouseLeaveScene, this, &CLoupeWidget::onMouseLeaveScene);
    connect(source, &CBaseGraphicsView::mousePressSignal, this, &CLoupeWidget::onMousePressed);
    connect(source, &CBaseGraphicsView::mouseReleaseSignal, this, &CLoupeWidget::onMouseReleased);
}

bool CLoupeWidget::showsBeforeScene() const
{
    return m_view->scene() && m_view->scene() == m_beforeScene;
}

bool CLoupeWidget::followsOnlyToolActions() const
{
    return m_advancedModeBox->isChecked();
}

QRect CLoupeWidget::getHiResLoupeRect(const QRectF& sceneRect) const
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    // Across truncated, down rounded.
    loupeSpan(m_view->horizontalScrollBar(), m_view->viewport()->width(), m_zoomFactor, sceneRect.width(), 0, &x, &w);
    loupeSpan(m_view->verticalScrollBar(), m_view->viewport()->height(), m_zoomFactor, sceneRect.height(), 0.5, &y,
              &h);
    return QRect(x, y, w, h);
}

QRect CLoupeWidget::shownPlace() const
{
    if (m_view->isFrozen())
        return m_requestedRect.toRect();
    return m_view->scene() ? getHiResLoupeRect(m_view->scene()->sceneRect()) : QRect();
}

void CLoupeWidget::onMouseOnScenePoint(QPointF point, bool isBefore, bool isMousePressed)
{
    if (!followsOnlyToolActions() || ((m_toolActive || m_handActive) && isMousePressed))
        moveToScenePoint(point, isBefore);
}

void CLoupeWidget::moveToScenePoint(const QPointF& point, bool isBefore)
{
    // The picture the point lies on: a view reports points of the picture
    // before while a held press or Ctrl+D shows it.
    QGraphicsScene* pointScene = isBefore ? m_beforeScene : m_afterScene;
    if (m_view->scene() != pointScene)
        m_view->setScene(pointScene);
    // The rendered picture no longer matches: the live scene shows.
    m_view->setLoupePixmap(QPixmap());
    m_view->unfreezeView();
    m_requestPending = false;
    m_view->centerOn(point);
    const QRectF shown = m_view->scene() ? m_view->scene()->sceneRect() : QRectF();
    showShadow(shown.width() >= m_view->width() && shown.height() >= m_view->height());
}

void CLoupeWidget::onScrollBarsChanged()
{
    if (!m_view->scene())
        return;
    if (!m_scrollBarsTimer.isActive())
        m_scrollBarsTimer.start();
    m_lastScroll.start();
}

void CLoupeWidget::onscrollBarsTimer()
{
    if (m_lastScroll.isValid() && m_lastScroll.elapsed() < kRestMs) {
        m_scrollBarsTimer.start();
        return;
    }
    if (m_view->scene())
        emit processLoupeRect(showsBeforeScene(), getHiResLoupeRect(m_view->scene()->sceneRect()));
}

void CLoupeWidget::requestLoupeRect()
{
    m_view->freezeView();
    // Following has ended: a rest of the view from now on is no rest of the mouse.
    m_scrollBarsTimer.stop();
    if (m_requestPending || !m_view->scene())
        return;
    const QRectF sceneRect = m_view->scene()->sceneRect();
    const QRect rect = getHiResLoupeRect(sceneRect);
    emit processLoupeRect(showsBeforeScene(), rect);
    m_requestPending = true;
    m_requestedRect = rect;
    m_requestedInitial = showsBeforeScene();
    m_requestSceneRect = sceneRect;
    m_requestCrop = m_requestedInitial ? QRectF(0, 0, 1, 1) : afterPictureCrop();
}

void CLoupeWidget::followTheCropInForce()
{
    const QRectF crop = m_requestedInitial ? QRectF(0, 0, 1, 1) : afterPictureCrop();
    if (crop == m_requestCrop)
        return;
    // The same place of the uncropped picture, in the picture as it is cropped now.
    const QSizeF uncropped(m_requestSceneRect.width() / m_requestCrop.width(),
                           m_requestSceneRect.height() / m_requestCrop.height());
    const QPointF shift((m_requestCrop.x() - crop.x()) * uncropped.width(),
                        (m_requestCrop.y() - crop.y()) * uncropped.height());
    m_requestSceneRect =
        QRectF(0, 0, qRound(crop.width() * uncropped.width()), qRound(crop.height() * uncropped.height()));
    m_requestedRect = movedInside(m_requestedRect.translated(shift), m_requestSceneRect);
    m_requestCrop = crop;
}

void CLoupeWidget::askAgainForTheStillPicture()
{
    if (!m_view->isFrozen() || m_requestedRect.isNull())
        return;
    followTheCropInForce();
    emit processLoupeRect(m_requestedInitial, m_requestedRect.toRect());
}

void CLoupeWidget::onTransformOutParamsChanged()
{
    // The automatic crop of a changed picture is known once its result is in.
    if (!m_view->isFrozen() || m_requestedRect.isNull() || m_requestedInitial || afterPictureCrop() == m_requestCrop)
        return;
    followTheCropInForce();
    emit processLoupeRect(m_requestedInitial, m_requestedRect.toRect());
}

void CLoupeWidget::onMouseLeaveScene()
{
    requestLoupeRect();
}

void CLoupeWidget::onMouseLeavedFromView()
{
    requestLoupeRect();
    // The frozen picture stays on show.
    m_lastScene = m_view->scene();
    m_view->setScene(nullptr);
}

void CLoupeWidget::onMouseReleased()
{
    m_mousePressed = false;
    if (followsOnlyToolActions())
        requestLoupeRect();
}

void CLoupeWidget::onAdvansedMode(bool advanced)
{
    if (advanced && !((m_toolActive || m_handActive) && m_mousePressed))
        requestLoupeRect();
}

void CLoupeWidget::onLeaveHandTool()
{
    if (!m_handActive)
        return;
    m_handActive = false;
    if (followsOnlyToolActions() && !m_toolActive)
        requestLoupeRect();
}

void CLoupeWidget::onEnterHandTool()
{
    m_handActive = true;
}

void CLoupeWidget::onMouseEnteredOnView(bool isBefore)
{
    m_view->setScene(isBefore ? m_beforeScene : m_afterScene);
}

void CLoupeWidget::onMousePressed(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        m_mousePressed = true;
}

void CLoupeWidget::onToolStateIsChanged(bool isAnyToolActive)
{
    const bool toolClosed = m_toolActive && !isAnyToolActive;
    m_toolActive = isAnyToolActive;
    // The still picture was drawn with the tool over the picture the tool had
    // not yet changed: the same place is asked for again, once the other
    // listeners of the tool's close have put their parameters in force (the
    // crop module turns the crop back on after a geometric tool).
    if (toolClosed && m_view->isFrozen() && !m_requestedRect.isNull())
        QMetaObject::invokeMethod(this, &CLoupeWidget::askAgainForTheStillPicture, Qt::QueuedConnection);
}

void CLoupeWidget::onSetExpanded(bool expanded)
{
    m_expandedWidget->setVisible(expanded);
}

void CLoupeWidget::showShadow(bool show)
{
    const QString sheet = show ? kShadow : kNoShadow;
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
}

void CLoupeWidget::onZoomLevelChanged(int level)
{
    m_zoomFactor = level == 1 ? 2.0 : 1.0;
    m_view->setTransform(QTransform::fromScale(m_zoomFactor, m_zoomFactor));
    if (m_requestedRect.isNull())
        return;
    // The request follows what the view now shows.
    QRectF& rect = m_requestedRect;
    if (level == 1) {
        rect = QRectF(rect.x() + rect.width() / 4, rect.y() + rect.height() / 4, rect.width() / 2, rect.height() / 2);
    } else {
        rect = QRectF(rect.x() - rect.width() / 2, rect.y() - rect.height() / 2, rect.width() * 2, rect.height() * 2);
        rect = movedInside(rect, m_requestSceneRect);
    }
    emit processLoupeRect(m_requestedInitial, rect.toRect());
}

void CLoupeWidget::onLoupeImageProcessed(const PixelDataPtr& image, QRect rect)
{
    const bool fits = image && image->Width() == rect.width() && image->Height() == rect.height();
    ASSERT_X_RETURN(fits, "a loupe render that is not the size of its rectangle");
    // A render asked for before the loupe moved on, or for another place, is not shown.
    if (rect != shownPlace())
        return;
    LOG_DEBUG("Try to convert Orvo image to Qt image");
    const QImage converted = pixelDataToQImage(image);
    LOG_DEBUG("Try to convert Qt image to Qt pixmap");
    QPixmap picture = QPixmap::fromImage(converted);

    ISceneInterface* tools = dynamic_cast<ISceneInterface*>(m_view->scene());
    if (!tools)
        tools = dynamic_cast<ISceneInterface*>(m_lastScene.data());
    if (tools) {
        const QPixmap overlay = tools->getToolsPixmap(rect);
        if (!overlay.isNull()) {
            ASSERT_X(overlay.size() == picture.size(), "the tools are not the size of the loupe picture");
            QPainter(&picture).drawPixmap(0, 0, overlay);
        }
    }
    const int factor = int(m_zoomFactor);
    m_view->setLoupePixmap(picture.scaled(picture.width() * factor, picture.height() * factor, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
}

void CLoupeWidget::resetBeforeOpen()
{
    m_mousePressed = false;
    m_scrollBarsTimer.stop();
    m_view->resetView();
    m_toolActive = false;
    m_requestedRect = QRectF();
    m_requestSceneRect = QRectF();
    m_lastScene = nullptr;
    showShadow(false);
}

void CLoupeWidget::showInitialScene()
{
    showShadow(true);
    m_view->setScene(m_beforeScene);
    if (m_beforeScene)
        moveToScenePoint(m_beforeScene->sceneRect().center(), true);
}

void CLoupeWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit heightIsChanged(height() + 2);
}

void CLoupeWidget::showEvent(QShowEvent* event)
{
    if (m_firstShow) {
        // Laid out once expanded, so that collapsing and expanding keep its size.
        m_firstShow = false;
        const bool expanded = !m_expandedWidget->isHidden();
        m_expandedWidget->setVisible(true);
        m_expandedWidget->setVisible(expanded);
    }
    QWidget::showEvent(event);
}
