// The outside panel with the real module host, its state machine, the undo
// controller and the process engine with an open picture.

#include "baseUIPanelWidget/outsidePanelWidget.h"

#include "correctionModuleHost/correctionModuleHost.h"
#include "engineApplication.h"
#include "interfaces/correctionIds.h"
#include "interfaces/stateBlob.h"
#include "interfaces/userActivities.h"
#include "qzBaseCorrection/baseCorrectionSettings.h"
#include "recordingModule.h"
#include "undo/undoController.h"
#include "utilsDll/settings.h"

#include <boost/make_shared.hpp>

#include <QCheckBox>
#include <QGraphicsScene>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

using namespace CorrectionId;
using namespace UserActivity;

// A settings panel that notes what its outside panel tells it.
class NotingSettingsPanel : public CBaseCorrectionSettings
{
    Q_OBJECT

public:
    NotingSettingsPanel(ICorrectionModuleHost* host, const QString& moduleId, QWidget* parent)
        : CBaseCorrectionSettings(host, moduleId, parent)
    {
    }

    void modulesStateWasChanged() override {}
    // Each call adds a note, so a test can compare the whole list to see which calls the outside
    // panel made and in what order.
    void onShowAdditionalOptions(bool show) override { notes.append(show ? "options shown" : "options hidden"); }
    void onToolWasActivated(bool on) override { notes.append(on ? "tool on" : "tool off"); }

    QStringList notes;

signals:
    // Never emitted by this class; a test emits it directly to make the panel's options button
    // available.
    void showHideAvailable(bool available);
};

// A recording module whose settings panel is a noting one.
class PanelModule : public RecordingModule
{
public:
    using RecordingModule::RecordingModule;

    // A new noting panel is built on every call, and the guarded pointer keeps only the latest
    // one, so tests reach the settings panel of the outside panel built most recently.
    QWidget* createSettingsWidget(QWidget* parent) override
    {
        panel = new NotingSettingsPanel(host(), id(), parent);
        // The property is set only while a test has stored a value, so only panels built during
        // that window get a controller.
        if (showHideController.isValid())
            panel->setProperty("ShowHideController", showHideController);
        return panel;
    }

    QVariant showHideController;
    // A QPointer becomes null when its panel is destroyed together with the outside panel, so it
    // never points at a freed widget.
    QPointer<NotingSettingsPanel> panel;
};

// Each test builds its panel through panelFor; init resets the host, the settings and the undo
// stack before every test so that no state carries over.
class TestOutsidePanel : public QObject
{
    Q_OBJECT

    QGraphicsScene m_before;
    QGraphicsScene m_after;
    // Shared with every recording module, which appends entries such as "Keystoning:resetModule",
    // so tests can check which calls reached a module.
    QStringList m_calls;
    // Raw pointers only: the host owns the modules through the shared pointers it was given.
    QMap<QString, PanelModule*> m_modules;
    CCorrectionModuleHost* m_host = nullptr;

    // The returned pointer owns the panel, so the panel is destroyed when the caller's scope ends.
    std::unique_ptr<COutsidePanelWidget> panelFor(const QString& moduleId)
    {
        auto panel = std::make_unique<COutsidePanelWidget>();
        panel->setCorrectionModule(m_host->module(moduleId), m_host);
        // theEnableBoxFollowsTheHost relies on this connection to see activity changes made
        // through the host rather than through the panel.
        connect(m_host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged, panel.get(),
                &COutsidePanelWidget::onCorrectionOrModuleStateChanged);
        return panel;
    }

    QUndoStack* undoStack() { return CUndoController::instance()->undoStack(); }

    // Reads every entry of the undo stack, oldest first, so a test can compare all the steps
    // recorded since init.
    QStringList stepTexts()
    {
        QStringList texts;
        for (int index = 0; index < undoStack()->count(); ++index)
            texts.append(undoStack()->text(index));
        return texts;
    }

private slots:
    // Runs once: it opens a 64x48 picture, starts the host with the two scenes and registers five
    // recording modules with their orders.
    void initTestCase()
    {
        QVERIFY(engineApplication()->openPicture(QSize(64, 48)));
        m_host = CCorrectionModuleHost::instance();
        m_host->initialize(&m_before, &m_after);
        // The orders do not follow the order of registration: Keystoning gets 3 and Horizon gets
        // 4.
        for (const auto& [id, order] : {qMakePair(Distortion, 0), qMakePair(Anamorphosis, 1),
                                        qMakePair(Horizon, 4), qMakePair(Keystoning, 3), qMakePair(Crop, 5)}) {
            auto* module = new PanelModule(id, order, m_calls);
            m_modules.insert(id, module);
            m_host->addCorrectionModule(boost::shared_ptr<ICorrectionModuleInterface>(module));
        }
        CUndoController::instance()->setProcessEngine(engineApplication()->engine());
        // Registering the host with the undo controller ties its state to the undo steps the tests
        // inspect.
        CUndoController::instance()->addSerializableObject(m_host);
    }

