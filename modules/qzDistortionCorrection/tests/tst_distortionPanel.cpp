// The distortion panels with the real host, engine, calibration-module
// manager and undo controller: the tools, the intensity, the automatic road
// on pictures of real cameras, and deleting the loaded module.

#include "distortionTestSetup.h"

#include "qzDistortionCorrection/distortionOutsideWidget.h"
#include "qzDistortionCorrection/distortionSettings.h"

#include "cafTestSupport.h"
#include "engineRenderWaits.h"
#include "modalDialogWatcher.h"
#include "support/LensGridPicture.h"

#include "caf/cafModulesManager.h"
#include "qzBaseCorrection/correctionInfoWidget.h"
#include "qzBaseCorrection/linkPainter.h"
#include "qzCafDialog/cafDialog.h"
#include "qzCafDialog/cafDialogChooser.h"
#include "qzCafDialog/cafItem.h"
#include "uiControls/slider.h"
#include "undo/undoController.h"

#include <sqlite3.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest>

namespace {

// A phone's own camera, which no calibration module knows.
const CameraShot kPhoneShot = {"Apple", "iPhone 12", "iPhone 12 back dual wide camera 4.2mm f/1.6", 4.2};

// Copies exactly Width × BytesPerPixel bytes from each row into one array, so two renders compare
// by their visible pixels only. For example, a block 4 pixels wide at 3 bytes per pixel with 2
// rows gives 24 bytes. A null block gives an empty array, which the tests reject with their
// isEmpty checks.
QByteArray pixels(const PixelDataPtr& block)
{
    QByteArray bytes;
    if (!block)
        return bytes;
    const int rowBytes = int(block->Width() * block->BytesPerPixel());
    for (int y = 0; y < block->Height(); ++y)
        bytes.append(reinterpret_cast<const char*>(block->Row(y)), rowBytes);
    return bytes;
}

// Describes a lens-grid shot of the given camera that names the wide-zoom module by its id and by
// its file in the program's modules folder. initTestCase writes the grid picture from it.
Orvo::Calibration::LensGridShot gridShot(const CameraShot& shot)
{
    return {shot.make, shot.model, shot.lensModel, shot.focalLength,
            (getProgramModulesFolderPath() + kWideZoomModule + ".caf").toStdString(), kWideZoomModule};
}

// The manager started on a copy of the built-in module list in the user's
// folder, changed by a statement; at the end, on the list itself again.
class ChangedList
{
public:
    // The result of the restart is kept rather than asserted here, so a test can check isStarted
    // with QVERIFY.
    explicit ChangedList(const QByteArray& statement) { m_started = restart(statement); }
    // The destructor runs even when a QVERIFY returns early. It removes the changed copy, so the
    // next data row starts on the untouched list.
    ~ChangedList() { restart(QByteArray()); }
    bool isStarted() const { return m_started; }

private:
    // The manager is finalized before the file is replaced, so the following initialize reads the
    // list as it is now on disk.
    static bool restart(const QByteArray& statement)
    {
        CAFModulesManager::finalize();
        const QString path = getListDatabasePath();
        // QFile::copy does not overwrite an existing file, so any copy left by an earlier row must
        // go first. A missing file is fine, which is why the result is ignored.
        QFile::remove(path);
        if (statement.isEmpty())
            return CAFModulesManager::initialize();
        // A file copied out of Qt's resources keeps read-only permissions, so the owner is given
        // write access before sqlite writes the statement into it.
        if (!QFile::copy(":/caf/CAFList100.db", path)
            || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
            return false;
        sqlite3* db = nullptr;
        // The && short-circuits: the statement runs only on a database that opened. If the open or
        // the statement fails, initialize is skipped and the manager is left finalized.
        const bool changed = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK
                             && sqlite3_exec(db, statement.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // sqlite3_close also runs after a failed open, since sqlite can hand back a handle even
        // then and accepts a null one.
        sqlite3_close(db);
        return changed && CAFModulesManager::initialize();
    }

    bool m_started = false;
};

} // namespace

// The panels as the settings column builds them, with an undo controller that
// captures what the program's does: the manager, the engine and the host.
struct DistortionPanels
{
    DistortionPanels()
    {
        CProcessEngine* engine = engineApplication()->engine();
        CAFModulesManager* manager = CAFModulesManager::instance();
        manager->setProcessEngine(engine);
        // The chooser is static because the manager keeps its address after this fixture is
        // destroyed; a local chooser would leave the manager pointing at a dead object.
        static CCafDialogChooser chooser;
        manager->setChooser(&chooser);
        // A fresh controller for the fresh host; the manager registers with the first one only.
        CUndoController::releaseInstance();
        CUndoController* undo = CUndoController::instance();
        undo->setProcessEngine(engine);
        // The manager, the engine and the host are the objects whose state the undo steps capture
        // and put back, as deletingTheModuleIsUndone relies on.
        undo->addSerializableObject(manager);
        undo->addSerializableObject(engine);
        undo->addSerializableObject(setup.host);
        // Clears the steps left by earlier tests, so steps() lists only what this fixture's clicks
        // recorded.
        undo->resetUndoStack();
        // As after opening a picture: the first request records the initial state.
        undo->createUndoCommand();
        // The panel has no parent and is owned by the unique_ptr. settings, automatic and manual
        // below are its children and are valid only while it lives.
        outside.reset(setup.distortion->createOutsidePanelWidget(nullptr));
        outside->setCorrectionModule(setup.host->module(CorrectionId::Distortion), setup.host);
        // Without this connection the panel would not hear host changes such as
        // resetBeforeImageOpen, and "Auto" would stay disabled in the lens test.
        QObject::connect(setup.host, &CCorrectionModuleHost::correctionOrModuleStateIsChanged, outside.get(),
                         &COutsidePanelWidget::onCorrectionOrModuleStateChanged);
        settings = outside->findChild<CDistortionSettings*>();
        automatic = outside->findChild<QToolButton*>("autoDistortion");
        manual = outside->findChild<QToolButton*>("manualDistortion");
        outside->show();
    }

