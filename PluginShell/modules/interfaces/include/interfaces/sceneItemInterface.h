#pragma once

#include <QString>
#include <QtPlugin>

// What the views and the test scripts know of an item that a correction puts
// on a scene (nodes, edges, the crop's items). Reached from a QGraphicsItem by
// dynamic_cast; an item without it is part of the picture for the views.
// The answers never change during an item's life.
class ISceneItemInterface
{
public:
    virtual ~ISceneItemInterface() = default;

    // The views treat a passive item as if nothing were there.
    virtual bool isPassiveItem() const = 0;
    // The item stands for a point: a press on it reports its position.
    virtual bool isPointItem() const = 0;
    // Unique in the program: test scripts find items by it.
    virtual QString itemName() const = 0;
};

Q_DECLARE_INTERFACE(ISceneItemInterface, "D37A558B-CCB8-4C1F-8A44-947CEF4A7A15")
