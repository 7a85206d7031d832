// What frames the picture in a view: the page's drop shadow, the halo, the
// pictures that keep their screen size, and the start text of an empty view.

#include "baseImageView/baseGraphicsScene.h"
#include "baseImageView/baseGraphicsView.h"
#include "baseImageView/startTextDrawer.h"
#include "baseImageView/viewDecorations.h"
#include "utilsDll/settings.h"
#include "viewTestPictures.h"
#include "viewTestPixels.h"
#include "viewTests.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The page colour has all three channels at 68, so its red value also serves as its grey level in
// darkerThanThePage.
const QColor kPageGrey(68, 68, 68);

// A page holding a view at (50, 40), as the main window's form does.
struct Page
{
    // The page is the view size plus 100 x 80, which leaves a margin of 50 on the left and right
    // and 40 above and below the view. It is filled with the page grey and told through setView
    // which view to frame.
    explicit Page(const QSize& viewSize)
    {
        page.resize(viewSize + QSize(100, 80));
        page.setAutoFillBackground(true);
        QPalette palette;
        palette.setColor(QPalette::Window, kPageGrey);
        page.setPalette(palette);
        view = new CBaseGraphicsView(&page);
        view->setFrameShape(QFrame::NoFrame);
        view->setGeometry(QRect(QPoint(50, 40), viewSize));
        view->setAndConnectScene(&scene);
        page.setView(view);
        page.show();
    }

    // Feeds the scene a white block of the asked size as its low-resolution picture, so the view
    // has a picture without the engine, then sets the zoom.
    void showPicture(const QSize& size, int zoom)
    {
        scene.changeSceneSize(size);
        scene.onLoResImageProcessed(solidPixels(size.width(), size.height(), Qt::white), size);
        view->setCurrentViewZoom(zoom);
    }

    // The page's own painting, without the view over it.
    QImage painted()
    {
        QImage image(page.size(), QImage::Format_RGB32);
        // Passing only DrawWindowBackground, without DrawChildren, is what keeps the child view
        // out of the rendered image.
        page.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    }

    CBaseGraphicsScene scene{false};
    CShadowPage page;
    CBaseGraphicsView* view = nullptr;
};

// The 3-level margin keeps rounding in the page's own fill from counting as shadow.
bool darkerThanThePage(QRgb pixel)
{
    return qGray(pixel) < kPageGrey.red() - 3;
}

// Paints a halo drawer over its whole area, as a view does.
class HaloTarget : public QWidget
{
public:
    explicit HaloTarget(int position) { halo.setPosition(position); }
    void paintEvent(QPaintEvent* event) override
    {
        // The black fill makes the halo's brightness measurable against it.
        QPainter(this).fillRect(rect(), Qt::black);
        halo.paint(event, rect(), this);
    }
    CHaloDrawer halo;
};

// grab renders the widget directly, so the target never needs to be shown.
QImage grabbedHalo(int position, const QSize& size)
{
    HaloTarget target(position);
    target.resize(size);
    return target.grab().toImage();
}

int brightness(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y));
}

// The start text's grey, counted over the grabbed view.
int pixelsOfGrey(const QImage& image, int grey)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixel(x, y), QColor(grey, grey, grey), 2))
                ++count;
    return count;
}

} // namespace

