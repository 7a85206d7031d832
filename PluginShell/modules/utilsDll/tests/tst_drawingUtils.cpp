// Picture comparison and the painting helpers, checked pixel by pixel.

#include "recordingLogger.h"
#include "utilsDll/drawingUtils.h"
#include "utilsDll/logging.h"

#include <QPainter>
#include <QWidget>
#include <QtTest>

using ORVO_lmrv2::compareImages;
using ORVO_lmrv2::imgCmpResult;

namespace {

// The colour is filled in ARGB32 and then converted, so every format, even Indexed8 or RGB16,
// starts from the same colour.
QImage filled(const QSize& size, QImage::Format format, QColor colour)
{
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(colour);
    return picture.convertToFormat(format);
}

// A 140 by 100 canvas that is fully transparent, so any pixel that was painted has an alpha above
// zero.
QImage transparentCanvas()
{
    QImage canvas(140, 100, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    return canvas;
}

QPixmap solidPiece(int width, int height, QColor colour)
{
    QPixmap piece(width, height);
    piece.fill(colour);
    return piece;
}

// A nine-part border picture for a corner size of 4: each corner and each
// one-pixel strip in its own colour.
QPixmap ninePartBorder()
{
    // With a corner size of 4, the corners cover indexes 0 to 3 and 5 to 8, and the one-pixel
    // strips sit at index 4. The middle pixel (4, 4) stays transparent.
    QImage picture(9, 9, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 4, 4, Qt::red);          // top-left
    painter.fillRect(5, 0, 4, 4, Qt::green);        // top-right
    painter.fillRect(0, 5, 4, 4, Qt::blue);         // bottom-left
    painter.fillRect(5, 5, 4, 4, Qt::yellow);       // bottom-right
    painter.fillRect(4, 0, 1, 4, Qt::cyan);         // top strip
    painter.fillRect(0, 4, 4, 1, Qt::magenta);      // left strip
    painter.fillRect(5, 4, 4, 1, Qt::darkRed);      // right strip
    painter.fillRect(4, 5, 1, 4, Qt::darkGreen);    // bottom strip
    painter.end();
    return QPixmap::fromImage(picture);
}

} // namespace

class TestDrawingUtils : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    // The recording logger must be installed so that shadowNeedsEightPieces can read the assertion
    // line.
    void initTestCase() { QCOMPARE(ORVO_lmrv2::initLoggerForUtilsDll(&m_logger, "test"), &m_logger); }

    // Result and difference come from the expected values. Null input gives 0 and different sizes
    // give 1, and for both the difference stays at -1. Otherwise the result is 2 when the
    // difference, in percent, is below the threshold and 3 when it is at or above it. Identical
    // pictures give 0, so a zero threshold gives 3. Black against white gives 100, so 100 gives 3
    // and 100.5 gives 2. Red against black gives 100/3, since one channel of three differs.
    void comparePictures_data()
    {
        QTest::addColumn<QImage>("first");
        QTest::addColumn<QImage>("second");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<int>("result");
        QTest::addColumn<double>("difference");

        const QSize size(10, 10);
        const QImage white = filled(size, QImage::Format_RGB32, Qt::white);
        QTest::newRow("identical, positive threshold") << white << white << 0.5 << 2 << 0.0;
        QTest::newRow("identical, zero threshold") << white << white << 0.0 << 3 << 0.0;
        QTest::newRow("black and white") << filled(size, QImage::Format_RGB32, Qt::black) << white << 100.0 << 3
                                         << 100.0;
        QTest::newRow("black and white, above") << filled(size, QImage::Format_RGB32, Qt::black) << white << 100.5
                                                << 2 << 100.0;
        QTest::newRow("alpha is ignored") << filled(size, QImage::Format_ARGB32, QColor(10, 20, 30, 0))
                                          << filled(size, QImage::Format_ARGB32, QColor(10, 20, 30, 255)) << 0.5
                                          << 2 << 0.0;
        // Formats of fewer than 32 bits per pixel are compared by colour too.
        QTest::newRow("24-bit red and black") << filled({7, 3}, QImage::Format_RGB888, Qt::red)
                                              << filled({7, 3}, QImage::Format_RGB32, Qt::black) << 50.0 << 2
                                              << 100.0 / 3;
        QTest::newRow("8-bit grey and 32-bit grey") << filled(size, QImage::Format_Grayscale8, QColor(128, 128, 128))
                                                    << filled(size, QImage::Format_RGB32, QColor(128, 128, 128))
                                                    << 0.5 << 2 << 0.0;
        QTest::newRow("indexed and 16-bit") << filled({5, 9}, QImage::Format_Indexed8, Qt::blue)
                                            << filled({5, 9}, QImage::Format_RGB16, Qt::blue) << 0.5 << 2 << 0.0;
        QTest::newRow("sizes differ") << white << filled({10, 11}, QImage::Format_RGB32, Qt::white) << 0.5 << 1
                                      << -1.0;
        QTest::newRow("null picture") << QImage() << white << 0.5 << 0 << -1.0;
    }

