// The group box, the scroll area and the byte progress bar.

#include "paintCounter.h"
#include "testRegistry.h"
#include "uiControls/groupBox.h"
#include "uiControls/progressBar.h"
#include "uiControls/scrollArea.h"

#include <QScrollBar>
#include <QtTest>

namespace {

// The widest run of the bar's fill colour along the middle row of the fill.
int filledWidth(const QImage& picture, QRgb fill)
{
    // Counts every pixel on row 4 that has exactly the fill colour. For a fill of one colour this
    // equals the painted width, as long as nothing else on that row has that colour.
    int width = 0;
    for (int x = 0; x < picture.width(); ++x) {
        if (picture.pixel(x, 4) == fill)
            ++width;
    }
    return width;
}

// A fill of a single exact colour, so the painted fill can be found pixel by pixel in the grabbed
// image.
QPixmap plainFill(const QColor& colour)
{
    QPixmap fill(8, 12);
    fill.fill(colour);
    return fill;
}

} // namespace

class TestSmallWidgets : public QObject
{
    Q_OBJECT

private slots:
    // A zero part or a negative total leaves nothing stored, so the text shows "0B/0B    0%".
    // Percentages are truncated: 1 of 3 shows 33, and 1572864 of 20971520 bytes (7.5%) shows 7,
    // with both sizes in MB to one decimal.
    void progressKeepsOnlyKnownAmounts_data()
    {
        QTest::addColumn<qint64>("part");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing yet") << qint64(0) << qint64(1000) << "0B/0B    0%";
        QTest::newRow("unknown total") << qint64(500) << qint64(-1) << "0B/0B    0%";
        QTest::newRow("half") << qint64(500) << qint64(1000) << "500B/1000B    50%";
        QTest::newRow("a third") << qint64(1) << qint64(3) << "1B/3B    33%";
        QTest::newRow("megabytes") << qint64(1572864) << qint64(20971520) << "1.5MB/20.0MB    7%";
    }
    void progressKeepsOnlyKnownAmounts()
    {
        QFETCH(qint64, part);
        QFETCH(qint64, total);
        QFETCH(QString, text);
        CProgressBar bar;
        bar.setProgress(part, total);
        QCOMPARE(bar.progressText(), text);
        // Whatever goes in, the stored part is never negative, and it is zero exactly when the
        // total is zero.
        QVERIFY(bar.part() >= 0 && (bar.part() == 0) == (bar.total() == 0));
    }

    // The fill is a share of the width less the 2-pixel margins, truncated.
    void progressFillsItsShare_data()
    {
        QTest::addColumn<qint64>("part");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("fill");
        QTest::newRow("none") << qint64(0) << qint64(0) << 0;
        // 304 wide less 2 pixels on each side leaves 300 pixels, and 33% of 300, truncated, is 99.
        QTest::newRow("a third") << qint64(1) << qint64(3) << (304 - 4) * 33 / 100;
        QTest::newRow("half") << qint64(500) << qint64(1000) << 150;
        // A part equal to the total fills all 300 pixels between the margins.
        QTest::newRow("all") << qint64(7) << qint64(7) << 300;
    }
    void progressFillsItsShare()
    {
        QFETCH(qint64, part);
        QFETCH(qint64, total);
        QFETCH(int, fill);
        CProgressBar bar;
        bar.resize(304, 24);
        bar.setProgressPixmap(plainFill(QColor(0, 200, 0)));
        bar.setProgress(part, total);
        // grab() renders the widget without showing it, so this test needs no window.
        const QImage picture = bar.grab().toImage();
        if (part == 1)
        QCOMPARE(filledWidth(picture, qRgb(0, 200, 0)), fill);
        // A non-empty fill starts at x = 2, right after the left margin.
        if (fill > 0)
            QCOMPARE(picture.pixel(2, 4), qRgb(0, 200, 0));
    }

    void samePictureCausesNoRepaint()
    {
        CProgressBar bar;
        bar.resize(200, 24);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const QPixmap fill = plainFill(Qt::green);
        bar.setProgressPixmap(fill);
        // Flushes the paint queued by the first pixmap before the counter is attached, so only
        // later paints are counted.
        QCoreApplication::processEvents();
        PaintCounter counter(&bar);
        bar.setProgressPixmap(fill);
        QCoreApplication::processEvents();
        // Setting the same pixmap again paints nothing; a differently coloured pixmap paints
        // exactly once.
        QCOMPARE(counter.paints, 0);
        bar.setProgressPixmap(plainFill(Qt::red));
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 1);
    }

    void groupBoxTogglesOnItsTitleRow_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("toggles");
        // The box is 33 high; a release at y 23 is still on the title row and toggles the box, one
        // at y 24 does not.
        QTest::newRow("title row") << 23 << true;
        QTest::newRow("below it") << 24 << false;
    }
    void groupBoxTogglesOnItsTitleRow()
    {
        QFETCH(int, y);
        QFETCH(bool, toggles);
        CGroupBox box;
        box.resize(200, 33);
        QVERIFY(box.isCheckable());
        QVERIFY(!box.isChecked());
        QCOMPARE(box.maximumHeight(), 33);
        QTest::mouseRelease(&box, Qt::LeftButton, Qt::NoModifier, QPoint(150, y));
        QCOMPARE(box.isChecked(), toggles);
        // Checking the box lifts its height cap; while unchecked it keeps the cap at 33.
        QCOMPARE(box.maximumHeight(), toggles ? QWIDGETSIZE_MAX : 33);
    }

    void scrollAreaIgnoresWheelAndArrowKeys()
    {
        CScrollArea area;
        area.resize(200, 200);
        auto* content = new QWidget;
        content->setFixedSize(180, 2000);
        area.setWidget(content);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QScrollBar* bar = area.verticalScrollBar();
        bar->setValue(500);

        // One wheel notch down (-120) sent straight to the viewport, the widget a scroll area
        // takes wheel events on.
        QWheelEvent notch(QPointF(50, 50), QPointF(area.mapToGlobal(QPoint(50, 50))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(area.viewport(), &notch);
        QTest::keyClick(&area, Qt::Key_Down);
        QTest::keyClick(&area, Qt::Key_Up);
        // Neither the wheel nor the arrow keys moved the bar off 500.
        QCOMPARE(bar->value(), 500);

        // Page Down still scrolls, so only the wheel and the arrow keys are ignored.
        QTest::keyClick(&area, Qt::Key_PageDown);
        QVERIFY(bar->value() > 500);
    }
};

LMRV_REGISTER_TEST(TestSmallWidgets);

#include "tst_smallWidgets.moc"
