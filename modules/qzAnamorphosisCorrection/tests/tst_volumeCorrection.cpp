// The volume correction and its panel over the real host, state machine,
// undo controller and process engine.

#include "qzAnamorphosisCorrection/anamorphosisCorrection.h"
#include "qzAnamorphosisCorrection/anamorphosisSettings.h"

#include "correctionModuleHost/correctionModuleHost.h"
#include "engineApplication.h"
#include "interfaces/stateBlob.h"
#include "uiControls/slider.h"
#include "undo/undoController.h"

#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// The volume keys as the engine holds them after each change it announces;
// the engine drops the type while the correction is off.
struct VolumeJournal
{
    QStringList entries;
    QMetaObject::Connection connection;

    VolumeJournal()
    {
        connection = QObject::connect(engineApplication()->engine(), &CProcessEngine::ceParamsChanged, [this] {
            const Orvo::Value active = engineStoredParameter("AnamorphosisActive");
            const Orvo::Value type = engineStoredParameter("AnamorphosisType");
            const QString typeText = type.IsValid() ? "'" + QString::fromStdString(type.AsString()) + "'" : "none";
            entries << QString("%1 %2").arg(active.AsBool() ? "on" : "off", typeText);
        });
    }
    ~VolumeJournal() { QObject::disconnect(connection); }
};

struct VolumeSetup
{
    CCorrectionModuleHost* host;
    CUndoController* undo;
    CAnamorphosisCorrection* module = new CAnamorphosisCorrection(1);
    CAnamorphosisSettings* panel;

    VolumeSetup()
    {
        CCorrectionModuleHost::releaseInstance();
        CUndoController::releaseInstance();
        host = CCorrectionModuleHost::instance();
        host->addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface>(module));
        panel = static_cast<CAnamorphosisSettings*>(module->createSettingsWidget(nullptr));
        undo = CUndoController::instance();
        undo->setProcessEngine(engineApplication()->engine());
        undo->addSerializableObject(engineApplication()->engine());
        undo->addSerializableObject(host);
        undo->resetUndoStack();
        undo->createUndoCommand(QStringLiteral("Image is opened"));
        // A known start: the correction off.
        host->makeAction(CorrectionId::Anamorphosis, "ModuleDeactivate", QString());
        panel->resize(300, 200);
        panel->show();
    }
    ~VolumeSetup()
    {
        delete panel;
        CUndoController::releaseInstance();
        CCorrectionModuleHost::releaseInstance();
    }

    QToolButton* button(const char* name) const { return panel->findChild<QToolButton*>(name); }
    CSlider* slider(const char* name) const { return panel->findChild<CSlider*>(name); }
    // Shown by the panel itself, whatever its parents.
    bool shown(const char* name) const { return !panel->findChild<QWidget*>(name)->isHidden(); }
};

} // namespace

