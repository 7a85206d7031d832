// The main window on an X11 desktop (an X server of the test's own): it
// stays mapped with the same native window through a session of renders,
// while a render runs its close button turns the close down, and the loupe
// shows the picture as it is once a tool is applied.

#include "scriptedAnswers.h"
#include "testPictures.h"
#include "viewMouse.h"
#include "windowTestSteps.h"
#include "windowTestApplication.h"

#include "baseImageView/baseGraphicsView.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "loupeTool/loupeGraphicsView.h"
#include "loupeTool/loupeWidget.h"
#include "qzBaseCorrection/correctionItems.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "qzKeystoningCorrection/keystoningCorrection.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <functional>

namespace {

// What the window system did to the main window: each hide, each change of
// its native window and each time it stopped being exposed.
class WindowSystemWatch : public QObject
{
public:
    explicit WindowSystemWatch(QWidget* window) : m_window(window), m_handle(window->windowHandle())
    {
        m_window->installEventFilter(this);
        m_handle->installEventFilter(this);
    }

    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == m_window)
            seen.append("hidden");
        else if (event->type() == QEvent::WinIdChange)
            seen.append("native window changed");
        else if (event->type() == QEvent::Expose && watched == m_handle && !m_handle->isExposed())
            seen.append("unexposed");
        return false;
    }

private:
    QWidget* m_window;
    QWindow* m_handle;
};

// The gradient picture's size.
const QSize kGradient(1200, 800);

// Red grows to the right, green downwards: nothing in the picture is the
// blue of the perspective tool's lines, and a colour tells where it lies.
QRgb gradientAt(int x, int y)
{
    return qRgb(x * 255 / kGradient.width(), y * 255 / kGradient.height(), 60);
}

QImage gradientPicture()
{
    QImage picture(kGradient, QImage::Format_RGB32);
    for (int y = 0; y < kGradient.height(); ++y) {
        for (int x = 0; x < kGradient.width(); ++x)
            picture.setPixel(x, y, gradientAt(x, y));
    }
    return picture;
}

// The pixels of a picture shown at 100 % whose colour is not the gradient's at
// the place they stand for: the centre pixel stands for the gradient's point
// `centre`. A step of colour is four pixels or less.
int pixelsOffTheGradient(const QImage& shown, const QPointF& centre)
{
    const QPoint origin = (centre - QPointF(shown.width() / 2, shown.height() / 2)).toPoint();
    int off = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb expected = gradientAt(origin.x() + x, origin.y() + y);
            const QRgb pixel = shown.pixel(x, y);
            if (qAbs(qRed(pixel) - qRed(expected)) > 3 || qAbs(qGreen(pixel) - qGreen(expected)) > 3)
                ++off;
        }
    }
    return off;
}

// The pixels of the tool's lines (pure blue by default) in a picture.
int toolLinePixels(const QImage& picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            if (qBlue(pixel) > 200 && qRed(pixel) < 80 && qGreen(pixel) < 80)
                ++count;
        }
    }
    return count;
}

} // namespace

class TestDesktopWindow : public QObject
{
    Q_OBJECT

    CMainWindow* m_window;
    CProcessEngine* m_engine;
    QSignalSpy* m_harnessDone;
    QTemporaryDir m_dir;

    QAction* action(const char* name) { return m_window->findChild<QAction*>(name); }
    CBaseGraphicsView* singleView() { return m_window->findChild<CBaseGraphicsView*>("graphicsViewSingle"); }
    QString gradientPath() const { return m_dir.filePath("gradient.tif"); }
    CLoupeWidget* loupe() { return m_window->findChild<CLoupeWidget*>("loupeWidget"); }
    QImage loupePicture() { return loupe()->loupeView()->viewport()->grab().toImage(); }

    // The desktop's pointer on that place of the view, as the user's mouse.
    void putThePointer(CBaseGraphicsView* view, const QPoint& place)
    {
        QCursor::setPos(view->viewport()->mapToGlobal(place));
        QTRY_VERIFY(view->viewport()->underMouse());
    }

    // The pointer moved within the view: the view has heard of the move.
    void movePointer(CBaseGraphicsView* view, const QPoint& place)
    {
        QSignalSpy moves(view, &CBaseGraphicsView::mouseOnScenePoint);
        QCursor::setPos(view->viewport()->mapToGlobal(place));
        QTRY_VERIFY(!moves.isEmpty());
    }

    void click(const char* button)
    {
        auto* found = m_window->findChild<QAbstractButton*>(button);
        QVERIFY2(found && found->isEnabled(), button);
        found->click();
        waitForIdleWindow(m_window, m_engine);
    }

public:
    TestDesktopWindow(CMainWindow* window, CProcessEngine* engine, QSignalSpy* harnessDone)
        : m_window(window), m_engine(engine), m_harnessDone(harnessDone)
    {
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        // The harness closes the window as its script ends; the user's window stays on the desktop.
        QVERIFY(!m_harnessDone->isEmpty() || m_harnessDone->wait(30000));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        TestPicture gradient;
        gradient.content = gradientPicture();
        gradient.format = Orvo::kFileFormatTIFF;
        QVERIFY(writeTestPicture(gradientPath(), gradient));
        QVERIFY(openThroughTheMenu(m_window, m_engine, gradientPath()));
    }

