#pragma once

#include <QGraphicsView>
#include <QPixmap>

// The loupe's view of a preview scene. While the loupe follows the mouse it
// shows the live scene, with the engine's full-quality render of what it
// shows laid over it once that arrives; otherwise it is frozen and paints a
// still picture.
class CLoupeGraphicsView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit CLoupeGraphicsView(QWidget* parent = nullptr);

    // Keeps what the view shows now as its still picture.
    void freezeView();
    void unfreezeView();
    bool isFrozen() const { return m_frozen; }
    // The rendered picture: the still picture while frozen, else laid over
    // the live scene; a null picture removes it.
    void setLoupePixmap(const QPixmap& picture);
    QPixmap loupePixmap() const { return m_loupePicture; }
    // Frozen with nothing to show.
    void resetView();

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    QPixmap m_snapshot;
    bool m_frozen = true;
    QPixmap m_loupePicture;
};
