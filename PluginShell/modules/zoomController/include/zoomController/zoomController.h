#pragma once

#include <QObject>

// The one zoom, in percent, of all preview views of the main window.
class CZoomController : public QObject
{
    Q_OBJECT

public:
    // Created on first use and kept until the process ends.
    static CZoomController* instance();

    int currentZoom() const { return m_currentZoom; }

private:
    CZoomController() = default;

    int m_currentZoom = 24;
};
