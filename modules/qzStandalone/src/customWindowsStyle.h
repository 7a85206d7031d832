#pragma once

#include <QProxyStyle>

// The application's widget style: the classic Windows style without focus
// rectangles and without etched disabled text.
class CustomWindowsStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CustomWindowsStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
