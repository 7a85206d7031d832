// Nodes, edges and item sets on offscreen views, and the base keystoning
// correction keeping its two sets in step through the real engine.

#include "correctionModuleHost/correctionModuleHost.h"
#include "engineApplication.h"
#include "engineRenderWaits.h"
#include "keystoningTestModule.h"
#include "qzBaseCorrection/edge.h"
#include "qzBaseCorrection/keystoning8PointsItems.h"
#include "qzBaseCorrection/onImageGeometry.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "baseStandaloneApplication/linePointPixmaps.h"
#include "dictionaryTestSupport.h"
#include "recordingLogger.h"
#include "utilsDll/logging.h"
#include "viewMouse.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Drives the keystoning handles through real mouse and key events on offscreen views: single
// nodes, edges between two nodes, the correction item sets and the keystoning module hosted by the
// correction host. Each test builds its own scene, or a fresh host through KeystoningSetup, whose
// constructor releases any earlier host instance. The engine opens one picture once in
// initTestCase; the engine-driven tests then size their scenes from its cached renders. Every test
// logs into a RecordingLogger installed as the global logger in init, and assertLines counts the
// assertions logged since the previous count. The node pictures are built once in a function-local
// static and shared by every node created here.
LinePointPixmaps* nodePictures()
{
    static LinePointPixmaps pictures{QPixmap(":/icons/keystoning/line-point.png"),
                                     QPixmap(":/icons/keystoning/line-point-pressed.png"),
                                     QPixmap(":/icons/keystoning/line-point-hover.png"),
                                     QPixmap(":/icons/keystoning/line-point-focused.png")};
    return &pictures;
}

qreal distance(const QPointF& a, const QPointF& b)
{
    // Wraps pointsDistance so the engine tests read as plain tolerance checks.
    return pointsDistance(a, b);
}

// A scene shown in an offscreen view, active so that its items take keys.
struct ShownScene
{
    // Declared before the view, so the view's constructor receives an already built scene, and the
    // scene outlives the view on destruction.
    QGraphicsScene scene;
    QGraphicsView view{&scene};

    explicit ShownScene(const QRectF& rect = QRectF())
    {
        // A null rectangle leaves the scene rectangle unset, for tests that set it later, after
        // adding their items.
        if (!rect.isNull())
            scene.setSceneRect(rect);
        view.resize(500, 400);
        view.show();
        // Without the activation event the scene stays inactive and its items never receive focus
        // or key events.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&scene, &activate);
    }
    // Converts scene coordinates to viewport pixels, so it follows any scale applied to the view,
    // such as the 3x zoom in arrowKeysMoveOneSceneUnit.
    QPoint at(const QPointF& scenePoint) const { return view.mapFromScene(scenePoint); }
    void drag(const QPointF& from, const QPointF& to, Qt::MouseButton button = Qt::LeftButton)
    {
        dragMouse(view.viewport(), at(from), at(to), Qt::NoModifier, button);
    }
    void key(int key, QEvent::Type type = QEvent::KeyPress)
    {
        // Sent to the scene rather than the view, so it reaches the focused item directly without
        // the view's own key handling.
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(&scene, &event);
    }
};

// The host with the two shown scenes and one keystoning module.
struct KeystoningSetup
{
    ShownScene before;
    ShownScene after;
    // Declared after both scenes, so the scenes exist before the constructor hands them to the
    // host; ownership passes to the host's shared_ptr, and the raw pointer stays valid only until
    // the host is released.
    KeystoningTestModule* module = new KeystoningTestModule(nodePictures());

    KeystoningSetup()
    {
        // Drops any host left by an earlier test, so modules and groups never pile up across
        // tests.
        CCorrectionModuleHost::releaseInstance();
        CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
        host->initialize(&before.scene, &after.scene);
        host->addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface>(module));
        host->beforeSceneItemsGroup(CorrectionId::Keystoning)->show();
        host->afterSceneItemsGroup(CorrectionId::Keystoning)->show();
    }
    // Runs before the scene members are destroyed, so the host and its items go while their scenes
    // still exist.
    ~KeystoningSetup() { CCorrectionModuleHost::releaseInstance(); }

    // The scene rectangles the views give the pictures.
    void sizeScenes(const QSizeF& beforeSize, const QSizeF& afterSize)
    {
        before.scene.setSceneRect(QRectF(QPointF(), beforeSize));
        after.scene.setSceneRect(QRectF(QPointF(), afterSize));
    }
};

