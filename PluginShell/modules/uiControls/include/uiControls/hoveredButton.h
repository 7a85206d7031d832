#pragma once

#include <QPushButton>

// A push button drawn with the focus look while the mouse is over it, and
// never with it while the mouse is away.
class CHoveredButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CHoveredButton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hovered = false;
};
