#pragma once

#include <QGraphicsPixmapItem>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class CBaseGraphicsView;

// The eight pieces of the preview's drop shadow, loaded once and shared by
// the scenes and the pages.
const QList<QPixmap>& previewShadowPieces();

// The page that holds a view in the main window: paints a drop shadow round
// the part of the view that shows the picture.
class CShadowPage : public QWidget
{
    Q_OBJECT

public:
    explicit CShadowPage(QWidget* parent = nullptr);

    // The view whose picture the shadow frames; not owned.
    void setView(QWidget* view);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<CBaseGraphicsView> m_view;
};

// A soft halo behind a view's scene, at 30 % opacity. The two views of the
// pair show the two halves of one halo, the single view its middle.
class CHaloDrawer : public QPixmap
{
public:
    enum Position { LeftOfPair = 0, RightOfPair = 1, Single = 2 };

    CHaloDrawer() = default;

    // Takes effect when the halo is next composed (the view's size changes).
    void setPosition(int position) { m_position = position; }
    int position() const { return m_position; }
    void paint(QPaintEvent* event, QRect viewRect, QWidget* target);

private:
    int m_position = LeftOfPair;
};

// A picture on a scene that keeps its size on screen at every zoom, and can
// be anchored by its right or bottom side.
class CShadowGraphicsItem : public QGraphicsPixmapItem
{
public:
    explicit CShadowGraphicsItem(QGraphicsItem* parent = nullptr) : QGraphicsPixmapItem(parent) {}

    void setKeepWidth(bool keep) { m_keepWidth = keep; }
    void setKeepHeight(bool keep) { m_keepHeight = keep; }
    void setAnchoredRight(bool anchored) { m_anchoredRight = anchored; }
    void setAnchoredBottom(bool anchored) { m_anchoredBottom = anchored; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    bool m_keepWidth = false;
    bool m_keepHeight = false;
    bool m_anchoredRight = false;
    bool m_anchoredBottom = false;
};

// A widget covered by the halo picture, centred, at 30 % opacity.
class CHaloWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CHaloWidget(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_halo;
};
