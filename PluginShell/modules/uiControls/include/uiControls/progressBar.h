#pragma once

#include <QPixmap>
#include <QWidget>

// A download's progress: a filled bar with the bytes received, the bytes
// expected and the percentage written over it.
class CProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit CProgressBar(QWidget* parent = nullptr);

    // The whole percentage reached, as text.
    QString percentText() const;
    // "<part>/<total>    <percent>%", as drawn over the bar.
    QString progressText() const;
    qint64 part() const;
    qint64 total() const;

public slots:
    // A part or a total that is not positive shows nothing received.
    void setProgress(qint64 part, qint64 total);
    void setProgressPixmap(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int percent() const;

    QPixmap m_progressPixmap;
    qint64 m_part = 0;
    qint64 m_total = 0;
};
