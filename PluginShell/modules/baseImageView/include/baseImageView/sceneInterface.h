#pragma once

#include <QGraphicsScene>
#include <QPixmap>

// A preview scene as the rest of the program sees it; reached by dynamic_cast
// from a QGraphicsScene.
class ISceneInterface : public QGraphicsScene
{
public:
    explicit ISceneInterface(QObject* parent = nullptr) : QGraphicsScene(parent) {}

    // Neither the low- nor the high-resolution picture is there.
    virtual bool isImageEmpty() = 0;
    // The scene's items inside rect, without the pictures, on a transparent background.
    virtual QPixmap getToolsPixmap(const QRect& rect) = 0;
    virtual QObject* getQObject() = 0;
};
