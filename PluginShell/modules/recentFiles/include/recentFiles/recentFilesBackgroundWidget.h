#pragma once

#include <QWidget>

// The start page behind the grid of recent pictures: grain and a framed panel.
class RecentFilesBackgroundWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecentFilesBackgroundWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
