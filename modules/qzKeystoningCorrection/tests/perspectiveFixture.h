/*
 * Shared setup for the perspective tests: a ModuleTestBench around a CKeystoningCorrection built
 * from the node pictures and 3, with shortcuts to the module's before and after item sets.
 */
#pragma once

// What the perspective tests share: the module on a bench of the real
// engine, host, views and undo controller.

#include "qzKeystoningCorrection/keystoningCorrection.h"
#include "qzKeystoningCorrection/keystoningSettings.h"
#include "qzKeystoningCorrection/keystoningToolPane.h"

#include "baseStandaloneApplication/linePointPixmaps.h"
#include "moduleTestBench.h"
#include "qzBaseCorrection/keystoning8PointsItems.h"
#include "qzBaseCorrection/rectangleNode.h"

#include <QGraphicsItemGroup>
#include <QPushButton>

// The pictures are static, so they load once and the returned pointer stays valid for every
// fixture's module.
inline const LinePointPixmaps* perspectiveNodePictures()
{
    static const LinePointPixmaps pictures{QPixmap(":/icons/keystoning/line-point.png"),
                                           QPixmap(":/icons/keystoning/line-point-pressed.png"),
                                           QPixmap(":/icons/keystoning/line-point-hover.png"),
                                           QPixmap(":/icons/keystoning/line-point-focused.png")};
    return &pictures;
}

struct PerspectiveFixture : ModuleTestBench<CKeystoningCorrection, CKeystoningSettings, CKeystoningToolPane>
{
    PerspectiveFixture()
        : ModuleTestBench(new CKeystoningCorrection(perspectiveNodePictures(), 3))
    {
    }

    CCorrectionItems* before() const { return module->beforeItems(); }
    CCorrectionItems* after() const { return module->afterItems(); }
};
