#pragma once

#include <QPointer>
#include <QWidget>

class QSlider;

// How strongly the crop's mask darkens the picture, 0 to 255, remembered in
// the settings store. A double click puts it back to 100.
class CropOverlayOpacitySlider : public QWidget
{
    Q_OBJECT

public:
    explicit CropOverlayOpacitySlider(QWidget* parent = nullptr);

    // The stored value, or 100.
    static int savedOpacity();
    int value() const;
    void setValue(int value);
    // " 39% " for 100: the share of 255, truncated.
    QString percentText() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void valueChanged(int value);

public slots:
    void onValueChanged(int value);

private:
    QPointer<QSlider> m_slider;
};
