// The perspective settings panel and tool pane: tool buttons, intensity
// buttons, the view rule of the handles, colours and the pane's state.

#include "perspectiveFixture.h"

#include "interfaces/stateBlob.h"
#include "uiControls/slider.h"
#include "utilsDll/settings.h"
#include "viewMouse.h"

#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

namespace {

QToolButton* button(PerspectiveFixture& fixture, const char* name)
{
    return fixture.panel->findChild<QToolButton*>(name);
}

// Drags a handle with the mouse in the view, Ctrl held or not.
void drag(CBaseGraphicsView& view, const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers)
{
    const QPoint start = view.mapFromScene(from);
    const QPoint end = view.mapFromScene(to);
    dragMouse(view.viewport(), start, end, modifiers);
}

QColor swatchColour(QLabel* label)
{
    const QPixmap swatch = label->pixmap(Qt::ReturnByValue);
    return swatch.isNull() ? QColor() : QColor(swatch.toImage().pixel(7, 7));
}

QImage drawnView(CBaseGraphicsView& view)
{
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The view draws the lines antialiased, half a pixel off the pixel grid, so
// a line's pixels are blends of its colour and the picture, never the bare
// colour. A recoloured line shows as the pixels that changed between two
// grabs; each of them must have moved towards the new colour. The number of
// changed pixels, or -1 when one moved the wrong way.
int pixelsRecoloured(const QImage& before, const QImage& after, const QColor& from, const QColor& to)
{
    const int towards[3] = {to.red() - from.red(), to.green() - from.green(), to.blue() - from.blue()};
    int changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QRgb was = before.pixel(x, y);
            const QRgb is = after.pixel(x, y);
            if (was == is)
                continue;
            const int moved[3] = {qRed(is) - qRed(was), qGreen(is) - qGreen(was), qBlue(is) - qBlue(was)};
            for (int channel = 0; channel < 3; ++channel) {
                if (moved[channel] * towards[channel] < 0 || (towards[channel] == 0 && qAbs(moved[channel]) > 1))
                    return -1;
            }
            ++changed;
        }
    }
    return changed;
}

} // namespace

