#pragma once

#include <QPixmap>
#include <QWidget>

// A clickable link drawn by hand: an optional 16 x 16 icon and an underlined
// text, white with the hover icon while the pointer is over it.
class LinkPainter : public QWidget
{
    Q_OBJECT

public:
    explicit LinkPainter(QWidget* parent = nullptr);

    // The icon shows only when both pictures are set.
    void setLink(const QPixmap& icon, const QPixmap& hoverIcon, const QString& text);
    // The clickable area: the icon and the text, from the left edge, as high as the widget.
    QRect linkRect() const;

signals:
    void linkActivated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasIcons() const { return !m_icon.isNull() && !m_hoverIcon.isNull(); }
    int textWidth() const;

    bool m_hovered = false;
    QPixmap m_icon;
    QPixmap m_hoverIcon;
    QString m_text;
};
