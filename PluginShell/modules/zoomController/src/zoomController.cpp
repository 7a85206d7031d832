#include "zoomController/zoomController.h"

CZoomController* CZoomController::instance()
{
    static CZoomController* const controller = new CZoomController();
    return controller;
}
