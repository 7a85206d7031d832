/*
 * A scene item for the tests: a green 10 x 10 square centred on its origin, which reports the name
 * and the passive and point flags it was built with.
 */
#pragma once

// Items a correction would put on a scene, as the views see them.

#include "interfaces/sceneItemInterface.h"

#include <QBrush>
#include <QGraphicsRectItem>
#include <QPen>

class TestSceneItem : public QGraphicsRectItem, public ISceneItemInterface
{
public:
    TestSceneItem(const QString& name, bool passive, bool point)
        : QGraphicsRectItem(-5, -5, 10, 10), m_name(name), m_passive(passive), m_point(point)
    {
        setBrush(Qt::green);
        setPen(Qt::NoPen);
        // A z value of 300 puts it above sibling items that have a lower z.
        setZValue(300);
    }

    bool isPassiveItem() const override { return m_passive; }
    bool isPointItem() const override { return m_point; }
    QString itemName() const override { return m_name; }

private:
    QString m_name;
    bool m_passive;
    bool m_point;
};
