// The crop module over the real host and engine: the ratios it sends, the
// crop it applies and saves, what it does for each open tool, the settings
// it keeps, its saved state, and its panel.

#include "cropSession.h"

#include "qzCropCorrection/cropOverlayRect.h"
#include "qzCropCorrection/cropSettings.h"
#include "uiControls/arWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

// A 4:3 picture; the ratio rows below expect 4/3 for its own ratio and 3/4 once the engine's ratio
// is upright.
const QSize kLandscape(400, 300);
// The same picture standing, whose own ratio is 3/4.
const QSize kPortrait(300, 400);

// Writes one CropRatio value straight into the engine, bypassing the module, so a test can set the
// orientation in force before the module picks a ratio.
void setEngineRatio(double ratio)
{
    Orvo::Dictionary parameters;
    parameters.SetValueForKey("CropRatio", ratio);
    cropEngine()->addCEDictionaryParameters(parameters);
}

// Takes CropRatio out of the engine entirely, which theRatioSent uses for its rows that give NaN
// as the engine ratio.
void removeEngineRatio()
{
    cropEngine()->removeCEProperty("CropRatio");
}

// Returns the first mask item found among the after scene's items, or null if there is none;
// callers verify it before using it.
CCropOverlayRect* overlayOf(const CropSession& session)
{
    for (QGraphicsItem* item : session.after.scene.items())
        if (auto* overlay = dynamic_cast<CCropOverlayRect*>(item))
            return overlay;
    return nullptr;
}

// The mean difference of the channels of two pictures of the same size, the
// second read from the given offset of a larger one.
double meanDifference(const QImage& part, const QImage& whole, const QPoint& offset)
{
    double sum = 0;
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x) {
            const QRgb a = part.pixel(x, y);
            const QRgb b = whole.pixel(x + offset.x(), y + offset.y());
            sum += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
        }
    return sum / (3.0 * part.width() * part.height());
}

// The module's settings panel under test; widget is declared before panel, so it exists when panel
// casts it, and panel is null if the widget is not a CCropSettings, which the panel tests check
// first.
struct PanelSession : CropSession
{
    std::unique_ptr<QWidget> widget{crop->createSettingsWidget(nullptr)};
    CCropSettings* panel = qobject_cast<CCropSettings*>(widget.get());
};

} // namespace

class TestCropModule : public QObject
{
    Q_OBJECT

private slots:
    // Opens the landscape picture once for the whole class.
    void initTestCase() { QVERIFY(engineApplication()->openPicture(kLandscape)); }
    // Every test but the ratio table's starts on the landscape picture.
    void init()
    {
        // Reopens only when a previous test opened another size, such as the portrait or the 800 x
        // 600 picture, so most tests skip the reopen.
        if (cropEngine()->getOriginalImageSize() != kLandscape)
            QVERIFY(engineApplication()->openPicture(kLandscape));
    }