    // Each render of a correction shows "Processing", which takes the close
    // button away and gives it back; the window stays as the desktop shows it.
    void theWindowStaysMappedThroughRenders()
    {
        const WId nativeWindow = m_window->winId();
        QWindow* const handle = m_window->windowHandle();
        WindowSystemWatch watch(m_window);
        const QList<QPair<QString, std::function<void()>>> steps = {
            {"turned right", [&] { action("actionRotate_Right")->trigger(); }},
            {"horizon 3", [&] { typeIntoSlider(m_window, m_engine, "angleSlider", "3.0"); }},
            {"double view", [&] { action("actionViewDouble")->trigger(); }},
            {"horizon -2", [&] { typeIntoSlider(m_window, m_engine, "angleSlider", "-2.0"); }},
            {"single view", [&] { action("actionViewSingle")->trigger(); }},
            {"horizon 0", [&] { typeIntoSlider(m_window, m_engine, "angleSlider", "0"); }},
        };
        for (const auto& [name, step] : steps) {
            step();
            waitForIdleWindow(m_window, m_engine);
            QVERIFY2(watch.seen.isEmpty(), qPrintable(name + ": " + watch.seen.join(", ")));
        }
        QCOMPARE(m_window->winId(), nativeWindow);
        QCOMPARE(m_window->windowHandle(), handle);
        QVERIFY(m_window->isVisible());
    }

    // A perspective handle dragged in the single view: the loupe shows the
    // tool's line over that place. After Apply it shows the place without it.
    void theLoupeLeavesTheAppliedToolBehind()
    {
        click("verticalTool");
        const auto perspective = CCorrectionModuleHost::instance()->module("Keystoning");
        CRectangleNode* handle = static_cast<CKeystoningCorrection*>(perspective.get())->currentItems()->leftTop;
        QVERIFY(handle->isVisible());
        CBaseGraphicsView* view = singleView();
        putThePointer(view, view->viewport()->rect().center());
        QSignalSpy loupeRenders(m_engine, &CProcessEngine::loupeResultImageProcessed);
        const QPoint from = view->mapFromScene(handle->scenePos());
        dragMouse(view->viewport(), from, from + QPoint(-20, 10));
        waitForIdleWindow(m_window, m_engine);
        QTRY_VERIFY(loupeRenders.count() >= 1);
        QVERIFY2(toolLinePixels(loupePicture()) > 0, "the loupe shows no tool line to begin with");

        click("applyButton");
        QCOMPARE(CCorrectionModuleHost::instance()->currentCorrectionId(), CorrectionId::Empty);
        QTRY_COMPARE(toolLinePixels(loupePicture()), 0);
    }

