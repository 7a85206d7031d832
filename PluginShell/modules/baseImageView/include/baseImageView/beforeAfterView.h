#pragma once

#include "baseImageView/baseGraphicsView.h"

#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

class ICorrectionModuleHost;
class QKeyEvent;

// A view that shows the initial picture in place of its own while the left
// button is held on the picture or Ctrl+D is held, at the same place of the
// picture, and switches back on release. Only while no correction tool is
// open: a press on the picture then belongs to nobody else.
class CBeforeAfterView : public CBaseGraphicsView
{
    Q_OBJECT

public:
    explicit CBeforeAfterView(QWidget* parent = nullptr);

    // The host is asked for the current correction; not owned.
    void initialize(bool withHalo, ICorrectionModuleHost* host, IMainWindowInterface* mainWindow,
                    IProcessEngine* engine);
    // The same, with the application's process engine.
    void initialize(bool withHalo, ICorrectionModuleHost* host, IMainWindowInterface* mainWindow,
                    IApplicationInterface* application);
    // The scene shown while switched: the initial picture's.
    void setOtherScene(QGraphicsScene* scene);
    void setSceneSwitchingBlocked(bool blocked) override;
    bool switchToOtherScene(const QPoint& viewPos);
    bool switchToThisScene();
    // Every key press and release of the main window while it is active.
    void onKeyPressEvent(QKeyEvent* event);
    void onKeyReleaseEvent(QKeyEvent* event);

public slots:
    void onVisibleRectChanged(bool isDelayedRender = false) override;

signals:
    void switchedToOtherScene();
    void switchedToThisScene();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // A key switch outlives the focus: the release goes to whichever window
    // has it then, so losing the focus ends the switch.
    void endKeySwitch();

    QPointer<QGraphicsScene> m_savedScene;
    QPointer<QGraphicsScene> m_otherScene;
    bool m_switching = false;
    bool m_keySwitchActive = false;
    bool m_switchingBlocked = false;
    // x: the vertical scroll bar's value, y: the horizontal one's.
    QPoint m_savedScrollValues;
    ICorrectionModuleHost* m_host = nullptr;
    QPointF m_initialPoint;
    QPointF m_resultPoint;
    QSizeF m_offset;
    bool m_zoomWasFit = false;
};