    void comparePictures()
    {
        QFETCH(QImage, first);
        QFETCH(QImage, second);
        QFETCH(double, threshold);
        QFETCH(int, result);
        QFETCH(double, difference);

        // It stays -1 when the pictures cannot be compared.
        double measured = -1.0; // stays when the pictures cannot be compared
        QCOMPARE(int(compareImages(first, second, &measured, threshold)), result);
        QVERIFY2(qAbs(measured - difference) < 1e-9, qPrintable(QString::number(measured)));
        // A null pointer for the difference must give the same result.
        QCOMPARE(int(compareImages(first, second, nullptr, threshold)), result);
    }

    // The pieces go in the order top-left, left, bottom-left, bottom, bottom-right, right,
    // top-right, top. They are 2 + i % 3 wide and 3 + i % 2 high, so piece 0 is 2 by 3 and piece 5
    // is 4 by 4.
    void shadowFromEightPieces()
    {
        const QColor colours[] = {Qt::red,  Qt::green,   Qt::blue,     Qt::yellow,
                                  Qt::cyan, Qt::magenta, Qt::darkRed, Qt::darkGreen};
        QList<QPixmap> pieces;
        for (int i = 0; i < 8; ++i)
            pieces.append(solidPiece(2 + i % 3, 3 + i % 2, colours[i])); // sizes differ piece by piece

        QImage canvas = transparentCanvas();
        const QRect rect(20, 20, 30, 10); // right 49, bottom 29
        {
            QPainter painter(&canvas);
            ORVO_lmrv2::drawShadowRect(&painter, rect, pieces);
        }
        // Corners keep their own size and touch the rectangle from outside: the 2 by 3 top-left
        // ends at (19, 19), next to (20, 20). Edges keep their thickness and stretch along the
        // rectangle's side, and the inside is left transparent.
        const struct { QPoint first; QPoint last; int piece; } expected[] = {
            {{18, 17}, {19, 19}, 0}, // top-left corner 2 x 3
            {{17, 20}, {19, 29}, 1}, // left edge 3 wide, rect high
            {{16, 30}, {19, 32}, 2}, // bottom-left corner 4 x 3
            {{20, 30}, {49, 33}, 3}, // bottom edge rect wide, 4 high
            {{50, 30}, {52, 32}, 4}, // bottom-right corner 3 x 3
            {{50, 20}, {53, 29}, 5}, // right edge 4 wide
            {{50, 17}, {51, 19}, 6}, // top-right corner 2 x 3
            {{20, 16}, {49, 19}, 7}, // top edge 4 high
        };
        for (const auto& area : expected) {
            QCOMPARE(canvas.pixelColor(area.first), colours[area.piece]);
            QCOMPARE(canvas.pixelColor(area.last), colours[area.piece]);
        }
        QCOMPARE(canvas.pixelColor(rect.center()).alpha(), 0);
        QCOMPARE(canvas.pixelColor(15, 25).alpha(), 0);
    }

