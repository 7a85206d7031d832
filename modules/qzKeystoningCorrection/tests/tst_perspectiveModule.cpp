// The perspective module over the real host, state machine and process
// engine: what it sends for each tool, switching it off and on, resets and
// restores.

#include "perspectiveFixture.h"

#include "interfaces/stateBlob.h"
#include "uiControls/slider.h"

namespace {

QVector<QPointF> quarterPoints(const QRectF& rect)
{
    const qreal w = rect.width();
    const qreal h = rect.height();
    return {{w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}, {3 * w / 4, h / 4}};
}

QVector<double> numbersOf(const Orvo::Value& value)
{
    QVector<double> numbers;
    const Orvo::ValueArray& array = value.AsValueArray();
    for (int i = 0; i < array.Count(); ++i)
        numbers.append(array[i].AsDouble());
    return numbers;
}

CSlider* slider(PerspectiveFixture& fixture, const char* name)
{
    return fixture.panel->findChild<CSlider*>(name);
}

} // namespace

class TestPerspectiveModule : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts on a freshly opened, uncorrected picture.
    void init() { QVERIFY(engineApplication()->openPicture(QSize(320, 240))); }

    void theToolsSendTheirPoints_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QVector<QPointF>>("points");
        const QVector<QPointF> counterClockwise{{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}};
        QTest::newRow("vertical") << "VerticalCorrection" << "Parallel" << counterClockwise;
        // The top edge first: the engine makes the first two points parallel to the last two.
        QTest::newRow("horizontal") << "HorizontalCorrection" << "Parallel"
                                    << QVector<QPointF>{{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
        QTest::newRow("rectangle") << "RectangleCorrection" << "Rectangle" << counterClockwise;
        QTest::newRow("eight points") << "8PointsCorrection" << "FourLines"
                                      << QVector<QPointF>{{0.25, 0.375}, {0.25, 0.625}, {0.75, 0.625}, {0.75, 0.375},
                                                          {0.625, 0.75}, {0.375, 0.75}, {0.625, 0.25}, {0.375, 0.25}};
    }

    // The first activation puts the handles at the quarter points of their
    // scenes and sends them, normalised, with the tool's dictionary.
    void theToolsSendTheirPoints()
    {
        QFETCH(QString, tool);
        QFETCH(QString, mode);
        QFETCH(QVector<QPointF>, points);
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, tool));
        QCOMPARE(fixture.host->currentCorrectionId(), CorrectionId::Keystoning);
        QCOMPARE(fixture.before()->nodesScenePositions(), quarterPoints(fixture.beforeScene.sceneRect()));
        QCOMPARE(fixture.after()->nodesScenePositions(), quarterPoints(fixture.afterScene.sceneRect()));

        QCOMPARE(engineApplication()->engine()->getNormolizedKeystoningPointsOnOriginalImage(), points);
        QCOMPARE(engineStoredParameter("KeystoningActive").AsBool(), true);
        QCOMPARE(QString::fromStdString(engineStoredParameter("KeystoningMode").AsString()), mode);
        QCOMPARE(engineStoredParameter("OutputImageMaxSize").GetType(), Orvo::Value::kTypeReal);
        QCOMPARE(engineStoredParameter("OutputImageMaxSize").AsDouble(), 120.0);
        QCOMPARE(engineStoredParameter("KeystoningKeepCenter").AsBool(), true);
        QCOMPARE(engineStoredParameter("KeystoningScale").GetType(), Orvo::Value::kTypeInteger);
        QCOMPARE(engineStoredParameter("KeystoningScale").AsInt(), 100);
        QCOMPARE(numbersOf(engineStoredParameter("KeystoningPreviousHomographyBackward")),
                 QVector<double>({1, 0, 0, 0, 1, 0, 0, 0, 1}));
        QCOMPARE(fixture.module->toolPanePixmap().isNull(), false);
    }

    // Without a tool nothing goes to the engine, and Preview keeps its state.
    void noToolSendsNothing()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        CKeystoningToolPane* pane = fixture.toolPane();
        pane->onSetPreviewButtonEnabled(true);
        QSignalSpy changed(engineApplication()->engine(), &CProcessEngine::ceParamsChanged);
        QVERIFY(!fixture.module->applyPartially());
        QCOMPARE(changed.count(), 0);
        QVERIFY(pane->findChild<QPushButton*>("previewButton")->isEnabled());
    }

    // Off keeps the engine's last slider values and, while the horizon
    // correction is on, leaves the engine's correction on; on sends them back.
    void switchingOffAndOn()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "RectangleCorrection"));
        slider(fixture, "sliderUpDown")->setValue(20, true);
        slider(fixture, "sliderLeftRight")->setValue(-10, true);
        slider(fixture, "sliderHorizontalVerticalRatio")->setValue(5, true);
        slider(fixture, "keystoningSliderIntensity")->setValue(60, true);
        QVERIFY(waitUntilIdle(*engineApplication()->engine()));
        QVERIFY(fixture.act(UserActivity::ModuleActivate, QString(), CorrectionId::Horizon));

        QVERIFY(fixture.act(UserActivity::ModuleDeactivate));
        QVERIFY(!fixture.module->moduleActivity());
        QCOMPARE(engineStoredParameter("KeystoningActive").AsBool(), true);
        QCOMPARE(engineStoredParameter("KeystoningMode").AsString(), std::string());
        QCOMPARE(engineStoredParameter("KeystoningUpDown").AsInt(), 0);
        QCOMPARE(engineStoredParameter("KeystoningBlendingIntensity").AsInt(), 100);
        QVERIFY(!fixture.host->afterSceneItemsGroup(CorrectionId::Keystoning)->isVisible());

        QVERIFY(fixture.act(UserActivity::ModuleActivate));
        QCOMPARE(engineStoredParameter("KeystoningUpDown").AsInt(), 20);
        QCOMPARE(engineStoredParameter("KeystoningLeftRight").AsInt(), -10);
        QCOMPARE(engineStoredParameter("KeystoningHVRatio").AsInt(), 5);
        QCOMPARE(engineStoredParameter("KeystoningBlendingIntensity").AsInt(), 60);
        QCOMPARE(QString::fromStdString(engineStoredParameter("KeystoningMode").AsString()), QString("Rectangle"));

        // With the horizon correction off too, the engine's correction goes off.
        QVERIFY(fixture.act(UserActivity::ModuleDeactivate, QString(), CorrectionId::Horizon));
        QVERIFY(fixture.act(UserActivity::ModuleDeactivate));
        QCOMPARE(engineStoredParameter("KeystoningActive").AsBool(), false);
    }

    // A module switched on by a restore, before the engine ever rendered its
    // sliders, keeps the neutral values when it goes off.
    void offAfterARestoreKeepsNeutralValues()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        fixture.module->deserialize(writeStateBlob({{"baseCorrection", QByteArray(1, '\1')}}), false, QString());
        QVERIFY(fixture.module->moduleActivity());
        QVERIFY(!engineApplication()->engine()->getLastTransformInParams().HasKey("KeystoningBlendingIntensity"));
        QVERIFY(fixture.act(UserActivity::ModuleDeactivate));
        QVERIFY(fixture.act(UserActivity::ModuleActivate));
        QCOMPARE(engineStoredParameter("KeystoningBlendingIntensity").AsInt(), 100);
        QCOMPARE(engineStoredParameter("KeystoningUpDown").AsInt(), 0);
    }

    // A reset of everything moves the intensity back to full without
    // switching the perspective on or opening a tool.
    void resetAllLeavesThePerspectiveOff()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        QVERIFY(fixture.act(UserActivity::ModuleActivate, QString(), CorrectionId::Crop));
        CSlider* intensity = slider(fixture, "keystoningSliderIntensity");
        intensity->setValue(40, false);
        QVERIFY(!fixture.module->moduleActivity());

        QVERIFY(fixture.act(UserActivity::ResetAll, QString(), CorrectionId::Empty));
        QCOMPARE(intensity->value(), 100);
        QVERIFY(!fixture.module->moduleActivity());
        QCOMPARE(fixture.host->currentCorrectionId(), CorrectionId::Empty);
        QCOMPARE(engineStoredParameter("KeystoningBlendingIntensity").AsDouble(), 100.0);
    }

    // A restore that needs a render brings the tool and the flag back at
    // once and the handles with the render.
    void aRestoreWaitsForTheRender()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        CProcessEngine* engine = engineApplication()->engine();
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "RectangleCorrection"));
        fixture.before()->leftTop->setPosByScript(QPointF(60, 40));
        QVERIFY(waitUntilIdle(*engine));
        const QByteArray state = fixture.module->serialize();
        const QVector<QPointF> placed = fixture.before()->nodesScenePositions();

        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "VerticalCorrection"));
        fixture.before()->leftTop->setPosByScript(QPointF(100, 90));
        QVERIFY(waitUntilIdle(*engine));

        fixture.module->deserialize(state, true, QString());
        QCOMPARE(fixture.module->toolType(), int(CKeystoningCorrection::RectangleTool));
        QVERIFY(fixture.before()->leftTop->pos() != placed.first());
        QVERIFY(previewAfterChange(*engine, [&] { engine->processLoResResultImage(); }));
        QCOMPARE(fixture.before()->nodesScenePositions(), placed);
    }

    // After each render the after handles sit where the engine maps the
    // before handles.
    void theAfterHandlesFollowTheRender()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        CProcessEngine* engine = engineApplication()->engine();
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "RectangleCorrection"));
        const QVector<QPointF> corners{{40, 30}, {70, 210}, {260, 200}, {280, 50}};
        for (int i = 0; i < 4; ++i)
            fixture.before()->nodes()[i]->setPosByScript(corners[i]);
        QVERIFY(waitUntilIdle(*engine));
        const QVector<QPointF> mapped = engine->mapPoints(corners, 0);
        for (int i = 0; i < 4; ++i)
            QVERIFY(QLineF(fixture.after()->nodes()[i]->pos(), mapped[i]).length() < 0.5);
        QVERIFY(fixture.host->beforeSceneItemsGroup(CorrectionId::Keystoning)->isVisible());
    }
};

QObject* createPerspectiveModuleTests()
{
    return new TestPerspectiveModule;
}

#include "tst_perspectiveModule.moc"
