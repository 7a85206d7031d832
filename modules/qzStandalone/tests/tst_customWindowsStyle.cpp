// The application's widget style: no focus rectangles, no etched disabled text.

#include "customWindowsStyle.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QtTest>

namespace {

// Paints one primitive onto a 40x40 white ARGB32 image, so the result can be compared pixel for
// pixel with blank().
QImage drawn(const QStyle& style, QStyle::PrimitiveElement element, const QStyleOption& option)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter);
    return image;
}

// Has the same size, format and fill as drawn()'s starting image, so equality with it means
// nothing was painted.
QImage blank()
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestCustomWindowsStyle : public QObject
{
    Q_OBJECT

private slots:
    void focusRectanglesAreNotDrawn()
    {
        CustomWindowsStyle style;
        QStyleOptionFocusRect focus;
        focus.rect = QRect(5, 5, 30, 30);
        focus.palette.setColor(QPalette::WindowText, Qt::black);
        // A black focus frame on white would show if it were drawn. Equality with the blank image
        // means the style paints nothing for PE_FrameFocusRect.
        QCOMPARE(drawn(style, QStyle::PE_FrameFocusRect, focus), blank());

        // Other primitives still reach the Windows style.
        QStyleOptionButton check;
        check.rect = QRect(5, 5, 13, 13);
        check.state = QStyle::State_Enabled | QStyle::State_On;
        // A checked, enabled box must change pixels. This shows the suppression is limited to the
        // focus frame.
        QVERIFY(drawn(style, QStyle::PE_IndicatorCheckBox, check) != blank());
    }

    void disabledTextIsNotEtched()
    {
        CustomWindowsStyle style;
        // Etching is switched off. The other hint must match baseStyle()'s answer, which shows
        // other hints are passed through unchanged.
        QCOMPARE(style.styleHint(QStyle::SH_EtchDisabledText), 0);
        QCOMPARE(style.styleHint(QStyle::SH_Menu_AllowActiveAndDisabled),
                 style.baseStyle()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled));
    }
};

QTEST_MAIN(TestCustomWindowsStyle)
#include "tst_customWindowsStyle.moc"
