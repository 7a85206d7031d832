#pragma once

#include "utilsDll/singleton.h"

#include <QMap>
#include <QObject>
#include <QPointF>

class IViewInterface;

// Where each preview view should be scrolled, as relative scroll positions
// (0 to 1 per direction, 0.5 centred), applied to all views together; the
// zoom controller and the hand tool work the positions out.
class CPositionController : public QObject
{
    Q_OBJECT

public:
    static CPositionController* instance() { return ReleasableSingleton<CPositionController>::instance(); }
    // Destroys the object; the next instance() builds a fresh one.
    static void releaseInstance() { ReleasableSingleton<CPositionController>::release(); }

    // The view starts centred; a view that is destroyed leaves by itself.
    void addView(IViewInterface* view);
    void setPosition(IViewInterface* view, QPointF position);
    QPointF position(IViewInterface* view) const { return m_positions.value(view, QPointF(0.5, 0.5)); }

public slots:
    // Every view to its stored position, hidden ones too, so they show the
    // right place when they appear.
    void onUpdateViewPosition();

private:
    friend class ReleasableSingleton<CPositionController>;
    CPositionController() = default;

    void forgetWhenDestroyed(IViewInterface* view);

    QMap<IViewInterface*, QPointF> m_positions;
};