class TestVolumeCorrection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(engineApplication()->openPicture(QSize(160, 120))); }

    // Choosing a projection while off: the host switches the module on
    // (with no projection yet, so off again), then the tool selects it.
    void choosingCylindricalWhileOff()
    {
        VolumeSetup setup;
        VolumeJournal journal;
        QSignalSpy dispatched(setup.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);
        setup.button("hvTool")->click();
        QCOMPARE(journal.entries, QStringList({"on none", "on ''", "off none", "on none", "on 'Cylindrical'"}));
        QCOMPARE(dispatched.count(), 1);
        QVERIFY(setup.module->moduleActivity());
        QCOMPARE(setup.undo->undoStack()->undoText(), QString("Anamorphosis HV tool enabled"));

        // Diagonal in its place: one more activity, the other button unchecked silently.
        journal.entries.clear();
        setup.button("fisheyeTool")->click();
        QCOMPARE(dispatched.count(), 2);
        QVERIFY(!setup.button("hvTool")->isChecked());
        QCOMPARE(journal.entries, QStringList({"on 'Spherical'"}));

        // Off: the correction goes off and the type is forgotten.
        journal.entries.clear();
        setup.host->makeAction(CorrectionId::Anamorphosis, "ModuleDeactivate", QString());
        QCOMPARE(journal.entries, QStringList({"off none", "off none"}));
        QCOMPARE(setup.module->selectedType(), int(CAnamorphosisCorrection::NoType));
        QVERIFY(!setup.button("fisheyeTool")->isChecked());
    }

    // The checked tool shows its own sliders, as far as the additional options are shown.
    void theCheckedToolShowsItsSliders()
    {
        VolumeSetup setup;
        QSignalSpy available(setup.panel, &CAnamorphosisSettings::showHideAvailable);
        setup.panel->onShowAdditionalOptions(true);
        QVERIFY(!setup.shown("widget"));

        setup.button("hvTool")->click();
        QVERIFY(setup.shown("horizontalIntensityWidget"));
        QVERIFY(!setup.shown("fisheyeIntensityWidget"));
        QVERIFY(setup.panel->isAdditionalOptionsShown());
        setup.button("fisheyeTool")->click();
        QVERIFY(!setup.shown("horizontalIntensityWidget"));
        QVERIFY(setup.shown("fisheyeIntensityWidget"));
        QCOMPARE(available.last().first().toBool(), true);

        setup.panel->onShowAdditionalOptions(false);
        QVERIFY(!setup.panel->isAdditionalOptionsShown());

        // Unchecking applies: the sliders hide and the outside panel drops its button.
        setup.button("fisheyeTool")->click();
        QCOMPARE(setup.undo->undoStack()->undoText(), QString("Anamorphosis Fisheye tool disabled"));
        QCOMPARE(setup.module->selectedType(), int(CAnamorphosisCorrection::NoType));
        QVERIFY(!setup.shown("fisheyeIntensityWidget"));
        QCOMPARE(available.last().first().toBool(), false);
        QCOMPARE(engineStoredParameter("AnamorphosisActive").AsBool(), false);
    }

    // A strength moved: the activity first, then the value as a float.
    void aStrengthReachesTheEngineAsAFloat()
    {
        VolumeSetup setup;
        setup.button("hvTool")->click();
        QStringList order;
        QObject::connect(setup.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged, setup.panel,
                         [&] { order << "activity"; });
        QObject::connect(engineApplication()->engine(), &CProcessEngine::ceParamsChanged, setup.panel, [&] {
            if (engineStoredParameter("AnamorphosisHorizontal").AsDouble() == 120)
                order << "horizontal";
        });
        setup.slider("sliderHIntensity")->setValue(120, true);
        QCOMPARE(order, QStringList({"activity", "horizontal"}));
        QCOMPARE(engineStoredParameter("AnamorphosisHorizontal").GetType(), Orvo::Value::kTypeReal);
    }

    // A reset brings the sliders and the engine back to 100, 0 and 150, and
    // neither a reset nor a re-read of the sliders makes an activity.
    void resetAndRereadMakeNoActivity()
    {
        VolumeSetup setup;
        setup.button("fisheyeTool")->click();
        setup.slider("sliderHIntensity")->setValue(60, true);
        setup.slider("sliderVIntensity")->setValue(30, true);
        setup.slider("sliderIntensity")->setValue(90, true);
        QSignalSpy dispatched(setup.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);

        setup.panel->actualizeSlidersVAlue();
        QCOMPARE(dispatched.count(), 0);
        setup.module->resetModule();
        QCOMPARE(dispatched.count(), 0);
        QCOMPARE(setup.slider("sliderHIntensity")->value(), 100);
        QCOMPARE(setup.slider("sliderVIntensity")->value(), 0);
        QCOMPARE(setup.slider("sliderIntensity")->value(), 150);
        QCOMPARE(engineStoredParameter("AnamorphosisHorizontal").AsDouble(), 100.0);
        QCOMPARE(engineStoredParameter("AnamorphosisVertical").AsDouble(), 0.0);
        QCOMPARE(engineStoredParameter("AnamorphosisRadial").AsDouble(), 150.0);
        QVERIFY(!setup.button("fisheyeTool")->isChecked());
    }

    // A restored state sets the flag and the type and sends nothing; the
    // module's blob keeps its two keys.
    void aRestoreSendsNothing()
    {
        VolumeSetup setup;
        setup.button("hvTool")->click();
        const StateMap saved = readStateBlob(setup.module->serialize());
        QCOMPARE(saved.keys(), QStringList({"baseCorrection", "selectedAnamorphosisTyp"}));
        QCOMPARE(saved.value("selectedAnamorphosisTyp").toInt(), 0);

        QSignalSpy changed(engineApplication()->engine(), &CProcessEngine::ceParamsChanged);
        setup.module->deserialize(writeStateBlob({{"selectedAnamorphosisTyp", 1}}), true, QString());
        QCOMPARE(setup.module->selectedType(), 1);
        QVERIFY(setup.module->moduleActivity());
        setup.module->deserialize(writeStateBlob({{"baseCorrection", QByteArray(1, '\0')}}), true, QString());
        QVERIFY(!setup.module->moduleActivity());
        QCOMPARE(changed.count(), 0);
    }

    // The panel's own state: the checked tool and what is shown.
    void thePanelStateComesBack()
    {
        VolumeSetup setup;
        setup.panel->deserializeUI(writeStateBlob({{"ui.hvTool", true}, {"ui.widget(Anamorphosis)", false}}));
        QVERIFY(setup.button("hvTool")->isChecked());
        QVERIFY(setup.shown("horizontalIntensityWidget"));
        QVERIFY(!setup.shown("widget"));
        QCOMPARE(setup.panel->property("GUID").toString(), QString("{8BDA6E0C-1F36-424B-B19D-4B2E9968145A}]"));

        const StateMap state = readStateBlob(setup.panel->serializeUI());
        QCOMPARE(state.value("ui.hvTool").toBool(), true);
        QCOMPARE(state.value("ui.fisheyeTool").toBool(), false);
        QCOMPARE(state.value("ui.widget(Anamorphosis)").toBool(), false);
        QCOMPARE(state.value("CAnamorphosisSettingsSeparateLineVisible").toBool(), false);
    }

    // Without a picture the tool springs back and nothing is recorded.
    void noPictureNoTool()
    {
        VolumeSetup setup;
        const int steps = setup.undo->undoStack()->count();
        engineApplication()->closePicture();
        setup.button("fisheyeTool")->click();
        QVERIFY(!setup.button("fisheyeTool")->isChecked());
        QCOMPARE(setup.undo->undoStack()->count(), steps);
        QVERIFY(engineApplication()->openPicture(QSize(160, 120)));
    }
};

LMRV_ENGINE_TEST_MAIN(TestVolumeCorrection)
#include "tst_volumeCorrection.moc"
