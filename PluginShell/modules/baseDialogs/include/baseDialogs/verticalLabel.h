#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QLabel>

// A label whose text reads from bottom to top. Only the text is painted:
// `leftMargin` pixels above the lower edge, its base line (pixel size + top
// margin) pixels right of the left edge.
class UTILSDLL_EXPORT CVerticalLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CVerticalLabel(QWidget* parent = nullptr);
    explicit CVerticalLabel(const QString& text, QWidget* parent = nullptr);
    ~CVerticalLabel() override;

    void setLeftMargin(int margin);
    void setTopMargin(int margin);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_leftMargin = 0;
    int m_topMargin = 0;
};
