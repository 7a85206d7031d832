// The pixmap viewer: where the picture lands, how it is drawn, and the
// shadow it paints on its parent.

#include "paintCounter.h"
#include "testRegistry.h"
#include "uiControls/pixmapViewer.h"

#include <QtTest>

namespace {

// Checks CPixmapViewer: the rectangle pixmapRect gives for the picture against the red pixels a
// grab actually shows, a caption that waits for the next paint, greyed drawing when disabled, and
// a shadow painted on the parent around the picture, including after reparenting. filled makes a
// one-colour pixmap so that boxOf can find the drawn picture by its colour in a grabbed image.
QPixmap filled(const QSize& size, const QColor& colour)
{
    QPixmap picture(size);
    picture.fill(colour);
    return picture;
}

// The bounding box of the pixels of one colour.
QRect boxOf(const QImage& picture, QRgb colour)
{
    // Unites a 1x1 rectangle for each matching pixel, giving the bounding box. A colour that never
    // appears leaves a null, empty QRect.
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == colour)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

} // namespace

class TestPixmapViewer : public QObject
{
    Q_OBJECT

private slots:
    void pictureIsFittedNeverEnlarged_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("mandatory");
        QTest::addColumn<QRect>("drawn");
        // The viewer is 200x100. A 50x30 picture keeps its size and is centred at ((200-50)/2,
        // (100-30)/2) = (75, 35). A 400x100 picture is halved to fit the 200 width, giving 200x50
        // at y 25. Ignoring the ratio stretches even a small picture over the whole viewer. A
        // mandatory 100x100 size replaces the picture's own size, so the picture is centred at x
        // 50.
        QTest::newRow("small stays") << QSize(50, 30) << int(Qt::KeepAspectRatio) << QSize() << QRect(75, 35, 50, 30);
        QTest::newRow("wide shrinks") << QSize(400, 100) << int(Qt::KeepAspectRatio) << QSize() << QRect(0, 25, 200, 50);
        QTest::newRow("ignoring the ratio fills")
            << QSize(50, 30) << int(Qt::IgnoreAspectRatio) << QSize() << QRect(0, 0, 200, 100);
        QTest::newRow("mandatory square")
            << QSize(400, 100) << int(Qt::KeepAspectRatio) << QSize(100, 100) << QRect(50, 0, 100, 100);
    }
    void pictureIsFittedNeverEnlarged()
    {
        QFETCH(QSize, picture);
        QFETCH(int, mode);
        QFETCH(QSize, mandatory);
        QFETCH(QRect, drawn);
        CPixmapViewer viewer;
        viewer.resize(200, 100);
        viewer.setAspectRatio(Qt::AspectRatioMode(mode));
        viewer.setMandatoryPixmapSize(mandatory);
        viewer.setPixmap(filled(picture, Qt::red));
        // Checking both the computed rectangle and the grabbed pixels keeps layout and painting in
        // step.
        QCOMPARE(viewer.pixmapRect(viewer.contentsRect()), drawn);
        const QImage shown = viewer.grab().toImage();
        QCOMPARE(boxOf(shown, qRgb(255, 0, 0)), drawn);
    }

    void captionIsDrawnAtTheNextRepaint()
    {
        CPixmapViewer viewer;
        viewer.resize(200, 100);
        viewer.setPixmap(filled(QSize(120, 60), Qt::white));
        QPalette dark = viewer.palette();
        dark.setColor(QPalette::Text, Qt::black);
        viewer.setPalette(dark);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QCoreApplication::processEvents();
        // Counting starts only after the paints from show have been processed, so any paint seen
        // here would come from setText.
        PaintCounter counter(&viewer);
        viewer.setText("Caption");
        QCoreApplication::processEvents();
        // setText schedules no paint; the caption appears once grab paints the widget.
        QCOMPARE(counter.paints, 0);

        const QRect caption = boxOf(viewer.grab().toImage(), qRgb(0, 0, 0));
        QVERIFY(!caption.isEmpty());
        // The 120x60 picture sits at (40, 20) in the 200x100 viewer. The black caption lies inside
        // it, centred on x 100 to within two pixels.
        QVERIFY(QRect(40, 20, 120, 60).contains(caption));
        QVERIFY(qAbs(caption.center().x() - 100) <= 2);
    }

    void disabledPictureIsDrawnGreyed()
    {
        CPixmapViewer viewer;
        viewer.resize(100, 100);
        viewer.setPixmap(filled(QSize(40, 40), Qt::red));
        viewer.setEnabled(false);
        const QRgb centre = viewer.grab().toImage().pixel(50, 50);
        QVERIFY(centre != qRgb(255, 0, 0));
        // Equal red and green channels at the centre mean grey rather than the pure red the
        // picture was filled with.
        QCOMPARE(qRed(centre), qGreen(centre));
    }

    // The shadow lies on the parent round the picture, and goes when switched off.
    void shadowIsPaintedOnTheParent()
    {
        QWidget parent;
        parent.resize(300, 200);
        QPalette plain = parent.palette();
        plain.setColor(QPalette::Window, Qt::white);
        parent.setPalette(plain);
        parent.setAutoFillBackground(true);
        auto* viewer = new CPixmapViewer(&parent);
        viewer->setGeometry(50, 50, 200, 100);
        viewer->setPixmap(filled(QSize(100, 60), Qt::blue));
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        // The picture lies at (100, 70) to (199, 129) on the parent; its right edge shadow is just outside.
        const QImage withShadow = parent.grab().toImage();
        QCOMPARE(withShadow.pixel(150, 100), qRgb(0, 0, 255));
        // x 201 is just right of the picture's last column. (20, 20) lies outside the viewer and
        // stays the parent's white.
        QVERIFY(withShadow.pixel(201, 100) != qRgb(255, 255, 255));
        QCOMPARE(withShadow.pixel(20, 20), qRgb(255, 255, 255));

        // No explicit repaint is made before the next grab; the shadow must already be gone while
        // the picture stays.
        viewer->setShowShadow(false);
        const QImage without = parent.grab().toImage();
        QCOMPARE(without.pixel(201, 100), qRgb(255, 255, 255));
        QCOMPARE(without.pixel(150, 100), qRgb(0, 0, 255));
    }

    void reparentedViewerShadowsItsNewParent()
    {
        QWidget first;
        QWidget second;
        for (QWidget* parent : {&first, &second}) {
            parent->resize(300, 200);
            QPalette plain = parent->palette();
            plain.setColor(QPalette::Window, Qt::white);
            parent->setPalette(plain);
            parent->setAutoFillBackground(true);
        }
        auto* viewer = new CPixmapViewer(&first);
        viewer->setGeometry(50, 50, 200, 100);
        viewer->setPixmap(filled(QSize(100, 60), Qt::blue));
        // setParent hides a widget, so the viewer is shown again after the move, and its geometry
        // is set again in second's coordinates.
        viewer->setParent(&second);
        viewer->setGeometry(50, 50, 200, 100);
        viewer->show();
        // The old parent must carry no shadow, and the new one must.
        QCOMPARE(first.grab().toImage().pixel(201, 100), qRgb(255, 255, 255));
        QVERIFY(second.grab().toImage().pixel(201, 100) != qRgb(255, 255, 255));
    }
};

LMRV_REGISTER_TEST(TestPixmapViewer);

#include "tst_pixmapViewer.moc"