    // Gives the text of each command on the stack, oldest first. Comparing whole lists checks both
    // the number of steps and their order.
    QStringList steps() const
    {
        QUndoStack* stack = CUndoController::instance()->undoStack();
        QStringList texts;
        for (int index = 0; index < stack->count(); ++index)
            texts.append(stack->text(index));
        return texts;
    }

    // Hands the change to previewAfterChange on the application's engine and returns the pixel
    // block that it gives back.
    PixelDataPtr previewAfter(const std::function<void()>& change)
    {
        return previewAfterChange(*engineApplication()->engine(), change);
    }

    // setup is declared before outside. It is therefore built first, which the constructor needs
    // for setup.host, and destroyed after the panel that is connected to its host.
    DistortionHost setup;
    std::unique_ptr<COutsidePanelWidget> outside;
    CDistortionSettings* settings = nullptr;
    QToolButton* automatic = nullptr;
    QToolButton* manual = nullptr;
};

class TestDistortionPanel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Both pictures live in m_folder, a temporary folder that goes away with the test object.
    QString m_gridPicture;
    QString m_phonePicture;

    // Each test opens its picture through this helper, so the manager always works on the
    // application's engine before the picture loads. The result is true when a preview came back.
    bool open(const QString& path)
    {
        CProcessEngine* engine = engineApplication()->engine();
        CAFModulesManager::instance()->setProcessEngine(engine);
        return openAndPreview(*engine, path) != nullptr;
    }

private slots:
    void initTestCase()
    {
        // Qt derives per-user locations from these names, so they are set before the manager is
        // initialized.
        QCoreApplication::setOrganizationName("Orvo Labs");
        QCoreApplication::setApplicationName("Orvo Lumaro 2");
        QVERIFY(CAFModulesManager::initialize());
        std::string error;
        m_gridPicture = m_folder.filePath("wide-zoom-grid.tif");
        // writeLensGridPicture fills error when it fails, and QVERIFY2 prints it.
        QVERIFY2(writeLensGridPicture(m_gridPicture.toStdString(), gridShot(kWideZoomShot), error), error.c_str());
        m_phonePicture = m_folder.filePath("phone.jpg");
        QVERIFY(writeShotPicture(m_phonePicture, kPhoneShot));
    }

    void cleanupTestCase()
    {
        CAFModulesManager::instance()->setProcessEngine(nullptr);
        CAFModulesManager::finalize();
    }

