/*
 * Gives the horizon tests a bench with the horizon module, its settings and its pane. The module
 * is built with one shared set of line-point pictures. Short accessors reach the before and after
 * line items.
 */
#pragma once

// What the horizon tests share: the module on a bench of the real engine,
// host, views and undo controller.

#include "qzHorizonCorrection/horizonCorrection.h"
#include "qzHorizonCorrection/horizonCorrectionItems.h"
#include "qzHorizonCorrection/horizonSettings.h"
#include "qzHorizonCorrection/horizonToolPane.h"

#include "baseStandaloneApplication/linePointPixmaps.h"
#include "moduleTestBench.h"
#include "qzBaseCorrection/rectangleNode.h"

#include <QPushButton>

// The static set is built once, on the first call, after the application exists, and lives until
// exit, so the module can keep this pointer beyond any one fixture.
inline const LinePointPixmaps* horizonNodePictures()
{
    static const LinePointPixmaps pictures{QPixmap(":/icons/keystoning/line-point.png"),
                                           QPixmap(":/icons/keystoning/line-point-pressed.png"),
                                           QPixmap(":/icons/keystoning/line-point-hover.png"),
                                           QPixmap(":/icons/keystoning/line-point-focused.png")};
    return &pictures;
}

// Each test that declares this fixture gets a new module, built with the shared pictures and 4.
struct HorizonFixture : ModuleTestBench<CHorizonCorrection, CHorizonSettings, CHorizonToolPane>
{
    HorizonFixture() : ModuleTestBench(new CHorizonCorrection(horizonNodePictures(), 4)) {}

    // The tests move these items' leftTop and rightTop nodes to lay a line on the before or after
    // picture.
    CHorizonCorrectionItems* before() const { return module->beforeLine(); }
    CHorizonCorrectionItems* after() const { return module->afterLine(); }
};
