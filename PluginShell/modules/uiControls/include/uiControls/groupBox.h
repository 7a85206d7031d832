#pragma once

#include <QGroupBox>

// A group box that collapses to its title row while unchecked; a click on
// the title row toggles it.
class CGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit CGroupBox(QWidget* parent = nullptr);

public slots:
    void onToggled(bool checked);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