    // Runs before each test. It removes the user copy that deletingTheModuleIsUndone adds and
    // resets the manager, so aModuleOfTheProgramOffersNoDelete finds no user file whatever order
    // the tests run in.
    void init()
    {
        CAFModulesManager::instance()->removeCafModule(kWideZoomModule);
        CAFModulesManager::instance()->reset();
    }

    void withoutPictureTheToolsStayOff()
    {
        engineApplication()->closePicture();
        DistortionPanels panels;
        // With no picture open, clicks on both tools must check nothing, switch nothing on and
        // record no step.
        panels.automatic->click();
        panels.manual->click();
        QVERIFY(!panels.automatic->isChecked());
        QVERIFY(!panels.manual->isChecked());
        QVERIFY(!panels.setup.distortion->moduleActivity());
        QVERIFY(panels.steps().isEmpty());
    }

    void manualToolSendsItsIntensity()
    {
        QVERIFY(open(m_gridPicture));
        DistortionPanels panels;
        panels.manual->click();
        QVERIFY(panels.manual->isChecked());
        // Activating the manual tool starts with the barrel shape at half intensity.
        QCOMPARE(engineValue("DistortionType"), QString("Barrel"));
        QCOMPARE(engineValue("DistortionIntensity"), QString("0.5"));

        auto* slider = panels.settings->findChild<CSlider*>("manualDistorsionIntensity");
        QLineEdit* edit = slider->findChild<QLineEdit*>();
        // The field shows a percentage and the engine a fraction: typing 30 and pressing Return
        // commits it, and it arrives as 0.3.
        edit->setText("30");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(engineValue("DistortionIntensity"), QString("0.3"));
        QCOMPARE(panels.steps(), QStringList({"Activate manual distortion correction", "Slider value changed"}));

        // A second click turns the tool off. It is recorded as an apply step after the earlier
        // ones, not by removing them.
        panels.manual->click();
        QCOMPARE(engineValue("DistortionActive"), QString("false"));
        QCOMPARE(panels.steps().last(), QString("Apply manual distortion correction"));
    }

    void eachShapeRendersItsOwnPicture()
    {
        QVERIFY(open(m_gridPicture));
        DistortionPanels panels;
        QList<QByteArray> renders;
        // The manual tool starts with barrel, so the first render is barrel, followed by
        // pincushion and fisheye.
        renders.append(pixels(panels.previewAfter([&] { panels.manual->click(); })));
        for (const char* name : {"toolButtonPincushion", "toolButtonFishEye"}) {
            auto* shape = panels.settings->findChild<QToolButton*>(name);
            // The lambda captures shape by reference. This is fine because previewAfter runs the
            // change before the loop moves on.
            renders.append(pixels(panels.previewAfter([&] { shape->click(); })));
            QVERIFY(shape->isChecked());
        }
        QCOMPARE(renders.size(), 3);
        for (const QByteArray& render : renders)
            QVERIFY(!render.isEmpty());
        // Three inequalities cover every pair of the three shapes.
        QVERIFY(renders.at(0) != renders.at(1));
        QVERIFY(renders.at(1) != renders.at(2));
        QVERIFY(renders.at(0) != renders.at(2));
    }

    // The picture's one candidate is installed and current: ticking "Auto"
    // loads it without any window and the engine corrects with it.
    void autoLoadsTheInstalledModuleWithoutAWindow()
    {
        QVERIFY(open(m_gridPicture));
        DistortionPanels panels;
        CAFModulesManager* manager = CAFModulesManager::instance();
        QCOMPARE(manager->candidateModuleIds(), QStringList({kWideZoomModule}));
        // The baseline is a render forced on the same engine before "Auto" is clicked, so the only
        // difference is the correction itself.
        const QByteArray before = pixels(panels.previewAfter([] { engineApplication()->engine()->processLoResResultImage(); }));
        int windows = 0;
        // Counts every modal window shown while the watcher lives. Loading a single installed
        // candidate must show none.
        ModalDialogWatcher noWindow([&](QWidget*) { ++windows; });
        const QByteArray corrected = pixels(panels.previewAfter([&] { panels.automatic->click(); }));
        QCOMPARE(windows, 0);
        QCOMPARE(manager->currentLoadedCafId(), QString(kWideZoomModule));
        QVERIFY(panels.automatic->isChecked());
        // Mode 0 goes with a loaded module here, while mode 2 follows the module's deletion in
        // deletingTheModuleIsUndone.
        QCOMPARE(panels.setup.distortion->distortionMode(), 0);
        QCOMPARE(engineValue("DistortionType"), QString("Auto"));
        QCOMPARE(engineValue("DistortionIntensity"), QString("1"));
        QVERIFY(!corrected.isEmpty());
        QVERIFY(corrected != before);
        QCOMPARE(panels.steps(), QStringList({"Activate auto distortion correction"}));
    }