    // Clears the expand states kept in settings along with the host and undo state, so a panel
    // built in one test cannot inherit another test's collapse.
    void init()
    {
        m_host->resetBeforeImageOpen();
        ORVO_lmrv2::CSettings().clear();
        undoStack()->clear();
        CUndoController::instance()->resetUndoStack();
        // As after opening a picture: the first request records the initial state.
        CUndoController::instance()->createUndoCommand();
        // Calls made during the reset are dropped, so each test sees only its own.
        m_calls.clear();
    }

    void aFreshPanelIsExpandedWithItsOptionsShown()
    {
        // A new panel takes its object name, GUID and upper-case title from the module, starts
        // expanded and tells its settings panel exactly once to show its options.
        auto panel = panelFor(Keystoning);
        QCOMPARE(panel->objectName(), QString("KeystoningPane"));
        QCOMPARE(panel->property("GUID").toString(), QString("{A80F74CF-D5D5-432F-A719-CFF256C9DF8A}"));
        QCOMPARE(panel->findChild<QLabel*>("labelWidgetName")->text(), QString("KEYSTONING"));
        QVERIFY(panel->isExpanded());
        // The extra header control stays hidden until something enables it.
        QVERIFY(!panel->findChild<QWidget*>("additionalHeaderControl")->isVisibleTo(panel.get()));
        QCOMPARE(m_modules[Keystoning]->panel->notes, QStringList({"options shown"}));
        QVERIFY(panel->findChild<QToolButton*>("toolButtonAdditionalOptions")->styleSheet().contains("hide-options"));
    }

    // A tick reports the activity, records one step and, with a picture, says the tool is on.
    void tickingTheEnableBoxActivatesTheModule()
    {
        auto panel = panelFor(Keystoning);
        QSignalSpy activated(panel.get(), &COutsidePanelWidget::toolWasActivated);
        // click() emits clicked the way a user's tick does, unlike setChecked.
        panel->findChild<QCheckBox*>("checkBoxEnabled")->click();
        QVERIFY(m_host->moduleActivity(Keystoning));
        QVERIFY(m_calls.contains("Keystoning:setModuleActivity true"));
        // The baseline recorded in init adds no entry to the stack, so one click yields exactly
        // one step.
        QCOMPARE(stepTexts(), QStringList({"Module enabled"}));
        QVERIFY(panel->isModuleEnabled());
        // last() holds the arguments of the latest emission; it is true here because a picture is
        // open.
        QCOMPARE(activated.last().at(0).toBool(), true);

        panel->findChild<QCheckBox*>("checkBoxEnabled")->click();
        QVERIFY(!m_host->moduleActivity(Keystoning));
        QCOMPARE(stepTexts(), QStringList({"Module enabled", "Module disabled"}));
    }

    // After any activity of any module the box shows the host's state, as no user action.
    void theEnableBoxFollowsTheHost()
    {
        auto panel = panelFor(Keystoning);
        auto* box = panel->findChild<QCheckBox*>("checkBoxEnabled");
        // The spy proves the box changes without any clicked signal, that is, without anything
        // that looks like a user action.
        QSignalSpy clicked(box, &QCheckBox::clicked);
        m_host->makeAction(Keystoning, ModuleActivate, QString());
        QVERIFY(box->isChecked());
        m_host->makeAction(Keystoning, ModuleDeactivate, QString());
        QVERIFY(!box->isChecked());
        QCOMPARE(clicked.size(), 0);
        // Host-driven updates of the box must record no step; otherwise undoing would loop back
        // through the host.
        QVERIFY(stepTexts().isEmpty());
    }

