#pragma once

#include <QCoreApplication>

class QPaintEvent;
class QWidget;

// The invitation to drop a picture, written into an empty view of a
// standalone run. A view owns its drawer and lets it paint last.
class CStartTextDrawer
{
    Q_DECLARE_TR_FUNCTIONS(CStartTextDrawer)

public:
    CStartTextDrawer() = default;

    void draw(QPaintEvent* event, QWidget* viewport, bool imageEmpty, bool pictureLoaded);
};