    // No module knows the phone's lens: the choice offers only "None of the
    // above", and the panel then says so and keeps "Auto" off until the next picture.
    void aLensNoModuleKnowsDisablesAuto()
    {
        QVERIFY(open(m_phonePicture));
        DistortionPanels panels;
        QVERIFY(CAFModulesManager::instance()->isCurrentImageOriginal());
        // Starts at -1, so a dialog that never appears fails the comparison with 1 instead of
        // passing by accident.
        int offeredRows = -1;
        ModalDialogWatcher answer([&](QWidget* shown) {
            auto* dialog = qobject_cast<CCafDialog*>(shown);
            QVERIFY(dialog);
            // A count of 1 means the dialog offered only its last, "None of the above" row.
            offeredRows = dialog->cafCount();
            dialog->clickOK();
        });
        panels.automatic->click();
        QCOMPARE(offeredRows, 1);
        QVERIFY(!panels.automatic->isChecked());
        QVERIFY(!panels.automatic->isEnabled());
        QVERIFY(panels.settings->isInfoWidgetShown());
        QCOMPARE(panels.settings->infoWidgetMessage(), QString("No Orvo Optical module is available to correct this image."));
        QVERIFY(!panels.setup.distortion->moduleActivity());
        QVERIFY(panels.steps().isEmpty());

        // "OK" closes the message; "Auto" stays off until the next picture.
        auto* link = panels.settings->findChild<LinkPainter*>();
        // (2, 5) lies inside the link's area, so the press reaches the link that closes the
        // message.
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
        QVERIFY(!panels.settings->isInfoWidgetShown());
        QVERIFY(!panels.automatic->isEnabled());
        QVERIFY(!panels.automatic->isChecked());

        // Preparing for the next picture is what turns "Auto" back on.
        panels.setup.host->resetBeforeImageOpen();
        QVERIFY(panels.automatic->isEnabled());
    }

    // The list names for the picture's lens a newer version of the installed
    // module, a module that is not installed, or two installed modules: "Auto"
    // asks, and once the question is closed the panel says why, and its link
    // asks again.
    void theListsOfferIsTold_data()
    {
        QTest::addColumn<QByteArray>("listChange");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("rowStates");
        // Each row's statement edits the copied list before the manager starts on it. The first
        // two replace the installed module's id with another, and the third copies its row under a
        // second id, so the lens has two candidates.
        QTest::newRow("a newer version listed")
            << QByteArray("UPDATE Module SET cid = 'C71018a_001' WHERE cid = 'C71018a_000'")
            << "The Orvo Optical module for this image must be updated." << int(CCafDialog::UpdateMode)
            << QList<int>({CCafItem::ToBeUpdated});
        QTest::newRow("listed, not installed")
            << QByteArray("UPDATE Module SET cid = 'C99999a_000' WHERE cid = 'C71018a_000'")
            << "A Orvo Optical Module must be downloaded for this image." << int(CCafDialog::ChooseMode)
            << QList<int>({CCafItem::ToBeInstalled});
        QTest::newRow("two installed modules")
            << QByteArray("INSERT INTO Module (cid, body, name, fmin, fmax, amin, amax, lens_id, lens_name, bridge,"
                          " raw_only, rgb_only) SELECT 'C1576a_000', body, name, fmin, fmax, amin, amax, lens_id,"
                          " lens_name, bridge, raw_only, rgb_only FROM Module WHERE cid = 'C71018a_000'")
            << "Several possible Orvo Optical Modules are available to correct Distortion on this image."
            << int(CCafDialog::ChooseMode) << QList<int>({CCafItem::Installed, CCafItem::Installed});
    }
    void theListsOfferIsTold()
    {
        QFETCH(QByteArray, listChange);
        QFETCH(QString, message);
        QFETCH(int, mode);
        QFETCH(QList<int>, rowStates);
        // list is declared before panels, so it is destroyed after them. The built-in list comes
        // back only once the panels are gone.
        const ChangedList list(listChange);
        QVERIFY(list.isStarted());
        QVERIFY(open(m_gridPicture));
        DistortionPanels panels;
        QList<int> modes;
        QList<QList<int>> offers;
        ModalDialogWatcher answer([&](QWidget* shown) {
            auto* dialog = qobject_cast<CCafDialog*>(shown);
            QVERIFY(dialog);
            modes.append(dialog->mode());
            QList<int> states;
            // Stops one row short and leaves out the final "None of the above" row, so the states
            // list only the candidates.
            for (int row = 0; row < dialog->cafCount() - 1; ++row)
                states.append(dialog->cafState(row));
            offers.append(states);
            // Rejecting loads nothing, so the panel must explain why and still leave "Auto"
            // enabled.
            dialog->reject();
        });
        panels.automatic->click();
        QCOMPARE(modes, QList<int>({mode}));
        QCOMPARE(offers, QList<QList<int>>({rowStates}));
        QVERIFY(!panels.automatic->isChecked());
        QVERIFY(panels.automatic->isEnabled());
        QVERIFY(panels.settings->isInfoWidgetShown());
        QCOMPARE(panels.settings->infoWidgetMessage(), message);

        auto* link = panels.settings->findChild<LinkPainter*>();
        QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(2, 5));
        // The link opens the same question again, in the same mode and with the same rows.
        QCOMPARE(modes, QList<int>({mode, mode}));
        QCOMPARE(offers.last(), rowStates);
        QVERIFY(!panels.setup.distortion->moduleActivity());
        QVERIFY(panels.steps().isEmpty());
    }

