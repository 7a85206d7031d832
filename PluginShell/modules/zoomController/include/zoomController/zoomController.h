#pragma once

#include "utilsDll/singleton.h"

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTimer>

class CZoomComboBox;
class CZoomSlider;
class IProcessEngine;
class IViewInterface;
class QMouseEvent;
class QWidget;

// The one zoom, an integer percentage, of all preview views. It answers the
// views' wheel, double click, fit changes and scene switches, owns the zoom
// slider, the zoom box and the magnifier buttons, and keeps the picture
// point the user looks at in place: for every change it works out each
// view's scroll position and hands it to the position controller.
class CZoomController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxZoom = 200;

    static CZoomController* instance() { return ReleasableSingleton<CZoomController>::instance(); }
    // Destroys the object; the next instance() builds a fresh one.
    static void releaseInstance() { ReleasableSingleton<CZoomController>::release(); }

    // Also hands the engine the source of the views' zoom for its sharp renders.
    void setProcessEngine(IProcessEngine* engine);
    // Another name of setProcessEngine, kept for the application shell's callers.
    void setApplication(IProcessEngine* engine) { setProcessEngine(engine); }
    // A secondary view follows the others but never leads: it is never the
    // reference view and never gives the fit zoom.
    void addView(IViewInterface* view, bool secondary);
    int fitZoom() const { return m_fitZoom; }
    int minZoom() const { return m_minZoom; }
    int currentZoom() const { return m_currentZoom; }
    // The zooms that zooming in and out steps through, ascending.
    QList<int> zoomSteps() const;
    // The next double click at fit is the first again.
    void resetRememberedZoom();
    // The double click zooms only while the hand tool is the active tool;
    // the hand tool tells.
    void setHandToolActive(bool active) { m_handToolActive = active; }
    CZoomComboBox* zoomComboBox() const;
    QWidget* zoomComboWidget() const { return m_comboHolder; }
    QWidget* zoomSliderWidget() const { return m_sliderHolder; }

signals:
    void zoomChanged(int zoom);

public slots:
    void onFitToViewZoomIsChanged(IViewInterface* view);
    void onViewActivityChanged(IViewInterface* view);
    void onUpdateCenters(IViewInterface* view, QSizeF& offset, QPointF& beforeMousePoint, QPointF& afterMousePoint,
                         bool isUpdateViewPosition = false);
    void onZoomIn(IViewInterface* view, QPoint mousePoint);
    void onZoomOut(IViewInterface* view, QPoint mousePoint);
    void onZoomChanged(int zoom);
    void onZoomDefault();
    void onFit();
    void onMin();
    void onMouseDoubleClickEvent(QMouseEvent* event, IViewInterface* view);
    void setViewZoom(bool isPositionNeedUpdate);
    void onZoomMinus();
    void onZoomPlus();
    void onDoubleClickDelayTimer();

private:
    friend class ReleasableSingleton<CZoomController>;
    CZoomController();
    ~CZoomController() override;

    void buildSlider();
    void buildComboBox();
    // The first visible view that is not secondary, in key order; null without one.
    IViewInterface* referenceView() const;
    bool isRegistered(IViewInterface* view) const { return view && m_views.contains(view); }
    // The positions that keep the picture point under the view position at the current zoom.
    void keepPointAt(IViewInterface* view, const QPointF& viewPos);

    IProcessEngine* m_engine = nullptr;
    // Keyed by the view; the flag marks a secondary view.
    QMap<IViewInterface*, bool> m_views;
    // The widgets live in the tool bar that adopts their holders.
    QPointer<CZoomSlider> m_slider;
    QPointer<QWidget> m_sliderHolder;
    QPointer<CZoomComboBox> m_comboBox;
    QPointer<QWidget> m_comboHolder;
    int m_currentZoom = 24;
    int m_fitZoom = 24;
    int m_minZoom = 24;
    int m_rememberedZoom = 150;
    QTimer m_doubleClickTimer;
    bool m_zoomInPending = false;
    bool m_doubleClickSeen = false;
    bool m_handToolActive = false;
};