    // With only seven pieces nothing is drawn, and exactly one error line is logged.
    void shadowNeedsEightPieces()
    {
        QList<QPixmap> pieces;
        for (int i = 0; i < 7; ++i)
            pieces.append(solidPiece(3, 3, Qt::red));
        QImage canvas = transparentCanvas();
        // Clears the lines from earlier tests, so the count below sees only this call.
        m_logger.takeLines();
        {
            QPainter painter(&canvas);
            ORVO_lmrv2::drawShadowRect(&painter, QRect(20, 20, 30, 10), pieces);
        }
        const QImage untouched = transparentCanvas();
        QCOMPARE(canvas, untouched);
        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.at(0).startsWith("E ASSERT_X in PluginShell/modules/utilsDll/src/drawingUtils.cpp "),
                 qPrintable(lines.at(0)));
    }

    // The two-argument drawShadowRect uses its own pieces. The checks below put the shadow at x 17
    // to 52 and y 19 to 34 around the rectangle (20, 20) to (49, 29).
    void previewShadowFromTheBundle()
    {
        QImage canvas = transparentCanvas();
        const QRect rect(20, 20, 30, 10);
        {
            QPainter painter(&canvas);
            drawShadowRect(&painter, rect);
        }
        // Sides 3 pixels wide, bottom 5 and top 1 pixel high.
        QVERIFY(canvas.pixelColor(17, 25).alpha() > 0);
        QCOMPARE(canvas.pixelColor(16, 25).alpha(), 0);
        QVERIFY(canvas.pixelColor(52, 25).alpha() > 0);
        QCOMPARE(canvas.pixelColor(53, 25).alpha(), 0);
        QVERIFY(canvas.pixelColor(35, 34).alpha() > 0);
        QCOMPARE(canvas.pixelColor(35, 35).alpha(), 0);
        QVERIFY(canvas.pixelColor(35, 19).alpha() > 0);
        QCOMPARE(canvas.pixelColor(35, 18).alpha(), 0);
        QCOMPARE(canvas.pixelColor(rect.center()).alpha(), 0);
    }

    void roundedBorderAroundTheGrownRectangle()
    {
        QImage canvas = transparentCanvas();
        {
            QPainter painter(&canvas);
            // Corner size 4. As the frame below shows, the last argument grows the rectangle (10,
            // 10) to (109, 59) by 2 on every side.
            ORVO_lmrv2::drawRoundedImageBorder(&painter, QRect(10, 10, 100, 50), ninePartBorder(), 4, 2);
        }
        // The frame is (8, 8) to (111, 61).
        const struct { QPoint at; QColor colour; } expected[] = {
            {{8, 8}, Qt::red},          {{11, 11}, Qt::red},          {{108, 8}, Qt::green},
            {{111, 11}, Qt::green},     {{8, 58}, Qt::blue},          {{11, 61}, Qt::blue},
            {{108, 58}, Qt::yellow},    {{111, 61}, Qt::yellow},      {{12, 8}, Qt::cyan},
            {{107, 11}, Qt::cyan},      {{8, 12}, Qt::magenta},       {{11, 57}, Qt::magenta},
            {{108, 12}, Qt::darkRed},   {{111, 57}, Qt::darkRed},     {{12, 58}, Qt::darkGreen},
            {{107, 61}, Qt::darkGreen},
        };
        for (const auto& pixel : expected)
            QCOMPARE(canvas.pixelColor(pixel.at), pixel.colour);
        // Pixel (60, 30) lies inside the grown rectangle, and (7, 7) and (112, 62) lie just
        // outside it: all three stay transparent.
        QCOMPARE(canvas.pixelColor(60, 30).alpha(), 0);
        QCOMPARE(canvas.pixelColor(7, 7).alpha(), 0);
        QCOMPARE(canvas.pixelColor(112, 62).alpha(), 0);
    }

    void haloUnderAGreyVeil_data()
    {
        QTest::addColumn<int>("grey");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        // The veil covers 150 of 255 parts of every pixel of the rectangle.
        QTest::newRow("white veil") << 255 << 149 << 255;
        // The bounds allow one step of rounding: under black, green is at most 255 - 150 = 105,
        // given here as 106, and under white it is at least 150, given here as 149.
        QTest::newRow("black veil") << 0 << 0 << 106;
    }

    void haloUnderAGreyVeil()
    {
        QFETCH(int, grey);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QImage canvas(80, 40, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        drawHalo(&canvas, QRect(0, 0, 80, 40), grey);
        // Sampling every third pixel covers the whole rectangle at a lower cost.
        for (int y = 0; y < canvas.height(); y += 3) {
            for (int x = 0; x < canvas.width(); x += 3) {
                const QColor colour = canvas.pixelColor(x, y);
                QVERIFY(colour.alpha() > 0);
                QVERIFY2(colour.green() >= lowest && colour.green() <= highest,
                         qPrintable(QString("%1,%2: %3").arg(x).arg(y).arg(colour.green())));
            }
        }
    }

    // The centre of 64 by 50 is (31, 24), and the icon's top-left is placed half its size before
    // that point.
    void noImageThumbnailTurnsItsIconAboutTheCentre()
    {
        const QImage icon = QImage(":/icons/side_bars/ic-filmstrip-no-image.png").convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!icon.isNull());
        const QSize size(64, 50);
        const QImage upright = generateNoImageThumbnail(size, 0).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage turned = generateNoImageThumbnail(size, 90).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(upright.size(), size);

        const QPoint centre = QRect(QPoint(0, 0), size).center();
        const QPoint origin(centre.x() - icon.width() / 2, centre.y() - icon.height() / 2);
        int opaquePixels = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const QColor pixel = icon.pixelColor(x, y);
                // Pixels that are not fully opaque are skipped, since blending with the background
                // would change their colour.
                if (pixel.alpha() != 255)
                    continue;
                ++opaquePixels;
                QCOMPARE(upright.pixelColor(origin + QPoint(x, y)), pixel);
                // A quarter turn clockwise moves (x, y) to (height - 1 - y, x).
                QCOMPARE(turned.pixelColor(origin + QPoint(icon.height() - 1 - y, x)), pixel);
            }
        }
        // This fails if the icon has no opaque pixel, which would otherwise leave the loop
        // checking nothing.
        QVERIFY(opaquePixels > 0);
        QCOMPARE(upright.pixelColor(0, 0), turned.pixelColor(0, 0)); // the background does not turn
    }

    void addPresetThumbnailOnTheGreyBackground()
    {
        const QImage thumbnail = generateAddPresetThumbnail(QSize(40, 30)).toImage();
        QCOMPARE(thumbnail.size(), QSize(40, 30));
        const QColor corner = thumbnail.pixelColor(0, 0);
        // The thumbnail must be opaque, with the red channel within 40 of 0x7c (124).
        QCOMPARE(corner.alpha(), 255);
        // The grain shades the "#7c7c7c" background only lightly.
        QVERIFY(qAbs(corner.red() - 0x7c) < 40);
    }

    void fullTransparencyOfBackgroundRoles()
    {
        QWidget widget;
        const QColor text = widget.palette().color(QPalette::Active, QPalette::WindowText);
        // The eight background roles turn fully transparent in all three groups, while the text
        // colour stays as it was.
        ORVO_lmrv2::setWidgetFullTransparency(&widget);
        const QPalette::ColorRole roles[] = {QPalette::Window, QPalette::Button, QPalette::Base,
                                             QPalette::Light,  QPalette::Midlight, QPalette::Dark,
                                             QPalette::Mid,    QPalette::Shadow};
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (QPalette::ColorRole role : roles)
                QCOMPARE(widget.palette().color(group, role).alpha(), 0);
        }
        QCOMPARE(widget.palette().color(QPalette::Active, QPalette::WindowText), text);
        // A null widget must return normally.
        ORVO_lmrv2::setWidgetFullTransparency(nullptr);
    }
};

// QTEST_MAIN creates the full application object that the QWidget test needs.
QTEST_MAIN(TestDrawingUtils)
#include "tst_drawingUtils.moc"
