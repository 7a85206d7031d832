#pragma once

#include <QPointer>
#include <QWidget>

class LinkPainter;
class QTextEdit;
class QVBoxLayout;

// The message a settings panel shows when its correction cannot work as
// usual, with one link under it. Hidden until the panel shows it.
class CorrectionInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CorrectionInfoWidget(QWidget* parent = nullptr);

    // Rich text is recognised.
    void setText(const QString& text);
    // Without markup.
    QString text() const;
    void setLink(const QPixmap& icon, const QPixmap& hoverIcon, const QString& text);
    // Drops the bottom margin.
    void setTopMargin();

signals:
    void linkActivated();

protected:
    // The message grows to fit its text; it never shrinks back.
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* m_outerLayout;
    QPointer<LinkPainter> m_link;
    QPointer<QTextEdit> m_message;
};