    // A chosen ratio keeps the orientation of the crop in force: upright
    // while the engine's ratio is upright, else the picture's.
    void theRatioSent_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<double>("engineRatio");
        QTest::addColumn<double>("chosen");
        QTest::addColumn<double>("sent");
        // NaN marks rows where the engine should hold no CropRatio at all; the test removes the
        // property instead of setting it, and %g prints these rows as "nan".
        const double none = std::numeric_limits<double>::quiet_NaN();
        // With no engine ratio, a free one or a square one, the picture's own ratio keeps the
        // picture's orientation: 4/3 here.
        for (const double engine : {none, -1.0, 1.0})
            QTest::addRow("preserve, landscape, engine %g", engine) << kLandscape << engine << 0.0 << 4.0 / 3;
        // An engine ratio below 1 counts as upright, so the landscape picture's own ratio goes out
        // inverted as 3/4.
        QTest::newRow("preserve, landscape, engine upright") << kLandscape << 0.75 << 0.0 << 3.0 / 4;
        QTest::newRow("preserve, landscape, engine lying") << kLandscape << 1.5 << 0.0 << 4.0 / 3;
        for (const double engine : {none, -1.0, 1.0})
            QTest::addRow("preserve, portrait, engine %g", engine) << kPortrait << engine << 0.0 << 3.0 / 4;
        QTest::newRow("preserve, portrait, engine upright") << kPortrait << 0.6 << 0.0 << 3.0 / 4;
        QTest::newRow("preserve, portrait, engine lying") << kPortrait << 1.5 << 0.0 << 4.0 / 3;
        // A chosen 3/2 is inverted to 2/3 when the engine's 0.6 is upright.
        QTest::newRow("3/2 while upright") << kLandscape << 0.6 << 1.5 << 2.0 / 3;
        // With a free engine ratio the portrait picture's orientation decides, again giving 2/3.
        QTest::newRow("3/2, engine free, portrait") << kPortrait << -1.0 << 1.5 << 2.0 / 3;
        // A square engine ratio is not upright, so on landscape the chosen 1.5 goes out unchanged.
        QTest::newRow("3/2, engine square, landscape") << kLandscape << 1.0 << 1.5 << 1.5;
        // A free choice is sent as -1 whatever the engine held.
        QTest::newRow("unconstrained") << kPortrait << 0.6 << -1.0 << -1.0;
    }
    void theRatioSent()
    {
        QFETCH(QSize, picture);
        QFETCH(double, engineRatio);
        QFETCH(double, chosen);
        QFETCH(double, sent);
        QVERIFY(engineApplication()->openPicture(picture));
        CropSession session;
        // NaN is tested with qIsNaN because it never compares equal to itself.
        if (qIsNaN(engineRatio))
            removeEngineRatio();
        else
            setEngineRatio(engineRatio);
        session.crop->applyRatio(chosen);
        QCOMPARE(engineParameter("CropRatio"), sent);
        // Only the picture's own ratio, chosen as 0, counts as preserved; every row must still
        // report the ratio as sent.
        QCOMPARE(session.crop->isRatioPreserved(), chosen == 0);
        QVERIFY(session.crop->isRatioSent());
    }

    // Turning the crop sends the inverse in single precision, twice back to
    // the start; nothing without a ratio.
    void turningTheRatio()
    {
        CropSession session;
        setEngineRatio(1.5);
        session.crop->invertCropRatio();
        // 2/3 rounded to single precision and read back as a double.
        QCOMPARE(engineParameter("CropRatio"), 0.6666666865348816);
        session.crop->invertCropRatio();
        QCOMPARE(engineParameter("CropRatio"), 1.5);
        // A zero ratio has no inverse; the engine must still read 0 afterwards.
        setEngineRatio(0);
        session.crop->invertCropRatio();
        QCOMPARE(engineParameter("CropRatio"), 0.0);
    }

    // Texts that are no ratio never reach the engine: only a finite ratio
    // above 0, 0 for the picture's own, or -1.
    void ratiosFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("sent");
        // Six-digit text reaches the engine as the same number.
        QTest::newRow("six digits") << "1.77778" << 1.77778;
        QTest::newRow("free") << "-1" << -1.0;
        // "0" becomes the open picture's own ratio, 4/3 for the landscape picture.
        QTest::newRow("picture's own") << "0" << 4.0 / 3;
        // This row and the three after it must leave the 2 set beforehand in the engine.
        QTest::newRow("not a number") << "nan" << 2.0;
        QTest::newRow("infinite") << "inf" << 2.0;
        QTest::newRow("negative") << "-2" << 2.0;
        QTest::newRow("words") << "wide" << 2.0;
    }
    void ratiosFromText()
    {
        QFETCH(QString, text);
        QFETCH(double, sent);
        CropSession session;
        // Sets a known ratio first, so a rejected text shows up as an unchanged 2.
        session.crop->applyRatio(2);
        session.act(UserActivity::AdditionalControlTouched, text);
        QCOMPARE(engineParameter("CropRatio"), sent);
    }

    // A manual crop applied: the engine's parameters, and the saved picture
    // is that part of the uncropped one.
    void aManualCropIsAppliedAndSaved()
    {
        // The larger picture gives whole-pixel crop edges at quarters; init reopens the landscape
        // one for the next test.
        QVERIFY(engineApplication()->openPicture(QSize(800, 600)));
        CropSession session;
        // The folder and both saved files are removed when it goes out of scope.
        QTemporaryDir folder;
        const QString whole = folder.filePath("whole.jpg");
        const QString cropped = folder.filePath("cropped.jpg");
        session.cropByHand();
        session.act(UserActivity::AdditionalControlTouched, "-1");
        // The uncropped reference is saved before the frame is set and the crop applied.
        QVERIFY(cropEngine()->saveOpenedFileSync(whole, 100, false, true, Orvo::kFileFormatJPEG));

        session.frame()->setCropRect(0.25, 0.25, 0.75, 0.75);
        session.act(UserActivity::CorrectionApplyed);
        QCOMPARE(session.host->currentCorrectionId(), CorrectionId::Empty);
        QVERIFY(engineFlag("CropActive"));
        QVERIFY(!engineFlag("CropAuto"));
        // The engine's rectangle is origin and size, so edges 0.25 to 0.75 give 0.25, 0.25, 0.5 x
        // 0.5.
        QCOMPARE(cropEngine()->getCropRect(), QRectF(0.25, 0.25, 0.5, 0.5));
        QVERIFY(cropEngine()->saveOpenedFileSync(cropped, 100, false, true, Orvo::kFileFormatJPEG));

        const QImage wholePicture(whole);
        const QImage croppedPicture(cropped);
        QCOMPARE(wholePicture.size(), QSize(800, 600));
        // One pixel of slack in each direction for rounding of the cropped size.
        QVERIFY(qAbs(croppedPicture.width() - 400) <= 1 && qAbs(croppedPicture.height() - 300) <= 1);
        // The crop should start at 0.25 of 800 by 0.25 of 600, that is (200, 150); the same
        // comparison 10 pixels to the left must be at least four times worse, so a match at the
        // wrong place fails.
        const double atCrop = meanDifference(croppedPicture, wholePicture, QPoint(200, 150));
        const double elsewhere = meanDifference(croppedPicture, wholePicture, QPoint(190, 150));
        QVERIFY2(atCrop < 4 && elsewhere > 4 * atCrop, qPrintable(QString("%1 %2").arg(atCrop).arg(elsewhere)));
    }

    // A quarter turn of the picture turns the crop's shape with it; a half
    // turn and a free ratio leave it.
    void aTurnedPictureTurnsTheCrop_data()
    {
        QTest::addColumn<double>("chosen");
        QTest::addColumn<int>("turns");
        QTest::addColumn<double>("turned");
        QTest::addColumn<QSize>("saved");
        // The picture's own ratio of 800 x 600 is 4/3; a quarter turn right must give 0.75 and a
        // saved picture of 600 x 800.
        QTest::newRow("picture's own, right") << 0.0 << 1 << 0.75 << QSize(600, 800);
        // The turn count of each row is cast straight to the engine's rotation enum.
        QTest::newRow("16:9, left") << 16.0 / 9 << 3 << 9.0 / 16 << QSize(450, 800);
        QTest::newRow("16:9, half turn") << 16.0 / 9 << 2 << 16.0 / 9 << QSize(800, 450);
        QTest::newRow("free, right") << -1.0 << 1 << -1.0 << QSize(600, 800);
    }
    void aTurnedPictureTurnsTheCrop()
    {
        QFETCH(double, chosen);
        QFETCH(int, turns);
        QFETCH(double, turned);
        QFETCH(QSize, saved);
        QVERIFY(engineApplication()->openPicture(QSize(800, 600)));
        CropSession session;
        session.crop->applyRatio(chosen);
        // The ratio must have settled into the engine before the turn.
        QVERIFY(session.settle());
        QVERIFY(renderAfter([&] {
            cropEngine()->rotateImageFromCurrentState(static_cast<RotationDirections::RotationDirectionsEnum>(turns));
        }));
        // Compared within 1e-6 because the engine keeps the ratio in single precision, as
        // turningTheRatio shows.
        QVERIFY(qAbs(engineParameter("CropRatio") - turned) < 1e-6);
        const QSize result = cropEngine()->getSizeOfProcessedResultImage();
        QVERIFY2(qAbs(result.width() - saved.width()) <= 1 && qAbs(result.height() - saved.height()) <= 1,
                 qPrintable(QString("%1 x %2").arg(result.width()).arg(result.height())));
        // Puts the picture back unturned so later tests do not inherit the rotation.
        cropEngine()->rotateImageFromInitialState(RotationDirections::NoRotation);
    }

    // Crop is on after opening unless the user switched it off; the
    // automatic crop follows the engine's rectangle.
    void aNewPicture_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("on");
        QTest::newRow("nothing stored") << QVariant() << true;
        QTest::newRow("switched off") << QVariant(false) << false;
    }
    void aNewPicture()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, on);
        // Clears every stored setting first so the "nothing stored" row really starts with none.
        ORVO_lmrv2::CSettings().clear();
        if (stored.isValid()) {
            ORVO_lmrv2::CSettings settings;
            settings.beginGroup("CropCorrection");
            settings.setValue("cropIsEnable", stored);
            settings.setValue("cropIsConstrainToImage", true);
        }
        CropSession session(CropSession::KeepSettings);
        QCOMPARE(session.host->moduleActivity(CorrectionId::Crop), on);
        QCOMPARE(engineFlag("CropActive"), on);
        QVERIFY(engineFlag("CropAuto"));
        // Constraint to image was stored as true only in the row that stores anything, so it
        // follows stored.isValid().
        QCOMPARE(session.crop->isConstrainToImage(), stored.isValid());

        Orvo::Dictionary turn;
        turn.SetValueForKey("KeystoningActive", true);
        // A horizon turn of 6 degrees shrinks the automatic crop; a width below 0.95 proves the
        // engine produced one.
        turn.SetValueForKey("KeystoningHorizon", 6.0);
        QVERIFY(renderAfter([&] { cropEngine()->addCEDictionaryParameters(turn); }));
        const QRectF automatic = cropEngine()->getAutoCropRect();
        QVERIFY(automatic.width() < 0.95);
        QCOMPARE(session.crop->cropRect().toRect(), automatic);
        QCOMPARE(session.crop->cropTypeName(), QString("autoCrop"));
    }

    // While the crop, perspective or horizon tool is open the engine renders
    // uncropped and the mask shows the crop; applying or closing the tool
    // crops the picture and hides the mask.
    void theOpenToolDecidesWhatIsShown_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("crop") << CorrectionId::Crop;
        QTest::newRow("perspective") << CorrectionId::Keystoning;
        QTest::newRow("horizon") << CorrectionId::Horizon;
    }
    void theOpenToolDecidesWhatIsShown()
    {
        QFETCH(QString, tool);
        CropSession session;
        // Ratio 1 on the 400 x 300 picture crops it to 300 x 300 while no tool is open.
        session.crop->applyRatio(1);
        session.settle();
        QCOMPARE(cropEngine()->getCashedSizeOfProcessedResultImage(), QSize(300, 300));
        CCropOverlayRect* overlay = overlayOf(session);
        QVERIFY(overlay && !overlay->isVisible());

        // Opening any of the three tools must render the full 400 x 300 and show the mask; the
        // frame's items are shown only for the crop tool.
        session.host->makeAction(tool, UserActivity::SpecificCorrectionActivated, QString());
        session.settle();
        QVERIFY(!engineFlag("CropActive"));
        QCOMPARE(cropEngine()->getCashedSizeOfProcessedResultImage(), kLandscape);
        QVERIFY(overlay->isVisible());
        QCOMPARE(session.host->afterSceneItemsGroup(CorrectionId::Crop)->isVisible(), tool == CorrectionId::Crop);
        // The mask cuts out exactly the rectangle the frame holds.
        QCOMPARE(overlay->cropRect(), session.frameRect());

        session.host->makeAction(tool, UserActivity::CorrectionApplyed, QString());
        session.settle();
        QVERIFY(engineFlag("CropActive"));
        QCOMPARE(cropEngine()->getCashedSizeOfProcessedResultImage(), QSize(300, 300));
        QVERIFY(!overlay->isVisible());
        QVERIFY(!session.host->afterSceneItemsGroup(CorrectionId::Crop)->isVisible());
    }

    // The module's own moves of the frame never make the crop manual; the
    // user's drag of the frame does.
    void onlyTheUsersMoveMakesTheCropManual()
    {
        CropSession session;
        session.openCropTool();
        // Reset, a ratio choice and an engine update are all moves by the module itself, so the
        // type stays automatic.
        session.act(UserActivity::CorrectionReset);
        session.act(UserActivity::AdditionalControlTouched, "1.5");
        session.crop->transformOutParamsChanged();
        QCOMPARE(session.crop->cropTypeName(), QString("autoCrop"));

        const QRectF frame = session.frameRect();
        // A drag from the frame's centre 10 scene units left, which moves the frame rather than a
        // handle.
        session.after.drag(frame.center(), frame.center() + QPointF(-10, 0));
        QCOMPARE(session.crop->cropTypeName(), QString("manualCrop"));
        QCOMPARE(session.undoTexts().last(), QString("Crop rect moved"));
    }

    // Resetting the tool: a free manual crop takes the whole picture again,
    // a constrained one becomes automatic; both take the picture's ratio.
    void resettingTheTool_data()
    {
        QTest::addColumn<bool>("constrained");
        QTest::newRow("free") << false;
        QTest::newRow("constrained") << true;
    }
    void resettingTheTool()
    {
        QFETCH(bool, constrained);
        CropSession session;
        session.cropByHand();
        if (constrained)
            session.act(UserActivity::AdditionalControlTouched, "constrainToImage");
        session.act(UserActivity::AdditionalControlTouched, "2");
        // Edges left 0.1, top 0.2, right 0.5, bottom 0.4, differing from the whole picture.
        session.frame()->setCropRect(0.1, 0.2, 0.5, 0.4);
        session.act(UserActivity::CorrectionReset);
        QCOMPARE(session.crop->cropTypeName(), QString(constrained ? "autoCrop" : "manualCrop"));
        // Both rows get 4/3 back although ratio 2 was chosen.
        QCOMPARE(engineParameter("CropRatio"), 4.0 / 3);
        if (!constrained)
            QCOMPARE(session.crop->cropRect(), NormalizedCropRect());
    }

    // A restore that needs a render changes the flags at once and the frame
    // at the next engine result; one that does not, all at once.
    void restoringAState()
    {
        CropSession session;
        session.cropByHand();
        session.act(UserActivity::AdditionalControlTouched, "-1");
        session.frame()->setCropRect(0.1, 0.2, 0.6, 0.7);
        // Saved with edges 0.1 to 0.6 and 0.2 to 0.7, which read back as 0.1, 0.2, 0.5 x 0.5.
        const QByteArray manual = session.crop->serialize();
        session.act(UserActivity::CorrectionApplyed);
        session.act(UserActivity::AdditionalControlTouched, "autoCrop");
        session.frame()->setCropRect(0, 0, 1, 1);

        // With true, the type changes at once while the rectangle keeps comparing equal to the
        // default until transformOutParamsChanged runs.
        session.crop->deserialize(manual, true, QString());
        QCOMPARE(session.crop->cropTypeName(), QString("manualCrop"));
        QCOMPARE(session.crop->cropRect(), NormalizedCropRect());
        session.crop->transformOutParamsChanged();
        QCOMPARE(session.crop->cropRect().toRect(), QRectF(0.1, 0.2, 0.5, 0.5));

        session.frame()->setCropRect(0, 0, 1, 1);
        // With false, type and rectangle are both restored in this call.
        session.crop->deserialize(manual, false, QString());
        QCOMPARE(session.crop->cropRect().toRect(), QRectF(0.1, 0.2, 0.5, 0.5));
        // The restored state serializes equal to the one saved.
        QVERIFY(session.crop->isEqual(manual, session.crop->serialize()));
    }

    // The panel's controls become host actions and undo steps; "16/9"
    // travels as six digits.
    void thePanelReportsTheUsersChoices()
    {
        PanelSession session;
        QVERIFY(session.panel);
        QCOMPARE(session.panel->objectName(), QString("CropSettings"));
        // The first click opens the crop tool; the second, below, applies and closes it.
        session.panel->cropToolButton()->click();
        QCOMPARE(session.host->currentCorrectionId(), CorrectionId::Crop);
        // Entry 1 of the type box selects the manual crop.
        session.panel->correctionTypeBox()->activated(1);
        QCOMPARE(session.crop->cropTypeName(), QString("manualCrop"));
        // Entry 2 of the ratio control is 16/9, sent as 1.77778.
        session.panel->aspectRatioControl()->onActivated(2);
        QCOMPARE(engineParameter("CropRatio"), 1.77778);
        session.panel->constrainToImageBox()->click();
        QVERIFY(session.crop->isConstrainToImage());
        session.panel->cropToolButton()->click();
        QCOMPARE(session.host->currentCorrectionId(), CorrectionId::Empty);
        // Each of the five actions adds one undo step, in the order they were made.
        QCOMPARE(session.undoTexts(),
                 QStringList({"Crop correction is activated", "Correction type changed", "Aspect ratio changed",
                              "Crop constrain to image - on", "Crop correction is applied"}));
    }

    // While the perspective or horizon tool works, a manual crop becomes
    // automatic and its type and constraint cannot be changed; the ratio can.
    void thePerspectiveToolLocksTheCropType_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::newRow("perspective") << CorrectionId::Keystoning;
        QTest::newRow("horizon") << CorrectionId::Horizon;
    }
    void thePerspectiveToolLocksTheCropType()
    {
        QFETCH(QString, tool);
        PanelSession session;
        // The crop is made manual and applied before the other tool opens, so the switch to
        // automatic is the other tool's doing.
        session.cropByHand();
        session.act(UserActivity::CorrectionApplyed);
        QCOMPARE(session.crop->cropTypeName(), QString("manualCrop"));
        session.host->makeAction(tool, UserActivity::SpecificCorrectionActivated, QString());
        QCOMPARE(session.crop->cropTypeName(), QString("autoCrop"));
        QVERIFY(engineFlag("CropAuto"));
        // The type box now shows its first entry, matching the automatic type.
        QCOMPARE(session.panel->correctionTypeBox()->currentIndex(), 0);
        QVERIFY(!session.panel->correctionTypeBox()->isEnabled());
        QVERIFY(!session.panel->constrainToImageBox()->isEnabled());
        QVERIFY(session.panel->aspectRatioControl()->isEnabled());

        // Closing the other tool enables the type box and the constraint box again.
        session.host->makeAction(tool, UserActivity::CorrectionApplyed, QString());
        QVERIFY(session.panel->correctionTypeBox()->isEnabled());
        QVERIFY(session.panel->constrainToImageBox()->isEnabled());
    }

    // A distortion that bends the picture's outline outwards switches
    // "Constrain to image" off and locks it; a pincushion does not.
    void aDistortionFreesTheCrop_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("frees");
        QTest::newRow("barrel") << "Barrel" << true;
        QTest::newRow("fisheye") << "Fisheye" << true;
        QTest::newRow("pincushion") << "Pincushion" << false;
    }
    void aDistortionFreesTheCrop()
    {
        QFETCH(QString, type);
        QFETCH(bool, frees);
        PanelSession session;
        // The constraint is switched on first, so only the distortion can turn it off.
        session.act(UserActivity::AdditionalControlTouched, "constrainToImage");
        Orvo::Dictionary distortion;
        distortion.SetValueForKey("DistortionActive", true);
        distortion.SetValueForKey("DistortionType", type.toStdString());
        cropEngine()->addCEDictionaryParameters(distortion);
        // The constraint is checked after a crop action that follows the distortion.
        session.act(UserActivity::AdditionalControlTouched, "autoCrop");
        QCOMPARE(session.crop->isConstrainToImage(), !frees);
        QCOMPARE(session.panel->constrainToImageBox()->isChecked(), !frees);
        QCOMPARE(session.panel->constrainToImageBox()->isEnabled(), !frees);
        // Removes the distortion so later tests start without it.
        cropEngine()->removeCEProperty("DistortionActive");
        cropEngine()->removeCEProperty("DistortionType");
    }

    // A restored look selects the saved entries and tells nobody.
    void thePanelsLookRestoresSilently()
    {
        PanelSession session;
        // Entry 6 and the manual type are the look saved; both are then changed back.
        session.panel->aspectRatioControl()->onActivated(6);
        session.panel->correctionTypeBox()->setCurrentIndex(1);
        const QByteArray look = session.panel->serializeUI();
        session.panel->aspectRatioControl()->onActivated(0);
        session.panel->correctionTypeBox()->setCurrentIndex(0);
        // Steps and ratio are read after the changes back, so restoring must add no step and send
        // no ratio.
        const QStringList steps = session.undoTexts();
        const double ratio = engineParameter("CropRatio");

        session.panel->deserializeUI(look);
        QCOMPARE(session.panel->aspectRatioControl()->currentAspectRatioIndex(), 6);
        QCOMPARE(session.panel->correctionTypeBox()->currentIndex(), 1);
        // The type box shows the manual entry, yet the module keeps its automatic type, since the
        // restore does not tell it.
        QCOMPARE(session.crop->cropTypeName(), QString("autoCrop"));
        QCOMPARE(engineParameter("CropRatio"), ratio);
        QCOMPARE(session.undoTexts(), steps);
    }
};

// Factory that main hands to runEngineTests together with the other two test classes.
QObject* createCropModuleTests()
{
    return new TestCropModule;
}

#include "tst_cropModule.moc"