// Counts visible nodes when nodes is true and visible edges otherwise; items of any other type are
// never counted.
int visibleCount(const QList<QGraphicsItem*>& items, bool nodes)
{
    int count = 0;
    for (QGraphicsItem* item : items) {
        const bool isNode = dynamic_cast<CRectangleNode*>(item);
        const bool isEdge = dynamic_cast<CEdge*>(item);
        if (item->isVisible() && ((nodes && isNode) || (!nodes && isEdge)))
            ++count;
    }
    return count;
}

} // namespace

class TestSceneHandles : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

    // takeLines empties the log, so each call counts only the assertions logged since the previous
    // call or since init.
    int assertLines() { return m_logger.takeLines().filter(QRegularExpression("^E ASSERT")).size(); }

private slots:
    void initTestCase()
    {
        QVERIFY(!nodePictures()->normal.isNull());
        // The 320x240 picture gives the engine the initial image every engine-backed test maps
        // through.
        QVERIFY(engineApplication()->openPicture(QSize(320, 240)));
        // The before scene takes its size from the engine's first render of the before picture.
        CProcessEngine* engine = engineApplication()->engine();
        QSignalSpy beforeRendered(engine, &CProcessEngine::loResInitialImageProcessed);
        engine->processLoResInitialImage();
        QVERIFY(beforeRendered.wait(kTimeout));
        QVERIFY(waitUntilIdle(*engine));
        // An empty cached size would leave the engine tests' before scene without a rectangle.
        QVERIFY(!engine->getCashedSizeOfProcessedInitialImage().isEmpty());
    }
    void init()
    {
        g_logger = &m_logger;
        // Discards lines logged before this test, so assertLines counts only this test's own
        // assertions.
        m_logger.takeLines();
    }
    void cleanup() { g_logger = nullptr; }

    // The node stops on the scene's border; a click without a move and a
    // drag with the right button report nothing.
    void aDraggedNodeStopsAtTheSceneBorder()
    {
        ShownScene shown(QRectF(0, 0, 200, 100));
        auto* node = new CRectangleNode(nullptr, nodePictures(), "AfterKeystoningLeftTop");
        shown.scene.addItem(node);
        node->setPos(50, 50);
        QSignalSpy released(node, &CRectangleNode::onMouseReleaseEventSignal);

        // The target x of 300 lies beyond the 200-wide scene, so the node stops at x 200 while
        // keeping the requested y of 60.
        shown.drag(QPointF(50, 50), QPointF(300, 60));
        QCOMPARE(node->pos(), QPointF(200, 60));
        QCOMPARE(released.count(), 1);

        // Press and release at the same point: the release signal count stays at 1.
        QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, Qt::NoModifier, shown.at(node->pos()));
        QCOMPARE(released.count(), 1);
        shown.drag(node->pos(), QPointF(20, 20), Qt::RightButton);
        QCOMPARE(node->pos(), QPointF(200, 60));
        QCOMPARE(released.count(), 1);
    }

    // One scene unit per press, whatever the zoom; two arrows held move diagonally.
    void arrowKeysMoveOneSceneUnit()
    {
        ShownScene shown(QRectF(0, 0, 200, 100));
        // At 3x zoom one press still moves one scene unit, not one pixel.
        shown.view.scale(3, 3);
        auto* node = new CRectangleNode(nullptr, nodePictures(), "BeforeKeystoningRightTop");
        shown.scene.addItem(node);
        node->setPos(100, 50);
        node->setFocus();
        QVERIFY(node->hasFocus());
        QSignalSpy released(node, &CRectangleNode::onKeyReleaseEventSignal);
        QSignalSpy moved(node, &CRectangleNode::posChangedAfterKeyPress);

        // Right from (100, 50) gives (101, 50).
        shown.key(Qt::Key_Right);
        shown.key(Qt::Key_Right, QEvent::KeyRelease);
        QCOMPARE(node->pos(), QPointF(101, 50));
        QCOMPARE(released.count(), 1);
        QCOMPARE(moved.count(), 1);

        // Left is pressed and not released: Left alone gives (100, 50), then Up while Left is held
        // moves one unit on both axes, giving (99, 49).
        shown.key(Qt::Key_Left);
        shown.key(Qt::Key_Up);
        QCOMPARE(node->pos(), QPointF(99, 49));
        shown.key(Qt::Key_Up, QEvent::KeyRelease);
        QCOMPARE(released.count(), 2);
        // A non-arrow key leaves the node where it is, even with Left still held.
        shown.key(Qt::Key_A);
        QCOMPARE(node->pos(), QPointF(99, 49));
    }

    // Saved relative to its scene, so a scene of another size puts it at the
    // same relative place; a scene without size saves (0, 0).
    void aNodeStateKeepsTheRelativePlace()
    {
        ShownScene small;
        auto* node = new CRectangleNode(nullptr, nodePictures(), "n");
        small.scene.addItem(node);
        small.scene.setSceneRect(0, 0, 200, 100);
        node->setPos(50, 25);
        // The state holds the position relative to the 200x100 rectangle: 50/200 and 25/100, both
        // 0.25.
        const QByteArray state = node->serialize();

        ShownScene large;
        auto* other = new CRectangleNode(nullptr, nodePictures(), "n");
        large.scene.addItem(other);
        large.scene.setSceneRect(0, 0, 400, 300);
        other->deserialize(state, false, QString());
        // The same fractions applied to 400x300 give (0.25*400, 0.25*300) = (100, 75).
        QCOMPARE(other->pos(), QPointF(100, 75));

        // A smaller rectangle pulls the node in and says so.
        QSignalSpy adjusted(other, &CRectangleNode::posChangedAfterAdjusting);
        large.scene.setSceneRect(0, 0, 80, 60);
        // The node at (100, 75) lies outside 80x60, so it is pulled to the corner (80, 60), and
        // one adjust signal is emitted.
        QCOMPARE(other->pos(), QPointF(80, 60));
        QCOMPARE(adjusted.count(), 1);

        // This node is in no scene, so its state has no rectangle to be relative to.
        CRectangleNode unplaced(nullptr, nodePictures(), "unplaced");
        unplaced.setPos(10, 10);
        other->deserialize(unplaced.serialize(), false, QString());
        // Serializing the unplaced node logs one assertion, and loading its state puts the other
        // node at (0, 0).
        QCOMPARE(assertLines(), 1);
        QCOMPARE(other->pos(), QPointF(0, 0));
    }

    void edgeGeometry_data()
    {
        QTest::addColumn<QPointF>("first");
        QTest::addColumn<QPointF>("second");
        QTest::addColumn<int>("borderPoints");
        QTest::addColumn<QPointF>("direction");
        QTest::newRow("horizontal") << QPointF(50, 40) << QPointF(150, 40) << 2 << QPointF(1, 0);
        QTest::newRow("vertical") << QPointF(80, 10) << QPointF(80, 90) << 2 << QPointF(0, 1);
        // The nodes are still two distinct points, so the edge reaches both borders, but its
        // direction comes out as (0, 0).
        QTest::newRow("closer than one unit") << QPointF(50, 40) << QPointF(50.5, 40.5) << 2 << QPointF(0, 0);
        // Coincident nodes define no line: no border crossings, no direction, and no hit at the
        // midpoint.
        QTest::newRow("one point") << QPointF(50, 40) << QPointF(50, 40) << 0 << QPointF(0, 0);
    }

    // The extended line reaches the borders; a line without two crossings is
    // neither painted nor hit.
    void edgeGeometry()
    {
        QFETCH(QPointF, first);
        QFETCH(QPointF, second);
        QFETCH(int, borderPoints);
        QFETCH(QPointF, direction);
        ShownScene shown;
        auto* one = new CRectangleNode(nullptr, nodePictures(), "a");
        auto* two = new CRectangleNode(nullptr, nodePictures(), "b");
        auto* edge = new CEdge(one, two, "edge");
        for (QGraphicsItem* item : std::initializer_list<QGraphicsItem*>{one, two, edge})
            shown.scene.addItem(item);
        // Edges are not visible by default in these scenes; a hidden item would never show up in
        // the hit test.
        edge->setVisible(true);
        // Set after the items are added, so the edge computes its crossings against the final
        // rectangle.
        shown.scene.setSceneRect(0, 0, 200, 100);
        one->setPos(first);
        two->setPos(second);

        QCOMPARE(edge->borderPointCount(), borderPoints);
        QCOMPARE(edge->direction(), direction);
        // The midpoint between the nodes hits the edge only when the extended line crosses the
        // border twice.
        QCOMPARE(shown.scene.items((first + second) / 2).contains(edge), borderPoints == 2);
        // The dashed extension beyond the nodes can be grabbed too.
        if (borderPoints == 2 && first.y() == second.y())
            QVERIFY(shown.scene.items(QPointF(3, first.y())).contains(edge));
    }

    // With the eight-point tool only its eight nodes and four lines show;
    // a blob brings back all sixteen items.
    void itemSetsShowTheirToolAndComeBack()
    {
        KeystoningSetup setup;
        setup.sizeScenes(QSizeF(800, 600), QSizeF(800, 600));
        CCorrectionItems* items = setup.module->afterItems();
        items->eightPointsItems->setDefaultPositions();
        // Default positions in the 800x600 scene: the first point lands at (200, 225) and the
        // fifth at (500, 450).
        QCOMPARE(items->eightPointsItems->scenePositions().first(), QPointF(200, 225));
        QCOMPARE(items->eightPointsItems->scenePositions()[4], QPointF(500, 450));

        QGraphicsItemGroup* group = CCorrectionModuleHost::instance()->afterSceneItemsGroup(CorrectionId::Keystoning);
        items->showRectangleCorrectionTool();
        QCOMPARE(visibleCount(group->childItems(), true), 4);
        QCOMPARE(visibleCount(group->childItems(), false), 4);
        items->show8PointsCorrectionTool();
        QCOMPARE(visibleCount(group->childItems(), true), 8);
        QCOMPARE(visibleCount(group->childItems(), false), 4);
        items->showHorizonTool();
        // With the horizon tool shown after the eight-point tool, ten nodes are visible.
        QCOMPARE(visibleCount(group->childItems(), true), 10);

        QCOMPARE(items->leftTop->objectName(), QString("AfterKeystoningLeftTop"));
        QCOMPARE(items->bottom->itemName(), QString("AfterKeystoningBottom"));
        QCOMPARE(items->eightPointsItems->nodes().last()->itemName(), QString("AfterKeystoning8PointsTopLeft"));

        const QVector<QPointF> corners{{100, 100}, {110, 500}, {700, 520}, {690, 90}};
        for (int i = 0; i < 4; ++i)
            items->nodes()[i]->setPos(corners[i]);
        const QVector<QPointF> eight = items->eightPointsItems->scenePositions();
        const QByteArray state = items->toByteArray();

        items->showRectangleCorrectionTool();
        // Every node is moved away and the rectangle tool is shown, so the restore must bring back
        // both positions and visibility.
        for (CRectangleNode* node : items->nodes() + items->eightPointsItems->nodes())
            node->setPos(10, 10);
        items->restoreState(state);
        QCOMPARE(items->nodesScenePositions(), corners);
        QCOMPARE(items->eightPointsItems->scenePositions(), eight);
        QCOMPARE(visibleCount(group->childItems(), true), 10);
        // The restore brings back the visibility saved with the horizon tool showing: ten nodes
        // and five edges.
        QCOMPARE(visibleCount(group->childItems(), false), 5);
        QVERIFY(items->eightPointsItems->isVisible());
        QCOMPARE(assertLines(), 0);

        // Nothing to restore: no node moves, the eight-point items hide.
        items->restoreState(QByteArray());
        QCOMPARE(items->nodesScenePositions(), corners);
        QVERIFY(!items->eightPointsItems->isVisible());
        // The empty state logs exactly one assertion.
        QCOMPARE(assertLines(), 1);
        // A one-point list has the wrong size: positions stay as saved, and one new assertion is
        // logged, so this count of 1 covers only this call.
        items->eightPointsItems->setScenePositions({{1, 1}});
        QCOMPARE(items->eightPointsItems->scenePositions(), eight);
        QCOMPARE(assertLines(), 1);
    }

    // The module's blob holds both sets, the current one and the groups' visibility.
    void theModuleStateHoldsBothSets()
    {
        KeystoningSetup setup;
        setup.sizeScenes(QSizeF(320, 240), QSizeF(320, 240));
        setup.module->afterItems()->leftTop->setPos(30, 40);
        // The state saved next records the after set as current and both groups as visible.
        setup.module->setCurrentItems(setup.module->afterItems());
        const QByteArray state = setup.module->serialize();

        setup.module->afterItems()->leftTop->setPos(1, 1);
        setup.module->setCurrentItems(setup.module->beforeItems());
        // Changed after the save, so the checks below prove that deserialize restores the
        // position, the current set and the group visibility.
        CCorrectionModuleHost::instance()->afterSceneItemsGroup(CorrectionId::Keystoning)->hide();
        setup.module->deserialize(state, false, QString());
        QCOMPARE(setup.module->afterItems()->leftTop->pos(), QPointF(30, 40));
        QVERIFY(setup.module->isCurrentSceneItemsAfter());
        QVERIFY(CCorrectionModuleHost::instance()->afterSceneItemsGroup(CorrectionId::Keystoning)->isVisible());
        QCOMPARE(assertLines(), 0);

        // Without its keys the after set becomes current and the groups hide.
        setup.module->deserialize(writeStateBlob({}), false, QString());
        QVERIFY(setup.module->isCurrentSceneItemsAfter());
        QVERIFY(!CCorrectionModuleHost::instance()->beforeSceneItemsGroup(CorrectionId::Keystoning)->isVisible());
        QVERIFY(assertLines() >= 5);
    }

    // Under a perspective correction, the set the user moves carries the
    // other along the engine's mapping, in both directions.
    void theOtherSetFollowsThroughTheEngine()
    {
        CProcessEngine* engine = engineApplication()->engine();
        QVERIFY(previewAfterChange(*engine, [&] {
            // Turns on a rectangle keystoning so the engine has a perspective mapping between the
            // before and after pictures.
            engine->addCEDictionaryParameters(dictionaryOf({{"KeystoningActive", true}, {"KeystoningMode", "Rectangle"}}));
            engine->setNormolizedKeystoningPointsOnOriginalImage({{0.2, 0.1}, {0.15, 0.88}, {0.85, 0.9}, {0.8, 0.15}});
        }));
        KeystoningSetup setup;
        // The before scene takes the initial render's size and the after scene the result render's
        // size, so scene coordinates match the engine's pixels.
        setup.sizeScenes(engine->getCashedSizeOfProcessedInitialImage(), engine->getCashedSizeOfProcessedResultImage());
        const QSizeF afterSize = setup.after.scene.sceneRect().size();
        CCorrectionItems* after = setup.module->afterItems();
        CCorrectionItems* before = setup.module->beforeItems();
        const QVector<QPointF> quarterPoints{{0.3, 0.3}, {0.3, 0.7}, {0.7, 0.7}, {0.7, 0.3}};
        for (int i = 0; i < 4; ++i)
            after->nodes()[i]->setPos(quarterPoints[i].x() * afterSize.width(), quarterPoints[i].y() * afterSize.height());
        after->eightPointsItems->setDefaultPositions();

        setup.module->setCurrentItems(after);
        setup.after.drag(after->leftTop->pos(), after->leftTop->pos() + QPointF(12, 7));
        // The drag is reported to the module once, as a node release.
        QCOMPARE(setup.module->releases, QStringList({"node"}));
        const QVector<QPointF> afterPoints = after->nodesScenePositions();
        const QVector<QPointF> beforePoints = before->nodesScenePositions();
        for (int i = 0; i < 4; ++i) {
            // In this test, mapPoint with 1 takes an after point to the before set and 0 does the
            // reverse; each corner must agree both ways within half a unit.
            QVERIFY(distance(beforePoints[i], engine->mapPoint(afterPoints[i], 1)) < 0.5);
            QVERIFY2(distance(engine->mapPoint(beforePoints[i], 0), afterPoints[i]) < 0.5,
                     qPrintable(QString("node %1").arg(i)));
        }
        const QVector<QPointF> eightAfter = after->eightPointsItems->scenePositions();
        const QVector<QPointF> eightBefore = before->eightPointsItems->scenePositions();
        for (int i = 0; i < 8; ++i)
            QVERIFY(distance(engine->mapPoint(eightBefore[i], 0), eightAfter[i]) < 0.5);

        setup.module->setCurrentItems(before);
        // The move is made by script on the before set, checking that the link also runs from
        // before to after.
        before->rightBottom->setPosByScript(before->rightBottom->pos() - QPointF(9, 4));
        QVERIFY(distance(after->rightBottom->pos(), engine->mapPoint(before->rightBottom->pos(), 0)) < 0.5);
        QVERIFY(distance(engine->mapPoint(after->rightBottom->pos(), 1), before->rightBottom->pos()) < 0.5);
    }

    // Tab walks the four corners clockwise on the screen.
    void tabWalksTheCornersClockwise()
    {
        KeystoningSetup setup;
        setup.sizeScenes(QSizeF(320, 240), QSizeF(320, 240));
        CCorrectionItems* items = setup.module->beforeItems();
        // Listed counter-clockwise in nodes() order, while Tab must visit them clockwise on the
        // screen.
        const QVector<QPointF> corners{{60, 50}, {60, 190}, {260, 190}, {260, 50}};
        for (int i = 0; i < 4; ++i)
            items->nodes()[i]->setPos(corners[i]);
        items->showRectangleCorrectionTool();

        // Clicking the left-top corner gives it focus, so the walk starts there.
        QTest::mouseClick(setup.before.view.viewport(), Qt::LeftButton, Qt::NoModifier, setup.before.at(corners[0]));
        // An empty name records that no node had focus.
        QStringList walked{setup.before.scene.focusItem() ? static_cast<CRectangleNode*>(setup.before.scene.focusItem())->itemName() : QString()};
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(&setup.before.view, Qt::Key_Tab);
            auto* focused = dynamic_cast<CRectangleNode*>(setup.before.scene.focusItem());
            walked << (focused ? focused->itemName() : QString());
        }
        // Four Tab presses from the left-top corner go right-top, right-bottom, left-bottom and
        // back to left-top.
        QCOMPARE(walked, QStringList({"BeforeKeystoningLeftTop", "BeforeKeystoningRightTop",
                                      "BeforeKeystoningRightBottom", "BeforeKeystoningLeftBottom",
                                      "BeforeKeystoningLeftTop"}));
    }

    // On the after set the handles stay on the original picture as the
    // correction shows it.
    void constrainedHandlesStayOnThePicture()
    {
        CProcessEngine* engine = engineApplication()->engine();
        KeystoningSetup setup;
        setup.sizeScenes(engine->getCashedSizeOfProcessedInitialImage(), engine->getCashedSizeOfProcessedResultImage());
        CCorrectionItems* after = setup.module->afterItems();
        // Constraining applies to the after set only; the before set is left free.
        after->setConstrainToImage(true);
        after->showRectangleCorrectionTool();
        setup.module->setCurrentItems(after);
        const QRectF picture(QPointF(), engine->getOriginalImageSize());
        // A scene point counts as on the picture when mapPoint with 4 puts it inside the original
        // picture's rectangle.
        const auto onPicture = [&](const QPointF& scenePoint) {
            return isPointInRect(picture, engine->mapPoint(scenePoint, 4));
        };

        // A drag far off the picture leaves the node on it.
        after->leftTop->setPos(engine->mapPoint(QPointF(40, 40), 5));
        // The target (-200, -200) is far outside; the node must stop somewhere that onPicture
        // still accepts.
        setup.after.drag(after->leftTop->pos(), QPointF(-200, -200));
        QVERIFY(onPicture(after->leftTop->pos()));

        // One unit from the edge of the picture's slack: the step out is refused, the release still reported.
        after->leftTop->setPos(engine->mapPoint(QPointF(-5.5, 120), 5));
        after->leftTop->setFocus();
        const QPointF held = after->leftTop->pos();
        // Cleared so the check below sees only the release from this key press.
        setup.module->releases.clear();
        setup.after.key(Qt::Key_Left);
        setup.after.key(Qt::Key_Left, QEvent::KeyRelease);
        QCOMPARE(after->leftTop->pos(), held);
        QCOMPARE(setup.module->releases, QStringList({"key"}));

        // The left edge dragged off the picture stops on its border, the nodes keeping their offset.
        after->leftTop->setPos(engine->mapPoint(QPointF(60, 50), 5));
        after->leftBottom->setPos(engine->mapPoint(QPointF(60, 190), 5));
        // The left edge's vector between its nodes; the drag must move the edge without changing
        // it.
        const QPointF offset = after->leftBottom->pos() - after->leftTop->pos();
        const QPointF middle = (after->leftTop->pos() + after->leftBottom->pos()) / 2;
        // Grabbing the middle of the left edge drags the edge itself, 400 units to the left.
        setup.after.drag(middle, middle - QPointF(400, 0));
        QVERIFY(distance(after->leftBottom->pos() - after->leftTop->pos(), offset) < 1e-6);
        QVERIFY(onPicture(after->leftTop->pos()));
        QVERIFY(onPicture(after->leftBottom->pos()));
        // The edge moved more than 20 units left before the border stopped it, so it was not just
        // refused outright.
        QVERIFY(after->leftTop->pos().x() < engine->mapPoint(QPointF(60, 50), 5).x() - 20);
        QCOMPARE(setup.module->releases.last(), QString("edge"));
    }
};

// Returns a new, unowned test object; the caller runs and deletes it.
QObject* createSceneHandlesTests()
{
    return new TestSceneHandles;
}

#include "tst_sceneHandles.moc"