    // Resetting an untouched picture records a step only while the module's tool is current.
    void resetRecordsAStepOnlyWhenSomethingChanges_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("steps");
        // With another module's tool current, an untouched picture gives the reset nothing to
        // record.
        QTest::newRow("another module current") << Horizon << QStringList();
        QTest::newRow("its own tool current") << Keystoning << QStringList({"Reset module"});
    }
    void resetRecordsAStepOnlyWhenSomethingChanges()
    {
        QFETCH(QString, current);
        QFETCH(QStringList, steps);
        auto panel = panelFor(Keystoning);
        // Makes the row's module the host's current correction before the reset.
        m_host->makeAction(current, SpecificCorrectionActivated, "HorizontalCorrection");
        QCOMPARE(m_host->currentCorrectionId(), current);
        QVERIFY(!engineApplication()->engine()->isPictureChanged());
        // Drops the calls caused by the activation, so the check below sees only the reset.
        m_calls.clear();
        // The press alone is enough to reach the module's reset.
        QTest::mousePress(panel->findChild<QPushButton*>("pushButtonReset"), Qt::LeftButton);
        QVERIFY(m_calls.contains("Keystoning:resetModule"));
        QCOMPARE(stepTexts(), steps);
    }

    void expandAndOptionsStatesSurviveARebuild()
    {
        {
            // The inner scope destroys this first panel before the settings are read and the panel
            // is rebuilt.
            auto panel = panelFor(Crop);
            panel->findChild<QCheckBox*>("checkBoxExpanded")->click();
            QVERIFY(!panel->isExpanded());
            QVERIFY(!panel->findChild<QWidget*>("central")->isVisibleTo(panel.get()));
            // Switches the options from shown, the initial state, to hidden.
            panel->findChild<QToolButton*>("toolButtonAdditionalOptions")->click();
        }
        // The expand state is kept in settings under "app_correctionExpanded" followed by the
        // module id.
        QCOMPARE(ORVO_lmrv2::CSettings().value("app_correctionExpandedCrop"), QVariant(false));
        auto rebuilt = panelFor(Crop);
        QVERIFY(!rebuilt->isExpanded());
        QVERIFY(!rebuilt->findChild<QWidget*>("expandingWidget")->isVisibleTo(rebuilt.get()));
        // The rebuilt panel has a new settings panel, so its notes hold only what it was told
        // while being built.
        QCOMPARE(m_modules[Crop]->panel->notes, QStringList({"options hidden"}));
        QVERIFY(rebuilt->findChild<QToolButton*>("toolButtonAdditionalOptions")->styleSheet().contains("show-options"));
        // States are kept per module: Horizon was never collapsed, so its new panel is expanded.
        QVERIFY(panelFor(Horizon)->isExpanded());
    }

    // A restored state ticks the box without any activity; the options button
    // follows the panel's controller and the restored state.
    void uiStateRestoresWithoutActivities()
    {
        // The controller is stored only while this panel is built, then cleared so later panels of
        // the module get none.
        m_modules[Anamorphosis]->showHideController = false;
        auto panel = panelFor(Anamorphosis);
        m_modules[Anamorphosis]->showHideController = QVariant();
        auto* optionsButton = panel->findChild<QToolButton*>("toolButtonAdditionalOptions");
        // A false controller makes the options button start hidden.
        QVERIFY(!optionsButton->isVisibleTo(panel.get()));
        // The settings panel's signal makes the button available again.
        emit m_modules[Anamorphosis]->panel->showHideAvailable(true);
        QVERIFY(optionsButton->isVisibleTo(panel.get()));

        const StateMap saved = readStateBlob(panel->serializeUI());
        // The panel's UI state consists of exactly these four entries.
        QCOMPARE(saved.keys(), QStringList({"m_isAdditionalHeaderControlEnabled", "m_isAdditionalOptionsButtonHiden",
                                            "m_isAdditionalOptionsHiden", "ui.checkBoxEnabled"}));
        StateMap state = saved;
        state.insert("ui.checkBoxEnabled", true);
        state.insert("m_isAdditionalOptionsButtonHiden", true);
        m_calls.clear();
        QSignalSpy activated(panel.get(), &COutsidePanelWidget::toolWasActivated);
        // Restoring ticks the box and hides the button, yet calls no module and records no step;
        // toolWasActivated is still emitted once.
        panel->deserializeUI(writeStateBlob(state));
        QVERIFY(panel->findChild<QCheckBox*>("checkBoxEnabled")->isChecked());
        QVERIFY(!optionsButton->isVisibleTo(panel.get()));
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(activated.size(), 1);
        QVERIFY(stepTexts().isEmpty());
    }

    void onlyAHeightChangeIsReported()
    {
        auto panel = panelFor(Horizon);
        // The panel is sized and shown first, so that the resizes below are real changes of a
        // visible window.
        panel->resize(261, 135);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        QSignalSpy heights(panel.get(), &COutsidePanelWidget::heightIsChanged);
        panel->resize(300, 135);
        // A change of width alone is not reported.
        QCOMPARE(heights.size(), 0);
        panel->resize(300, 160);
        QCOMPARE(heights.size(), 1);
    }
};

LMRV_ENGINE_TEST_MAIN(TestOutsidePanel)

#include "tst_outsidePanel.moc"
