// The base settings panel with a real slider, over the real host, undo
// controller and process engine.

#include "qzBaseCorrection/baseCorrectionSettings.h"

#include "correctionModuleHost/correctionModuleHost.h"
#include "engineApplication.h"
#include "qzBaseCorrection/correctionInfoWidget.h"
#include "recordingModule.h"
#include "uiControls/slider.h"
#include "undo/undoController.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A panel with one slider wired as the correction panels wire theirs, and a
// message it builds once.
class SliderPanel : public CBaseCorrectionSettings
{
    Q_OBJECT

public:
    // The base gives the panel the object name "KeystoningSettings", which the slider test checks.
    SliderPanel(ICorrectionModuleHost* host, QWidget* parent) : CBaseCorrectionSettings(host, CorrectionId::Keystoning, parent)
    {
        slider = new CSlider(this);
        slider->setParameterName("KeystoningUpDown");
        SSliderParams params;
        params.title = "Vertical";
        params.minimum = -100;
        params.maximum = 100;
        params.singleStep = 1;
        slider->initialize(params);
        (new QVBoxLayout(this))->addWidget(slider);
        // Between them, the two connections produce the effects of a hand-made move that the
        // slider test checks: a touch to the module, an engine write and one undo step.
        connect(slider, &CSlider::parameterChanged, this, &SliderPanel::sliderValueChanged);
        connect(slider, &CSlider::valueChangedManually, this, &SliderPanel::onSliderValueChangedManually);
    }

    // Counts every request but builds the widget only the first time. Later requests reuse it.
    void createInfoWidget() override
    {
        ++infoWidgetsAsked;
        if (infoWidget())
            return;
        auto* info = new CorrectionInfoWidget(this);
        info->setText("The camera is not known: the perspective is estimated.");
        setInfoWidget(info);
    }

    CSlider* slider;
    int infoWidgetsAsked = 0;

public slots:
    // Counts the base's refresh calls.
    void modulesStateWasChanged() override { ++refreshes; }
    void onShowAdditionalOptions(bool) override {}

public:
    int refreshes = 0;
};

struct SettingsSetup
{
    // `calls` is cleared at the end of the constructor, so the tests see only their own calls.
    QStringList calls;
    CCorrectionModuleHost* host;
    CUndoController* undo;

    SettingsSetup()
    {
        CCorrectionModuleHost::releaseInstance();
        CUndoController::releaseInstance();
        host = CCorrectionModuleHost::instance();
        host->addCorrectionModule(
            boost::shared_ptr<ICorrectionModuleInterface>(new RecordingModule(CorrectionId::Keystoning, 3, calls)));
        undo = CUndoController::instance();
        undo->setProcessEngine(engineApplication()->engine());
        undo->addSerializableObject(engineApplication()->engine());
        undo->addSerializableObject(host);
        undo->resetUndoStack();
        // The initial state is recorded here, so the first slider change already makes a step.
        undo->createUndoCommand(QStringLiteral("Image is opened"));
        calls.clear();
    }
    ~SettingsSetup()
    {
        CUndoController::releaseInstance();
        CCorrectionModuleHost::releaseInstance();
    }
};

} // namespace

class TestBaseCorrectionSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(engineApplication()->openPicture(QSize(160, 120)));
        // The engine keeps keystoning values apart from their defaults only while it is on.
        engineApplication()->engine()->onCEPropertyBoolChanged("KeystoningActive", true);
    }

    // By hand: the activity, the engine value and one step; by reset or
    // actualising: the value only.
    void aSliderMovedByHand()
    {
        SettingsSetup setup;
        SliderPanel panel(setup.host, nullptr);
        panel.show();
        QCOMPARE(panel.objectName(), QString("KeystoningSettings"));
        // The up button is found by its object name. With step 1 from 0, two clicks leave 2 in the
        // engine.
        auto* up = panel.slider->findChild<QToolButton*>("sliderUpButton");
        QTest::mouseClick(up, Qt::LeftButton);
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(setup.calls.filter("touchAdditionalControl"),
                 QStringList({"Keystoning:touchAdditionalControl KeystoningUpDown",
                              "Keystoning:touchAdditionalControl KeystoningUpDown"}));
        QCOMPARE(engineResultParameter("KeystoningUpDown").AsInt(), 2);
        // The two changes give a single step named "Slider value changed", with "Image is opened"
        // as the initial state.
        QCOMPARE(setup.undo->undoStack()->count(), 1);
        QCOMPARE(setup.undo->undoStack()->undoText(), QString("Slider value changed"));
        QVERIFY(panel.refreshes >= 2);

        setup.calls.clear();
        panel.moduleReseted();
        QCOMPARE(engineResultParameter("KeystoningUpDown").AsInt(), 0);
        // The engine value is changed behind the panel. After actualising it reads 0 again, which
        // is the slider's value, with no touch and no new step.
        engineApplication()->engine()->onCEPropertyFloatChanged("KeystoningUpDown", 7);
        panel.actualizeSlidersVAlue();
        QCOMPARE(engineResultParameter("KeystoningUpDown").AsInt(), 0);
        QCOMPARE(setup.calls.filter("touchAdditionalControl"), QStringList());
        QCOMPARE(setup.undo->undoStack()->count(), 1);
        QVERIFY(!panel.isResetting());
    }

    // The message shows while the engine cannot estimate the field of view,
    // until the user closes it; a new picture lets it come back.
    void theInfoMessage()
    {
        SettingsSetup setup;
        SliderPanel panel(setup.host, nullptr);
        panel.show();
        // The blank opened picture gives the engine no field of view estimate.
        QVERIFY(!engineApplication()->engine()->isFieldOfViewWellEstimated());
        QCOMPARE(panel.infoWidgetMessage(), QString());
        QVERIFY(!panel.isInfoWidgetShown());

        // A deactivation does not ask for the message.
        panel.onToolWasActivated(false);
        QCOMPARE(panel.infoWidgetsAsked, 0);
        panel.onToolWasActivated(true);
        QVERIFY(panel.isInfoWidgetShown());
        QCOMPARE(panel.infoWidgetMessage(), QString("The camera is not known: the perspective is estimated."));
        panel.onToolWasActivated(false);
        QVERIFY(!panel.isInfoWidgetShown());

        panel.onToolWasActivated(true);
        emit panel.infoWidget()->linkActivated();
        QVERIFY(!panel.isInfoWidgetShown());
        // This is the only activation made while the user has closed the message. It neither shows
        // the message nor asks for it: four activations, three requests.
        panel.onToolWasActivated(true);
        QVERIFY(!panel.isInfoWidgetShown());
        panel.onResetForNewImage();
        panel.onToolWasActivated(true);
        QVERIFY(panel.isInfoWidgetShown());
        QCOMPARE(panel.infoWidgetsAsked, 3);
        // Clearing the controls hides the message as well.
        panel.resetWidgetControls();
        QVERIFY(!panel.isInfoWidgetShown());
    }
};

QObject* createBaseCorrectionSettingsTests()
{
    return new TestBaseCorrectionSettings;
}

#include "tst_baseCorrectionSettings.moc"
