#pragma once

#include <QScrollArea>

// A scroll area that the wheel and the Up and Down keys do not scroll: what
// it holds uses them itself.
class CScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CScrollArea(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
