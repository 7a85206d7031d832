#pragma once

#include "interfaces/sceneItemInterface.h"

#include <QGraphicsRectItem>
#include <QObject>

// The mask that darkens the picture outside the crop while a geometric tool
// is open, so the user sees what the crop will keep. The views treat it as
// part of the picture.
class CCropOverlayRect : public QObject, public QGraphicsRectItem, public ISceneItemInterface
{
    Q_OBJECT
    Q_INTERFACES(ISceneItemInterface)

public:
    CCropOverlayRect(const QString& name, QGraphicsItem* parent = nullptr);

    bool isPassiveItem() const override { return true; }
    bool isPointItem() const override { return false; }
    QString itemName() const override { return m_name; }

    // When set, the next change of the scene rectangle hides the mask: the
    // cropped picture that brings it needs no mask.
    void setHideOnSceneRectChange(bool on);
    int maskAlpha() const { return m_maskAlpha; }
    QRectF cropRect() const { return m_cropRect; }

    // The crop and the item's position as fractions of the scene, and its visibility.
    QByteArray toByteArray() const;
    void restoreState(const QByteArray& state);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
    void onCropRectChanged(QRectF rect);
    // The mask's alpha is 255 less the opacity value, which is bounded to 0..255.
    void setBackgroundOpacity(int opacity);
    void sceneRectChanged();

private:
    QRectF m_cropRect;
    int m_maskAlpha = 100;
    bool m_hideOnSceneRectChange = false;
    QString m_name;
};