class TestPerspectivePanels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(engineApplication()->openPicture(QSize(320, 240))); }
    void cleanup()
    {
        CBaseCorrectionToolPane::setColorChooser(nullptr);
        ORVO_lmrv2::CSettings settings;
        for (const char* key : {"natural.intensity", "OrvoEdgePenColor", "KC_SETTINGS_KEY_HORIZONTAL_LINE_COLOR"})
            settings.remove(key);
    }

    // One button at a time, one activity and one step per click; unchecking applies.
    void theToolButtons()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        QSignalSpy dispatched(fixture.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged);
        const int steps = fixture.undo->undoStack()->count();
        button(fixture, "rectTool")->click();
        QCOMPARE(dispatched.count(), 1);
        QCOMPARE(fixture.module->toolType(), int(CKeystoningCorrection::RectangleTool));
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Activate rectangle correction"));

        button(fixture, "verticalTool")->click();
        QCOMPARE(dispatched.count(), 2);
        QVERIFY(!button(fixture, "rectTool")->isChecked());
        QCOMPARE(fixture.module->toolType(), int(CKeystoningCorrection::VerticalTool));

        button(fixture, "verticalTool")->click();
        QCOMPARE(dispatched.count(), 3);
        QCOMPARE(fixture.host->currentCorrectionId(), CorrectionId::Empty);
        QVERIFY(!button(fixture, "verticalTool")->isChecked());
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Apply vertical correction"));
        QCOMPARE(fixture.undo->undoStack()->count(), steps + 3);

        // Another correction's tool leaves every button unchecked.
        button(fixture, "pointTool")->click();
        QVERIFY(button(fixture, "pointTool")->isChecked());
        fixture.host->makeAction(CorrectionId::Crop, UserActivity::SpecificCorrectionActivated, QString());
        for (const char* name : {"verticalTool", "horizontalTool", "rectTool", "pointTool"})
            QVERIFY(!button(fixture, name)->isChecked());
    }

    // "Full" and "Natural" move the intensity with a step of their own,
    // and mark themselves by the intensity.
    void theIntensityButtons()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        CSlider* intensity = fixture.panel->findChild<CSlider*>("keystoningSliderIntensity");
        const int steps = fixture.undo->undoStack()->count();
        button(fixture, "toolButtonFull")->click();
        QCOMPARE(fixture.undo->undoStack()->count(), steps);
        QVERIFY(button(fixture, "toolButtonFull")->isChecked());
        QVERIFY(!button(fixture, "toolButtonNatural")->isChecked());

        button(fixture, "toolButtonNatural")->click();
        QCOMPARE(intensity->value(), 75);
        QCOMPARE(engineStoredParameter("KeystoningBlendingIntensity").AsDouble(), 75.0);
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Natural intensity applied"));
        QVERIFY(!button(fixture, "toolButtonFull")->isChecked());

        // Return on a focused button presses it.
        fixture.panel->show();
        button(fixture, "toolButtonFull")->setFocus();
        QTest::keyClick(button(fixture, "toolButtonFull"), Qt::Key_Return);
        QCOMPARE(intensity->value(), 100);
        QCOMPARE(engineStoredParameter("KeystoningBlendingIntensity").AsDouble(), 100.0);
        QVERIFY(button(fixture, "toolButtonFull")->isChecked());
        QVERIFY(!button(fixture, "toolButtonNatural")->isChecked());

        // With a natural intensity of 100 both buttons mark full intensity.
        ORVO_lmrv2::CSettings().setValue("natural.intensity", 100);
        intensity->setValue(99, true);
        intensity->setValue(100, true);
        QVERIFY(button(fixture, "toolButtonFull")->isChecked());
        QVERIFY(button(fixture, "toolButtonNatural")->isChecked());
    }

    // In the pair of views every release applies; in the single view only a
    // Ctrl release or Preview does, and Preview shows only there.
    void theViewRule()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        CProcessEngine* engine = engineApplication()->engine();
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "RectangleCorrection"));
        CKeystoningToolPane* pane = fixture.toolPane();
        auto* preview = pane->findChild<QPushButton*>("previewButton");
        QVERIFY(preview->isHidden());

        const QVector<QPointF> start = engine->getNormolizedKeystoningPointsOnOriginalImage();
        drag(fixture.beforeView, fixture.before()->leftTop->pos(), fixture.before()->leftTop->pos() + QPointF(20, 12),
             Qt::NoModifier);
        QVERIFY(waitUntilIdle(*engine));
        const QVector<QPointF> afterSplitDrag = engine->getNormolizedKeystoningPointsOnOriginalImage();
        QVERIFY(afterSplitDrag != start);
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Keystoning correction scene point moved"));

        fixture.host->setSingleMode();
        QVERIFY(!preview->isHidden());
        QVERIFY(!preview->isEnabled());
        CRectangleNode* node = fixture.after()->rightBottom;
        drag(fixture.singleView, node->pos(), node->pos() - QPointF(25, 15), Qt::NoModifier);
        QVERIFY(waitUntilIdle(*engine));
        QCOMPARE(engine->getNormolizedKeystoningPointsOnOriginalImage(), afterSplitDrag);
        QVERIFY(preview->isEnabled());

        QTest::mouseClick(preview, Qt::LeftButton);
        QVERIFY(waitUntilIdle(*engine));
        const QVector<QPointF> previewed = engine->getNormolizedKeystoningPointsOnOriginalImage();
        QVERIFY(previewed != afterSplitDrag);
        QVERIFY(!preview->isEnabled());
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Keystoning correction partially applied"));

        node = fixture.after()->rightTop;
        drag(fixture.singleView, node->pos(), node->pos() + QPointF(-15, 20), Qt::ControlModifier);
        QVERIFY(waitUntilIdle(*engine));
        QVERIFY(engine->getNormolizedKeystoningPointsOnOriginalImage() != previewed);
        QVERIFY(!preview->isEnabled());

        fixture.host->setSplitedMode();
        QVERIFY(preview->isHidden());
    }

    // The colour pickers ask the colour dialog; a cancelled dialog and a
    // right click change nothing; the lines over the picture take the colours.
    void theLineColours()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "8PointsCorrection"));
        CKeystoningToolPane* pane = fixture.toolPane();
        QCOMPARE(pane->findChild<QStackedWidget*>("keystoningToolStackWidget")->currentIndex(), 1);
        QColor answer(Qt::green);
        int asked = 0;
        CBaseCorrectionToolPane::setColorChooser([&](QWidget*) {
            ++asked;
            return answer;
        });
        auto* vertical = pane->findChild<QLabel*>("verticalColorPicker");
        auto* horizontal = pane->findChild<QLabel*>("horizontalColorPicker");
        QCOMPARE(swatchColour(vertical), QColor(Qt::blue));
        QCOMPARE(swatchColour(horizontal), QColor(Qt::red));
        const QImage defaultLines = drawnView(fixture.beforeView);

        QTest::mouseClick(vertical, Qt::LeftButton);
        QCOMPARE(fixture.module->toolColor(), QColor(Qt::green));
        QCOMPARE(swatchColour(vertical), QColor(Qt::green));
        QCOMPARE(swatchColour(pane->findChild<QLabel*>("colorPicker")), QColor(Qt::green));
        const QImage greenLines = drawnView(fixture.beforeView);
        QVERIFY(pixelsRecoloured(defaultLines, greenLines, Qt::blue, Qt::green) > 50);

        answer = QColor(Qt::yellow);
        QTest::mouseClick(horizontal, Qt::LeftButton);
        QCOMPARE(fixture.module->horizontalLinesColor(), QColor(Qt::yellow));
        QCOMPARE(fixture.module->toolColor(), QColor(Qt::green));
        const QImage yellowLines = drawnView(fixture.beforeView);
        QVERIFY(pixelsRecoloured(greenLines, yellowLines, Qt::red, Qt::yellow) > 50);

        answer = QColor();
        QTest::mouseClick(horizontal, Qt::LeftButton);
        QCOMPARE(fixture.module->horizontalLinesColor(), QColor(Qt::yellow));
        QTest::mouseClick(horizontal, Qt::RightButton);
        QCOMPARE(asked, 3);
        QCOMPARE(drawnView(fixture.beforeView), yellowLines);
    }

    // The pane's state travels in the module's: Preview's enabled state, the
    // tool's picture and the page; its visibility does not.
    void thePaneStateTravelsWithTheModule()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "VerticalCorrection"));
        fixture.host->setSingleMode();
        CKeystoningToolPane* pane = fixture.toolPane();
        auto* preview = pane->findChild<QPushButton*>("previewButton");
        auto* pages = pane->findChild<QStackedWidget*>("keystoningToolStackWidget");
        pane->onSetPreviewButtonEnabled(true);
        const QByteArray state = fixture.module->serialize();
        QVERIFY(!readStateBlob(state).value("correctionIcon").value<QPixmap>().isNull());

        pane->onSetPreviewButtonEnabled(false);
        pane->setToolPage(1);
        pane->setToolPage(2);
        QCOMPARE(pages->currentIndex(), 1);
        pane->setCorrectionIcon(QPixmap());
        pane->onSetPreviewButtonVisible(false);
        fixture.module->deserialize(state, false, QString());
        QVERIFY(preview->isEnabled());
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(!pane->findChild<QLabel*>("correctionIcon")->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(preview->isHidden());
    }

    // A new pane takes the place of the old one at once; only it follows the module.
    void onlyTheNewestPaneIsWired()
    {
        PerspectiveFixture fixture;
        QVERIFY(fixture.scenesShown);
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "RectangleCorrection"));
        QPointer<CKeystoningToolPane> first = fixture.toolPane();
        CKeystoningToolPane* second = fixture.toolPane();
        QVERIFY(first.isNull());
        emit fixture.module->setPreviewButtonEnabled(true);
        QVERIFY(second->findChild<QPushButton*>("previewButton")->isEnabled());
        QCOMPARE(fixture.toolArea.findChildren<CKeystoningToolPane*>().size(), 1);
    }
};

QObject* createPerspectivePanelsTests()
{
    return new TestPerspectivePanels;
}

#include "tst_perspectivePanels.moc"
