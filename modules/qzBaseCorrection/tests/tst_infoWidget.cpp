// The info message and its link, drawn offscreen.

#include "qzBaseCorrection/correctionInfoWidget.h"
#include "qzBaseCorrection/linkPainter.h"

#include <QSignalSpy>
#include <QTextEdit>
#include <QtTest>

namespace {

// The 16-pixel width is the icon size behind the widths in the clickable-area table.
QPixmap filled(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return pixmap;
}

// Whether any pixel of the picture has that colour.
bool hasColor(const QImage& image, const QColor& color)
{
    // Scans row by row and stops at the first pixel of exactly that colour.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}

void moveMouse(QWidget* widget, const QPoint& position)
{
    // The move goes straight to the widget with no button held, which is enough to put the link
    // into its hover state.
    QMouseEvent move(QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

class TestInfoWidget : public QObject
{
    Q_OBJECT

private slots:
    void theClickableAreaIsTheIconAndTheText_data()
    {
        QTest::addColumn<bool>("normalIcon");
        QTest::addColumn<bool>("hoverIcon");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("iconPart");
        QTest::newRow("both icons and text") << true << true << "OK" << 20;
        // With the hover icon missing, the icon adds no width and no red is drawn.
        QTest::newRow("one icon only") << true << false << "OK" << 0;
        // Without text the icon part is 16, against 20 with text, so 4 more pixels separate the
        // icon from following text.
        QTest::newRow("icons without text") << true << true << QString() << 16;
    }

    void theClickableAreaIsTheIconAndTheText()
    {
        QFETCH(bool, normalIcon);
        QFETCH(bool, hoverIcon);
        QFETCH(QString, text);
        QFETCH(int, iconPart);
        LinkPainter link;
        link.resize(200, 20);
        link.setLink(normalIcon ? filled(Qt::red) : QPixmap(), hoverIcon ? filled(Qt::green) : QPixmap(), text);
        const int width = iconPart + link.fontMetrics().horizontalAdvance(text);
        // The rect starts at the widget's left and spans its full height of 20.
        QCOMPARE(link.linkRect(), QRect(0, 0, width, 20));

        QSignalSpy activated(&link, &LinkPainter::linkActivated);
        // One pixel inside the right end counts as a click, one pixel beyond does not.
        QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, QPoint(width - 1, 10));
        QCOMPARE(activated.count(), 1);
        QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, QPoint(width + 1, 10));
        QCOMPARE(activated.count(), 1);
        QCOMPARE(hasColor(link.grab().toImage(), Qt::red), normalIcon && hoverIcon);
    }

    // White text and the hover icon while the pointer is on the link; grey
    // text and the normal icon once it left the widget.
    void hoverChangesTheLook()
    {
        LinkPainter link;
        link.resize(200, 20);
        link.setLink(filled(Qt::red), filled(Qt::green), "Download module");
        QImage look = link.grab().toImage();
        QVERIFY(hasColor(look, Qt::red));
        // The normal text colour is this grey.
        QVERIFY(hasColor(look, QColor(212, 212, 212)));
        QVERIFY(!hasColor(look, Qt::white));

        // (5, 5) lies on the icon, inside the link rect.
        moveMouse(&link, QPoint(5, 5));
        look = link.grab().toImage();
        QVERIFY(hasColor(look, Qt::green));
        QVERIFY(hasColor(look, Qt::white));

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&link, &leave);
        look = link.grab().toImage();
        QVERIFY(hasColor(look, Qt::red));
        QVERIFY(!hasColor(look, Qt::white));
    }

    void theMessageStartsHiddenAndGivesPlainText()
    {
        QWidget panel;
        // Although the panel is shown, the message stays hidden until shown itself.
        auto* info = new CorrectionInfoWidget(&panel);
        panel.show();
        QVERIFY(!info->isVisible());
        info->setText("<b>Camera</b> not in the list");
        // Markup is stripped from the returned text.
        QCOMPARE(info->text(), QString("Camera not in the list"));

        QSignalSpy activated(info, &CorrectionInfoWidget::linkActivated);
        info->setLink(filled(Qt::red), filled(Qt::green), "OK");
        info->show();
        auto* link = info->findChild<LinkPainter*>();
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
        QCOMPARE(activated.count(), 1);
    }

    // The message grows to fit a longer text and keeps that height.
    void theMessageGrowsButNeverShrinks()
    {
        CorrectionInfoWidget info;
        info.resize(200, 100);
        info.setText("Short");
        info.show();
        auto* message = info.findChild<QTextEdit*>();
        // Waits until the widget is shown and laid out before reading the first height.
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        const int shortHeight = message->height();

        info.setText(QString("A longer message that needs several lines in a narrow panel. ").repeated(4));
        // Each resize differs by one pixel from the last, so Qt does send a resize event.
        info.resize(200, 101);
        QApplication::processEvents();
        const int longHeight = message->height();
        QVERIFY2(longHeight > shortHeight, qPrintable(QString("%1 %2").arg(longHeight).arg(shortHeight)));

        info.setText("Short");
        info.resize(300, 102);
        QApplication::processEvents();
        // Shorter text in a wider panel keeps the grown height.
        QCOMPARE(message->height(), longHeight);
    }
};

QObject* createInfoWidgetTests()
{
    return new TestInfoWidget;
}

#include "tst_infoWidget.moc"