    // A saved automatic correction comes back switched on only with its
    // calibration module, or when the manual tool or the enable box itself
    // had switched it on; the options button only with a module or the manual tool.
    void aRestoredPanelNeverSwitchesOnAMissingModule_data()
    {
        QTest::addColumn<bool>("moduleLoaded");
        QTest::addColumn<QString>("savedTool");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("optionsButtonShown");
        QTest::newRow("automatic, module gone") << false << "autoDistortion" << false << false;
        QTest::newRow("automatic, module loaded") << true << "autoDistortion" << true << true;
        QTest::newRow("manual, no module") << false << "manualDistortion" << true << true;
        QTest::newRow("enable box alone, no module") << false << "" << true << false;
    }
    void aRestoredPanelNeverSwitchesOnAMissingModule()
    {
        QFETCH(bool, moduleLoaded);
        QFETCH(QString, savedTool);
        QFETCH(bool, enabled);
        QFETCH(bool, optionsButtonShown);
        QVERIFY(open(m_gridPicture));
        CAFModulesManager* manager = CAFModulesManager::instance();
        // The module is loaded before saving, so the saving panel can switch on either tool.
        manager->loadCalibrationModule(kWideZoomModule);
        QVERIFY(manager->currentCalibrationModule());
        QByteArray outsideState;
        QByteArray panelState;
        {
            // The saving fixture is destroyed at the end of the block, before the restoring one is
            // built.
            DistortionPanels saved;
            if (savedTool.isEmpty())
                saved.outside->findChild<QCheckBox*>("checkBoxEnabled")->click();
            else
                saved.settings->findChild<QToolButton*>(savedTool)->click();
            QVERIFY(saved.setup.distortion->moduleActivity());
            outsideState = saved.outside->serializeUI();
            panelState = saved.settings->serializeUI();
        }

        DistortionPanels restored;
        // The module is unloaded only after the restoring fixture exists, so restoring meets the
        // missing module as it would in the program.
        if (!moduleLoaded)
            manager->unloadCalibrationModule();
        QCOMPARE(manager->currentCalibrationModule() != nullptr, moduleLoaded);
        // Unloading may already have pushed steps, so the count is taken after it. Restoring the
        // panels must add none.
        const int stepsBefore = restored.steps().size();
        restored.outside->deserializeUI(outsideState);
        restored.settings->deserializeUI(panelState);
        QCOMPARE(restored.outside->findChild<QCheckBox*>("checkBoxEnabled")->isChecked(), enabled);
        // "Auto" comes back checked only when its saved tool was "Auto" and the module is loaded;
        // in the "module gone" row even the enable box stays off.
        QCOMPARE(restored.automatic->isChecked(), moduleLoaded && savedTool == "autoDistortion");
        QCOMPARE(restored.manual->isChecked(), savedTool == "manualDistortion");
        QCOMPARE(restored.outside->findChild<QToolButton*>("toolButtonAdditionalOptions")->isVisibleTo(restored.outside.get()),
                 optionsButtonShown);
        // Restoring only the panels' state never switches the correction on in the host.
        QVERIFY(!restored.setup.distortion->moduleActivity());
        QCOMPARE(restored.steps().size(), stepsBefore);
    }

