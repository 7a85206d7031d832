#pragma once

#include "interfaces/sceneItemInterface.h"

#include <QFont>
#include <QGraphicsRectItem>
#include <QObject>
#include <QTimer>

class QGraphicsItemGroup;

// A small rounded label with the crop's size, beside the frame's bottom-right
// corner, shown for two seconds after each change of the crop or each time
// the pointer enters a crop item (unless the user switched size labels off).
class CCropSizeLabel : public QObject, public QGraphicsRectItem, public ISceneItemInterface
{
    Q_OBJECT
    Q_INTERFACES(ISceneItemInterface)

public:
    CCropSizeLabel(QGraphicsItemGroup* items, const QString& name);

    bool isPassiveItem() const override { return false; }
    bool isPointItem() const override { return false; }
    QString itemName() const override { return m_name; }

    // The text in the size unit now chosen, and the label's width for it.
    void updateSize();
    // 10 screen pixels right of and below the crop's bottom-right corner, or
    // on the other side where the scene ends.
    void updatePosition();
    void showForAWhile();
    QString text() const { return m_text; }
    QRectF cropRect() const { return m_cropRect; }

    QByteArray toByteArray() const;
    void restoreState(const QByteArray& state);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

public slots:
    void onCropRectChanged(QRectF rect);
    void onHideTimer();

private:
    QTimer m_hideTimer;
    QRectF m_cropRect;
    QFont m_font;
    QString m_text;
    QString m_name;
};
