/*
 * Widget style built on Qt's Windows style that draws no focus rectangles and no etched disabled
 * text; every other element and hint is passed to the base style.
 */
#include "customWindowsStyle.h"

#include <QStyleFactory>

CustomWindowsStyle::CustomWindowsStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows")))
{
}

void CustomWindowsStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    // Drawing nothing for this element removes the dotted frame around focused widgets.
    if (element == PE_FrameFocusRect)
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

int CustomWindowsStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const
{
    // Zero turns off the embossed look of disabled text.
    if (hint == SH_EtchDisabledText)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