    // The deletion is one step; its undo puts the file back, loads the
    // module again, and the correction renders as before.
    void deletingTheModuleIsUndone()
    {
        CAFModulesManager* manager = CAFModulesManager::instance();
        // Copies the program's module into the user's folder under the same file name, so the
        // loaded module becomes one the user may delete.
        QVERIFY(manager->addCafModule(getProgramModulesFolderPath() + kWideZoomModule + ".caf",
                                      QString(kWideZoomModule) + ".caf"));
        const QString userFile = getModulesFolderPath() + kWideZoomModule + ".caf";
        // The bytes are kept so that the undo can be shown to restore the file byte for byte.
        const QByteArray moduleBytes = fileBytes(userFile);
        QVERIFY(open(m_gridPicture));
        DistortionPanels panels;
        const QByteArray corrected = pixels(panels.previewAfter([&] { panels.automatic->click(); }));
        // The header control, the delete, is enabled only because the loaded module is the user's
        // copy.
        QVERIFY(panels.outside->isAdditionalHeaderControlEnabled());

        panels.outside->clickAdditionalHeaderControl();
        QVERIFY(!QFile::exists(userFile));
        QVERIFY(!manager->currentCalibrationModule());
        QCOMPARE(panels.setup.distortion->distortionMode(), 2);
        QCOMPARE(panels.steps(), QStringList({"Activate auto distortion correction", "Caf module was deleted"}));

        // A single undo must bring back the file, the loaded module and the same render, because
        // the deletion was recorded as one step.
        const QByteArray restored = pixels(panels.previewAfter([] { CUndoController::instance()->undo(); }));
        QCOMPARE(fileBytes(userFile), moduleBytes);
        QCOMPARE(manager->currentLoadedCafId(), QString(kWideZoomModule));
        QVERIFY(panels.automatic->isChecked());
        QCOMPARE(restored, corrected);
    }

    // A module of the program's own collection is not the user's to delete:
    // the panel offers no delete, and a press that reaches it anyway leaves
    // the module loaded, its file in place and the history as it was.
    void aModuleOfTheProgramOffersNoDelete()
    {
        CAFModulesManager* manager = CAFModulesManager::instance();
        const QString programFile = getProgramModulesFolderPath() + kWideZoomModule + ".caf";
        QVERIFY(QFile::exists(programFile));
        // This precondition relies on init having removed any user copy.
        QVERIFY(!QFile::exists(getModulesFolderPath() + kWideZoomModule + ".caf"));
        QVERIFY(open(m_gridPicture));
        DistortionPanels panels;
        panels.automatic->click();
        QCOMPARE(manager->currentLoadedCafId(), QString(kWideZoomModule));
        QVERIFY(!panels.outside->isAdditionalHeaderControlEnabled());

        // Calls the slot by name and bypasses the disabled button. invokeMethod returns false when
        // no such slot exists, so renaming it fails the test rather than skipping the check.
        QVERIFY(QMetaObject::invokeMethod(panels.settings, "onAdditionalHeaderButtonClicked"));
        QVERIFY(QFile::exists(programFile));
        QCOMPARE(manager->currentLoadedCafId(), QString(kWideZoomModule));
        QVERIFY(panels.automatic->isChecked());
        QCOMPARE(panels.setup.distortion->distortionMode(), 0);
        QCOMPARE(panels.steps(), QStringList({"Activate auto distortion correction"}));
        QVERIFY(!panels.outside->isAdditionalHeaderControlEnabled());
    }
};

QObject* newDistortionPanelTest()
{
    // Each call builds a new test object with its own temporary folder, where initTestCase writes
    // the pictures again.
    return new TestDistortionPanel;
}

#include "tst_distortionPanel.moc"