class TestDecorations : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    // Restores the application mode and removes the background setting, so one row's values do not
    // carry into the next test.
    void cleanup()
    {
        testApplication()->setAppMode(Standalone);
        ORVO_lmrv2::CSettings().remove("sceneBackgroundColor");
        QVERIFY(waitForEngine(*testApplication()->engine()));
    }

    // Checks four places. Two pixels outside the bottom, left and right of the picture are
    // shadowed. Fifteen below it is plain page again. Its centre is plain page, since the view is
    // not rendered. The point (55, 45), inside the view's corner and away from the picture, is
    // plain page too.
    void aSmallPicturesShadowLiesRoundItsScreenRectangle()
    {
        Page page(QSize(300, 200));
        page.showPicture(QSize(100, 80), 100);
        const QImage image = page.painted();
        // The picture sits centred in the view: (150, 100) of the page, 100 x 80.
        const QRect picture(100 + 50, 60 + 40, 100, 80);
        QVERIFY(darkerThanThePage(image.pixel(picture.center().x(), picture.bottom() + 2)));
        QVERIFY(darkerThanThePage(image.pixel(picture.left() - 2, picture.center().y())));
        QVERIFY(darkerThanThePage(image.pixel(picture.right() + 2, picture.center().y())));
        QVERIFY(near(image.pixel(picture.center().x(), picture.bottom() + 15), kPageGrey, 1));
        QVERIFY(near(image.pixel(picture.center().x(), picture.center().y()), kPageGrey, 1));
        QVERIFY(near(image.pixel(55, 45), kPageGrey, 1));
    }

    // A 1000 x 800 picture overflows the 300 x 200 view, so the shadow follows the view's edges
    // instead. Ten pixels inside the view and twenty outside it are both plain page.
    void aLargePicturesShadowLiesRoundTheView()
    {
        Page page(QSize(300, 200));
        page.showPicture(QSize(1000, 800), 100);
        const QImage image = page.painted();
        const QRect view(50, 40, 300, 200);
        QVERIFY(darkerThanThePage(image.pixel(view.center().x(), view.bottom() + 2)));
        QVERIFY(darkerThanThePage(image.pixel(view.right() + 2, view.center().y())));
        QVERIFY(near(image.pixel(view.center().x(), view.bottom() - 10), kPageGrey, 1));
        QVERIFY(near(image.pixel(view.center().x(), view.bottom() + 20), kPageGrey, 1));
    }

    // After the reset before opening, every seventh pixel of the page in both directions must be
    // plain page grey.
    void noShadowWhileTheFirstPictureIsAwaited()
    {
        Page page(QSize(300, 200));
        page.showPicture(QSize(100, 80), 100);
        page.view->doResetBeforeOpen();
        const QImage image = page.painted();
        for (int x = 0; x < image.width(); x += 7)
            for (int y = 0; y < image.height(); y += 7)
                QVERIFY(near(image.pixel(x, y), kPageGrey, 1));
    }

    void thePairShowsTwoHalvesOfOneHalo()
    {
        const QSize size(160, 120);
        const QImage left = grabbedHalo(CHaloDrawer::LeftOfPair, size);
        const QImage right = grabbedHalo(CHaloDrawer::RightOfPair, size);
        const QImage single = grabbedHalo(CHaloDrawer::Single, size);
        const int y = size.height() / 2;
        // The halo is brightest at its centre: the right edge of the left
        // view, the left edge of the right view, the middle of the single view.
        QVERIFY(brightness(left, size.width() - 1, y) > brightness(left, 0, y));
        QVERIFY(brightness(right, 0, y) > brightness(right, size.width() - 1, y));
        QVERIFY(brightness(single, size.width() / 2, y) > brightness(single, 0, y));
        // The left half mirrored must match the right half, and the single halo must match itself
        // mirrored, within 2 grey levels.
        for (int x = 0; x < size.width(); x += 9) {
            QVERIFY(qAbs(brightness(left, x, y) - brightness(right, size.width() - 1 - x, y)) <= 2);
            QVERIFY(qAbs(brightness(single, x, y) - brightness(single, size.width() - 1 - x, y)) <= 2);
        }
    }

    // The halo is recomposed only when the size changes: repeating a grab keeps the cache key,
    // while even one pixel more width gives a new one.
    void theHaloIsComposedOncePerViewSize()
    {
        HaloTarget target(CHaloDrawer::Single);
        target.resize(800, 200);
        target.grab();
        const qint64 first = target.halo.cacheKey();
        QCOMPARE(target.halo.size(), QSize(800, 200));
        target.grab();
        QCOMPARE(target.halo.cacheKey(), first);
        target.resize(801, 200);
        target.grab();
        QCOMPARE(target.halo.size(), QSize(801, 200));
        const qint64 second = target.halo.cacheKey();
        QVERIFY(second != first);
        target.grab();
        QCOMPARE(target.halo.cacheKey(), second);
    }

    void aShadowItemKeepsItsScreenSize_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("50 %") << 50;
        QTest::newRow("200 %") << 200;
    }

    void aShadowItemKeepsItsScreenSize()
    {
        QFETCH(int, zoom);
        CBaseGraphicsScene scene(false);
        scene.changeSceneSize(QSize(400, 400));
        // A black picture makes the red marker the only reddish area to look for.
        scene.onLoResImageProcessed(solidPixels(400, 400, Qt::black), QSize(400, 400));
        auto* item = new CShadowGraphicsItem;
        QPixmap marker(12, 6);
        marker.fill(Qt::red);
        item->setPixmap(marker);
        // Keeping width and height holds the marker at 12 x 6 screen pixels at 50 % and at 200 %
        // alike.
        item->setKeepWidth(true);
        item->setKeepHeight(true);
        item->setAnchoredRight(true);
        item->setPos(200, 200);
        item->setZValue(300);
        scene.addItem(item);
        CBaseGraphicsView view;
        view.setFrameShape(QFrame::NoFrame);
        view.resize(300, 300);
        view.setAndConnectScene(&scene);
        view.setCurrentViewZoom(zoom);
        view.centerOn(200, 200);
        view.show();
        const QImage image = view.viewport()->grab().toImage();
        QRect red;
        // Grows a rectangle over every pixel close to red, giving the marker's bounds on screen.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (near(image.pixel(x, y), Qt::red, 30))
                    red |= QRect(x, y, 1, 1);
        QCOMPARE(red.size(), QSize(12, 6));
        // Anchored by its right side: it ends where the item's point is shown.
        const QPoint anchor = view.mapFromScene(QPointF(200 + 12, 200));
        QVERIFY(qAbs(red.right() + 1 - anchor.x()) <= 1);
    }

    // The widget must be opaque enough to see at its centre, and its alpha across the middle row
    // must mirror within 2 levels.
    void theHaloWidgetShowsTheHaloCentred()
    {
        CHaloWidget widget;
        widget.resize(200, 100);
        const QImage image = widget.grab().toImage();
        QVERIFY(qAlpha(image.pixel(100, 50)) > 0);
        for (int x = 0; x < 200; x += 11)
            QVERIFY(qAbs(qAlpha(image.pixel(x, 50)) - qAlpha(image.pixel(199 - x, 50))) <= 2);
    }

    // Each row pairs an application mode and a stored background setting with the grey the start
    // text is expected in, and whether it is drawn at all. Modes other than Standalone must not
    // draw it.
    void theStartTextInvitesToDropAPicture_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QVariant>("background");
        QTest::addColumn<int>("grey");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("standalone") << int(Standalone) << QVariant() << 176 << true;
        QTest::newRow("another background") << int(Standalone) << QVariant(100) << 208 << true;
        QTest::newRow("grey wraps round") << int(Standalone) << QVariant(200) << 53 << true;
        QTest::newRow("photoshop") << int(Photoshop) << QVariant() << 176 << false;
        QTest::newRow("lightroom") << int(Lightroom) << QVariant() << 176 << false;
    }

    void theStartTextInvitesToDropAPicture()
    {
        QFETCH(int, mode);
        QFETCH(QVariant, background);
        QFETCH(int, grey);
        QFETCH(bool, drawn);
        testApplication()->setAppMode(ApplicationMode(mode));
        // A row without a background leaves the setting absent, which is why cleanup removes it
        // after every row.
        if (background.isValid())
            ORVO_lmrv2::CSettings().setValue("sceneBackgroundColor", background);
        CBaseGraphicsScene scene(false);
        CBaseGraphicsView view;
        view.resize(500, 300);
        view.setBackgroundBrush(Qt::black);
        view.setAndConnectScene(&scene);
        view.initialize(false, nullptr, testApplication()->engine());
        view.setStartTextDrawer(new CStartTextDrawer);
        view.show();
        const int greyPixels = pixelsOfGrey(view.viewport()->grab().toImage(), grey);
        // More than 50 pixels of the expected grey count as the text being drawn.
        QCOMPARE(greyPixels > 50, drawn);
    }

    // The start text shows in an empty view, and once the engine opens a black picture none of its
    // grey remains.
    void theStartTextGoesWithTheFirstPicture()
    {
        CBaseGraphicsScene scene(false);
        CBaseGraphicsView view;
        view.resize(500, 300);
        view.setBackgroundBrush(Qt::black);
        view.setAndConnectScene(&scene);
        view.initialize(false, nullptr, testApplication()->engine());
        view.setStartTextDrawer(new CStartTextDrawer);
        view.show();
        QVERIFY(pixelsOfGrey(view.viewport()->grab().toImage(), 176) > 50);

        const QString path = m_folder.filePath("black.jpg");
        QVERIFY(writePicture(path, uniformPicture(400, 200, Qt::black)));
        QVERIFY(openInEngine(*testApplication()->engine(), path));
        QCOMPARE(pixelsOfGrey(view.viewport()->grab().toImage(), 176), 0);
    }
};

// Returns the factory that testObject builds for this class.
TestObjectFactory decorationsTests()
{
    return testObject<TestDecorations>();
}

#include "tst_decorations.moc"
