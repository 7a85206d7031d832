#pragma once

#include "standalone/pixelDataPtr.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

class CLoupeGraphicsView;
class IViewInterface;
class QCheckBox;
class QComboBox;
class QGraphicsScene;
class QMouseEvent;

// The loupe panel: the picture under the mouse at 100 % or 200 % of its
// pixel size, the initial or the corrected picture after the view the mouse
// is in. It follows the mouse with the preview scenes' pictures and, once the
// mouse has rested for 200 ms, asks the engine for a full-quality render of
// exactly what it shows, with the correction tools drawn over it. In the
// mode "Display only tools actions" it follows the mouse only while a
// correction tool or the hand tool is being dragged. When a tool closes, the
// still picture it leaves is asked for again, without the tool; a still
// picture stays on its place of the picture when the crop in force changes.
class CLoupeWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CLoupeWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~CLoupeWidget() override;

    // The scenes are not owned.
    void setBeforeScene(QGraphicsScene* scene);
    void setAfterScene(QGraphicsScene* scene);
    void connectToView(IViewInterface* view);
    // Before another picture is opened: nothing shown, nothing asked for.
    void resetBeforeOpen();
    // Live on the centre of the initial picture, after the first render of a picture.
    void showInitialScene();
    void loadSettings();
    void saveSettings();
    // The part of the scene the loupe view shows, in scene pixels.
    QRect getHiResLoupeRect(const QRectF& sceneRect) const;
    CLoupeGraphicsView* loupeView() const { return m_view; }

signals:
    void processLoupeRect(bool initial, const QRect& rect);
    void heightIsChanged(int height);

public slots:
    void onLoupeImageProcessed(const PixelDataPtr& image, QRect rect);
    void onSetExpanded(bool expanded);
    void onAdvansedMode(bool advanced);
    void onMouseEnteredOnView(bool isBefore);
    void onMouseLeavedFromView();
    void onMouseLeaveScene();
    void onToolStateIsChanged(bool isAnyToolActive);
    void onEnterHandTool();
    void onLeaveHandTool();
    void onMousePressed(QMouseEvent* event);
    void onMouseReleased();
    void onMouseOnScenePoint(QPointF point, bool isBefore, bool isMousePressed);
    void onZoomLevelChanged(int level);
    void onScrollBarsChanged();
    void onscrollBarsTimer();
    void showShadow(bool show);
    // A result of the engine: a still loupe whose place the crop in force has
    // moved (an automatic crop known only now, an Undo) asks for it again.
    void onTransformOutParamsChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void moveToScenePoint(const QPointF& point, bool isBefore);
    // Freezes the view and, once per stop of following, asks for its render.
    void requestLoupeRect();
    // The still picture's place asked for again, as the picture is now.
    void askAgainForTheStillPicture();
    // The requested place moved into the after picture as the crop in force
    // now cuts it (the crop is off while a geometric tool is open).
    void followTheCropInForce();
    bool showsBeforeScene() const;
    // The place whose render the loupe shows: the place on screen while it
    // follows, the still picture's place while it is frozen.
    QRect shownPlace() const;
    bool followsOnlyToolActions() const;

    bool m_requestPending = true;
    bool m_toolActive = false;
    bool m_handActive = false;
    bool m_mousePressed = false;
    double m_zoomFactor = 1.0;
    QCheckBox* m_expandedBox = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QWidget* m_expandedWidget = nullptr;
    QWidget* m_viewFrame = nullptr;
    CLoupeGraphicsView* m_view = nullptr;
    QCheckBox* m_advancedModeBox = nullptr;
    QPointer<QGraphicsScene> m_beforeScene;
    QPointer<QGraphicsScene> m_afterScene;
    QPointer<QGraphicsScene> m_lastScene;
    QTimer m_scrollBarsTimer;
    QElapsedTimer m_lastScroll;
    QRectF m_requestSceneRect;
    QRectF m_requestedRect;
    // The crop in force on the requested picture, as fractions of the uncropped picture.
    QRectF m_requestCrop{0, 0, 1, 1};
    bool m_requestedInitial = false;
    bool m_firstShow = true;
};
