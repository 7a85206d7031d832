// The horizon module with its panel and pane over the real host, state
// machine and process engine: angles typed and measured, the tool buttons,
// Preview, and drags on either picture.

#include "horizonFixture.h"

#include "uiControls/slider.h"
#include "viewMouse.h"

#include <QLineEdit>
#include <QRegExp>
#include <QToolButton>

namespace {

double sentAngle()
{
    return engineStoredParameter("KeystoningHorizon").AsDouble();
}

QString shownAngle(HorizonFixture& fixture)
{
    return fixture.panel->findChild<CSlider*>("angleSlider")->findChild<QLineEdit*>()->text();
}

QToolButton* button(HorizonFixture& fixture, const char* name)
{
    return fixture.panel->findChild<QToolButton*>(name);
}

} // namespace

class TestHorizonModule : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(engineApplication()->openPicture(QSize(320, 240))); }

    // The module sends the angle as given and reports it rounded to tenths;
    // the panel shows what it is given truncated to tenths. No host action.
    void typedAnglesReachTheEngineAndThePanel()
    {
        HorizonFixture fixture;
        QVERIFY(fixture.scenesShown);
        QSignalSpy dispatched(fixture.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);
        QSignalSpy reported(fixture.module, &CHorizonCorrection::onRotationAngleWasChanged);
        fixture.module->setRotationAngle(12.34);
        QVERIFY(waitUntilIdle(*engineApplication()->engine()));
        QVERIFY(qAbs(sentAngle() - 12.34) < 1e-6);
        QCOMPARE(reported.last().first().toDouble(), 12.3);
        QCOMPARE(shownAngle(fixture), QString("12.3"));

        fixture.module->setRotationAngle(-12.37);
        QVERIFY(waitUntilIdle(*engineApplication()->engine()));
        QVERIFY(qAbs(sentAngle() + 12.37) < 1e-6);
        QCOMPARE(reported.last().first().toDouble(), -12.4);
        QCOMPARE(shownAngle(fixture), QString("-12.4"));

        fixture.panel->setRotationAngle(-12.37);
        QCOMPARE(shownAngle(fixture), QString("-12.3"));
        fixture.panel->setRotationAngle(90.0);
        QCOMPARE(shownAngle(fixture), QString("90.0"));
        QCOMPARE(dispatched.count(), 0);
    }

    void theAngleField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        for (const char* text : {"-89.9", "45,5", "-90,0", "90", "0", "-7"})
            QTest::newRow(text) << QString(text) << true;
        for (const char* text : {"90.5", "100", "45.55", "-91"})
            QTest::newRow(text) << QString(text) << false;
    }

    // The slider's text field takes -90.0 to 90.0 with one decimal after a point or a comma.
    void theAngleField()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        HorizonFixture fixture;
        QVERIFY(fixture.scenesShown);
        const QRegExp pattern(fixture.panel->findChild<CSlider*>("angleSlider")->property("RegExp").toString());
        QCOMPARE(pattern.exactMatch(text), accepted);
    }

    // One activity and one step per click; switching tools is one activity;
    // the slider gives the module tenths of a degree.
    void theToolButtonsAndTheSlider()
    {
        HorizonFixture fixture;
        QVERIFY(fixture.scenesShown);
        QSignalSpy dispatched(fixture.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);
        const int steps = fixture.undo->undoStack()->count();
        button(fixture, "horizonHTool")->click();
        QCOMPARE(dispatched.count(), 1);
        QCOMPARE(fixture.module->correctionMode(), int(HorizontalHorizonTool));
        QCOMPARE(fixture.undo->undoStack()->count(), steps + 1);
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Activate horizontal correction"));

        button(fixture, "horizonVTool")->click();
        QCOMPARE(dispatched.count(), 2);
        QVERIFY(!button(fixture, "horizonHTool")->isChecked());
        QCOMPARE(fixture.module->correctionMode(), int(VerticalHorizonTool));

        fixture.panel->findChild<CSlider*>("angleSlider")->setValue(125, true);
        QVERIFY(waitUntilIdle(*engineApplication()->engine()));
        QCOMPARE(fixture.module->rotationAngle(), 12.5);
        QVERIFY(qAbs(sentAngle() - 12.5) < 1e-6);

        button(fixture, "horizonVTool")->click();
        QCOMPARE(fixture.host->currentCorrectionId(), CorrectionId::Empty);
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Apply vertical correction"));
        for (const char* name : {"horizonHTool", "horizonVTool"})
            QVERIFY(!button(fixture, name)->isChecked());
    }

    // A reset of the module puts the slider back without making an activity
    // or opening a tool.
    void aResetMakesNoActivity()
    {
        HorizonFixture fixture;
        QVERIFY(fixture.scenesShown);
        QVERIFY(fixture.act(UserActivity::ModuleActivate, QString(), CorrectionId::Crop));
        QSignalSpy dispatched(fixture.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);
        fixture.module->resetModule();
        QCOMPARE(dispatched.count(), 0);
        QCOMPARE(fixture.module->correctionMode(), int(NoHorizonTool));
        QVERIFY(!fixture.module->moduleActivity());
    }

    // In the single view a drag without Ctrl only measures; Preview applies.
    // 95 degrees become 90 on the after picture.
    void dragsOnTheAfterPicture()
    {
        HorizonFixture fixture;
        QVERIFY(fixture.scenesShown);
        CProcessEngine* engine = engineApplication()->engine();
        fixture.host->setSingleMode();
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "HorizontalCorrection"));
        CHorizonToolPane* pane = fixture.toolPane();
        auto* preview = pane->findChild<QPushButton*>("previewButton");
        QVERIFY(!preview->isHidden());
        QCOMPARE(sentAngle(), 0.0);

        // The right end dragged up by 40 over a line 160 long.
        CRectangleNode* right = fixture.after()->rightTop;
        const QPointF from = right->pos();
        dragMouse(fixture.singleView.viewport(), fixture.singleView.mapFromScene(from),
                  fixture.singleView.mapFromScene(from - QPointF(0, 40)));
        QVERIFY(waitUntilIdle(*engine));
        const double measured = fixture.module->intermediateRotationAngle();
        QVERIFY2(measured > 5 && measured < 20, qPrintable(QString::number(measured)));
        QCOMPARE(fixture.module->rotationAngle(), 0.0);
        QCOMPARE(sentAngle(), 0.0);
        QVERIFY(preview->isEnabled());
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Horizon correction scene point moved"));

        QTest::mouseClick(preview, Qt::LeftButton);
        QVERIFY(waitUntilIdle(*engine));
        QVERIFY(qAbs(sentAngle() - measured) < 1e-6);
        QVERIFY(!preview->isEnabled());

        // At 10 degrees, a line standing at 85 degrees on the after picture
        // asks for 95: 90 is kept.
        fixture.module->setRotationAngle(10);
        QVERIFY(waitUntilIdle(*engine));
        fixture.after()->leftTop->setPos(100, 200);
        fixture.after()->rightTop->setPos(100 + 100 * std::cos(qDegreesToRadians(85.0)),
                                          200 - 100 * std::sin(qDegreesToRadians(85.0)));
        fixture.module->sceneItemMoved(fixture.after()->rightTop, nullptr, false);
        QCOMPARE(fixture.module->intermediateRotationAngle(), 90.0);
        QCOMPARE(fixture.module->rotationAngle(), 10.0);
    }

    // On the before picture every release applies: at 10 degrees a line at
    // 95 degrees asks for 95, which turns the other way round, to -85.
    void dragsOnTheBeforePicture()
    {
        HorizonFixture fixture;
        QVERIFY(fixture.scenesShown);
        CProcessEngine* engine = engineApplication()->engine();
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "HorizontalCorrection"));
        QVERIFY(fixture.module->isCurrentSceneItemsBefore());
        fixture.module->setRotationAngle(10);
        QVERIFY(waitUntilIdle(*engine));
        fixture.before()->leftTop->setPos(160, 200);
        fixture.before()->rightTop->setPos(160 + 100 * std::cos(qDegreesToRadians(95.0)),
                                           200 - 100 * std::sin(qDegreesToRadians(95.0)));
        fixture.module->sceneItemMoved(fixture.before()->rightTop, nullptr, false);
        QVERIFY(waitUntilIdle(*engine));
        QVERIFY2(qAbs(fixture.module->rotationAngle() + 85) < 1e-3,
                 qPrintable(QString::number(fixture.module->rotationAngle())));
    }
};

QObject* createHorizonModuleTests()
{
    return new TestHorizonModule;
}

#include "tst_horizonModule.moc"