    // The loupe following every move over a picture cropped to its middle:
    // while a held press and while Ctrl+D show the picture before, it shows
    // that picture under the mouse; in the double view it keeps the picture
    // it showed last; back in the single view it shows the cropped picture
    // under the mouse.
    void theLoupeFollowsTheMouseAfterCropComparisonsAndDoubleView()
    {
        QVERIFY(openThroughTheMenu(m_window, m_engine, gradientPath()));
        auto* onlyToolActions = loupe()->findChild<QCheckBox*>("checkBoxAdvancedMode");
        onlyToolActions->setChecked(false);
        action("actionCrop")->trigger();
        waitForIdleWindow(m_window, m_engine);
        const QRect middle(kGradient.width() / 4, kGradient.height() / 4, kGradient.width() / 2,
                           kGradient.height() / 2);
        QVERIFY(m_window->movePoint("CropLeftTop", middle.left(), middle.top()));
        QVERIFY(m_window->movePoint("CropRightBottom", middle.left() + middle.width(), middle.top() + middle.height()));
        action("actionCrop")->trigger();
        waitForIdleWindow(m_window, m_engine);
        CBaseGraphicsView* view = singleView();
        QCOMPARE(view->sceneRect().size(), QSizeF(middle.size()));

        // Points of the cropped picture, where the view shows them.
        const auto at = [view](double x, double y) { return view->mapFromScene(QPointF(x, y)); };
        // What the view shows under the mouse, as a point of the gradient.
        const auto underTheMouse = [view, middle](const QPoint& place, bool cropped) {
            return view->mapToScene(place) + (cropped ? QPointF(middle.topLeft()) : QPointF());
        };
        // After the step, once the loupe's render for it has come and the renders have ended,
        // the loupe shows the gradient about the point the step returns.
        const auto loupeShowsAfter = [this](const char* step, const std::function<QPointF()>& takeStep) {
            QSignalSpy before(m_engine, &CProcessEngine::loupeInitialImageProcessed);
            QSignalSpy after(m_engine, &CProcessEngine::loupeResultImageProcessed);
            const QPointF gradientPoint = takeStep();
            QTRY_VERIFY_WITH_TIMEOUT(before.count() + after.count() > 0, 30000);
            waitForIdleWindow(m_window, m_engine);
            const int off = pixelsOffTheGradient(loupePicture(), gradientPoint);
            QVERIFY2(off == 0, qPrintable(QString("%1: %2 pixels off").arg(step).arg(off)));
        };
        // The mouse comes into the view from the loupe.
        QCursor::setPos(loupe()->mapToGlobal(loupe()->rect().center()));
        QTRY_VERIFY(!view->viewport()->underMouse());
        QWidget* viewport = view->viewport();
        movePointer(view, at(300, 200));

        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(300, 200));
        const QPoint held = at(250, 150);
        loupeShowsAfter("a held press", [&] {
            movePointer(view, held);
            return underTheMouse(held, false);
        });
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, held);

        m_window->activateWindow();
        QTRY_VERIFY(m_window->isActiveWindow());
        QTest::keyPress(m_window, Qt::Key_D, Qt::ControlModifier);
        const QPoint keyHeld = at(180, 120);
        loupeShowsAfter("Ctrl+D held", [&] {
            movePointer(view, keyHeld);
            return underTheMouse(keyHeld, false);
        });
        QTest::keyRelease(m_window, Qt::Key_D, Qt::ControlModifier);

        // The mouse moves on and the view switches at once: the loupe keeps what it showed last.
        const QPoint onTheWay = at(200, 130);
        loupeShowsAfter("the double view", [&] {
            movePointer(view, onTheWay);
            const QPointF shown = underTheMouse(onTheWay, true);
            action("actionViewDouble")->trigger();
            return shown;
        });
        action("actionViewSingle")->trigger();
        waitForIdleWindow(m_window, m_engine);
        const QPoint last = at(280, 215);
        loupeShowsAfter("back in the single view", [&] {
            movePointer(view, last);
            return underTheMouse(last, true);
        });
        onlyToolActions->setChecked(true);
    }

    // The crop moved by a drag inside it: the loupe, which follows the drag
    // and stays on its end, shows that place of the picture once the crop is
    // applied, in the picture as cropped.
    void theLoupeKeepsItsPlaceWhenTheCropIsApplied()
    {
        QVERIFY(openThroughTheMenu(m_window, m_engine, gradientPath()));
        action("actionCrop")->trigger();
        waitForIdleWindow(m_window, m_engine);
        QVERIFY(m_window->movePoint("CropLeftTop", 150, 100));
        QVERIFY(m_window->movePoint("CropRightBottom", 1050, 700));
        waitForIdleWindow(m_window, m_engine);
        CBaseGraphicsView* view = singleView();
        QCursor::setPos(loupe()->mapToGlobal(loupe()->rect().center()));
        QTRY_VERIFY(!view->viewport()->underMouse());

        QSignalSpy loupeRenders(m_engine, &CProcessEngine::loupeResultImageProcessed);
        // A place that the crop keeps, and whose coordinates lie inside the cropped picture too.
        const QPoint from = view->mapFromScene(QPointF(480, 310));
        const QPoint to = from + QPoint(20, 10);
        const QPointF shown = view->mapToScene(to);
        dragMouse(view->viewport(), from, to);
        waitForIdleWindow(m_window, m_engine);
        QTRY_VERIFY(loupeRenders.count() >= 1);
        QVERIFY(m_engine->getEffectiveCropRect().isEmpty());

        loupeRenders.clear();
        action("actionCrop")->trigger();
        waitForIdleWindow(m_window, m_engine);
        QVERIFY(!m_engine->getEffectiveCropRect().isEmpty());
        QCOMPARE(view->sceneRect().size(), QSizeF(900, 600));
        QTRY_VERIFY_WITH_TIMEOUT(loupeRenders.count() >= 1, 30000);
        waitForIdleWindow(m_window, m_engine);
        const int off = pixelsOffTheGradient(loupePicture(), shown);
        QVERIFY2(off == 0, qPrintable(QString("%1 pixels off").arg(off)));
    }

    // Last: the window closes once the close button is back.
    void theCloseButtonTurnsTheCloseDownWhileRendering()
    {
        // What a view does when it shows "Processing".
        m_window->setCloseEnabled(false);
        QVERIFY(!action("action_Exit")->isEnabled());
        // The desktop's close request; a close that went through would ask
        // to save, and the harness fails a question nobody answered.
        m_window->windowHandle()->close();
        QVERIFY(m_window->isVisible());

        m_window->setCloseEnabled(true);
        QVERIFY(action("action_Exit")->isEnabled());
        queueSaveAnswers(AnswerDiscard);
        m_window->windowHandle()->close();
        QVERIFY(!m_window->isVisible());
    }
};

int main(int argc, char** argv)
{
    WindowTestApplication application;
    QTemporaryDir answers;
    if (!answerPromptsFromTheTest(answers.path()))
        return 2;
    QSignalSpy harnessDone(ORVO_lmrv2::CScripting::getInstance().data(), &ORVO_lmrv2::CScripting::testFinished);
    CMainWindow* window = application.showWindow();
    if (!window)
        return 2;
    TestDesktopWindow tests(window, application.processEngine(), &harnessDone);
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_desktopWindow.moc"
