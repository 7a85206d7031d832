#pragma once

#include <QWidget>

#include <memory>

// One picture fitted into the widget, never enlarged, with an optional
// caption over its centre and a drop shadow painted round it on the parent.
class CPixmapViewer : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool showShadow READ showShadow WRITE setShowShadow)
    Q_PROPERTY(Qt::AspectRatioMode aspectRatio READ aspectRatio WRITE setAspectRatio)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(QSize mandatoryPixmapSize READ mandatoryPixmapSize WRITE setMandatoryPixmapSize)
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit CPixmapViewer(QWidget* parent = nullptr);
    ~CPixmapViewer() override;

    bool showShadow() const;
    Qt::AspectRatioMode aspectRatio() const;
    QPixmap pixmap() const;
    QSize mandatoryPixmapSize() const;
    QString text() const;

    // Where the picture is drawn inside `rect`.
    QRect pixmapRect(const QRect& rect) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void setShowShadow(bool show);
    void setAspectRatio(Qt::AspectRatioMode mode);
    void setPixmap(const QPixmap& pixmap);
    void setMandatoryPixmapSize(const QSize& size);
    void setMandatoryPixmapSize();
    // Shown at the next repaint.
    void setText(const QString& text);
    void setText();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Private;

    void paintShadowOnParent(QWidget* parent);
    const QPixmap& pixmapToDraw();

    std::unique_ptr<Private> d;
};
