// The module choice dialog without a module server: the answer without a
// window, its rows, and the roads that download nothing; and the question for
// the camera's original file. Message boxes are recorded by the test harness
// instead of waiting for a user.

#include "cafDialogTestSupport.h"
#include "qzCafDialog/cafItem.h"
#include "qzCafDialog/fileSelectionForExifDialog.h"

#include "cafTestSupport.h"

#include "caf/cafModulesManager.h"
#include "utilsDll/settings.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts the times a widget is shown.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QObject* watched) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        shows += event->type() == QEvent::Show;
        return false;
    }
    int shows = 0;
};

} // namespace

class TestCafDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_scriptFolder;

private slots:
    void initTestCase()
    {
        QVERIFY(prepareCafDialogTests(m_scriptFolder.path()));
    }

    void cleanupTestCase() { CAFModulesManager::finalize(); }

    void init() { QFile::remove(userModuleFile(kNewerVersion)); }

    void oneInstalledCurrentModuleAnswersWithoutAWindow()
    {
        QString chosen = "stale";
        CCafDialog dialog({kFisheyeModule}, &chosen, nullptr);
        QVERIFY(chosen.isEmpty());
        QCOMPARE(dialog.mode(), int(CCafDialog::InstalledMode));
        ShowCounter shows(&dialog);
        QCOMPARE(dialog.exec(), 1);
        QCOMPARE(chosen, QString(kFisheyeModule));
        QCOMPARE(shows.shows, 0);
    }

    void rowsTellStateAndOutOfRangeQuestionsGetNothing()
    {
        QString chosen;
        CCafDialog dialog({kFisheyeModule, kNewerVersion, "C99999a_000"}, &chosen, nullptr);
        QCOMPARE(dialog.mode(), int(CCafDialog::ChooseMode));
        QCOMPARE(dialog.cafCount(), 4);
        QCOMPARE(dialog.cafState(0), int(CCafItem::Installed));
        QCOMPARE(dialog.cafState(1), int(CCafItem::ToBeUpdated));
        QCOMPARE(dialog.cafState(2), int(CCafItem::ToBeInstalled));
        QVERIFY(!dialog.cafName(0).isEmpty());
        QCOMPARE(dialog.cafID(3), QString());
        QCOMPARE(dialog.cafState(4), -1);
        QVERIFY(dialog.isChecked(0));
        dialog.clickCaf(2);
        QVERIFY(dialog.isChecked(2));
        QVERIFY(!dialog.isChecked(0));
        // A row cannot be unchecked by clicking it again.
        dialog.clickCaf(2);
        QVERIFY(dialog.isChecked(2));
        QCOMPARE(execDriven(dialog, [&] { dialog.clickCaf(3), dialog.clickOK(); }), 0);
        QVERIFY(chosen.isEmpty());
    }

    // The only candidate has a newer version: keeping the current one downloads nothing.
    void usingTheCurrentVersionDownloadsNothing()
    {
        QString chosen;
        CCafDialog dialog({kNewerVersion}, &chosen, nullptr);
        QCOMPARE(dialog.mode(), int(CCafDialog::UpdateMode));
        QCOMPARE(dialog.cafCount(), 2);
        QCOMPARE(execDriven(dialog, [&] { dialog.clickCaf(1), dialog.clickOK(); }), 1);
        QCOMPARE(chosen, QString(kNewerVersion));
        QVERIFY(!QFile::exists(userModuleFile(kNewerVersion)));
    }

    // With no module server configured nothing is requested: the download
    // ends at once with the network message.
    void withoutModuleServerNothingIsDownloaded()
    {
        ORVO_lmrv2::CSettings().remove(kModuleServerKey);
        QString chosen;
        CCafDialog dialog({kNewerVersion}, &chosen, nullptr);
        QCOMPARE(execDriven(dialog, [&] { dialog.clickOK(); }), 0);
        QVERIFY(chosen.isEmpty());
        QVERIFY(ORVO_lmrv2::CScripting::getInstance()->isMessageBoxShown(
            "The download failed because of a network connection issue. Please try again."));
        QVERIFY(!QFile::exists(userModuleFile(kNewerVersion)));
    }
};

// The question for the camera's original file of an edited picture.
class TestExifFileDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void init() { ORVO_lmrv2::CSettings().remove("defaultOpenedDirForExifOriginalFile"); }

    void theExplanationOpensAndCloses()
    {
        CFileSelectionForExifDialog dialog(shotPicture(kWideZoomShot), nullptr);
        QCOMPARE(dialog.height(), 162);
        QVERIFY(!dialog.isExplanatoryTextVisible());
        dialog.clickOnShowExplanatoryCheckBox();
        QCOMPARE(dialog.height(), 315);
        QVERIFY(dialog.isExplanatoryTextVisible());
        dialog.clickOnShowExplanatoryCheckBox();
        QCOMPARE(dialog.height(), 162);
        QVERIFY(!dialog.isExplanatoryTextVisible());
    }

    // A named file loads without a question and without a box; the dialog
    // closes accepted only when the file had EXIF data.
    void aNamedFileLoadsItsExifData_data()
    {
        QTest::addColumn<bool>("camera");
        QTest::newRow("camera file") << true;
        QTest::newRow("no EXIF data") << false;
    }
    void aNamedFileLoadsItsExifData()
    {
        QFETCH(bool, camera);
        const QString file = m_folder.filePath(camera ? "IMG_0001.jpg" : "notes.txt");
        QVERIFY(camera ? writeShotPicture(file, kWideZoomShot) : writeFileBytes(file, "no picture"));
        const OrvoImagePtr picture = shotPicture(kUnknownLensShot, "Orvo Lumaro 2");
        CFileSelectionForExifDialog dialog(picture, nullptr);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.openFile(file);
        QCOMPARE(dialog.isFileLoadedSuccessfully(), camera);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(dialog.result(), camera ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(picture->filePath(), camera ? file : QString());
        QVERIFY(!ORVO_lmrv2::CScripting::getInstance()->isMessageBoxShown("File does not contain any valid EXIF data"));
        // The next question starts in the folder of this file.
        QCOMPARE(ORVO_lmrv2::CSettings().value("defaultOpenedDirForExifOriginalFile").toString(),
                 QFileInfo(file).absolutePath());
    }

    void cancellingRejects()
    {
        CFileSelectionForExifDialog dialog(shotPicture(kWideZoomShot), nullptr);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.clickOnCancel();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isFileLoadedSuccessfully());
    }
};

QObject* newCafDialogTest()
{
    return new TestCafDialog;
}

QObject* newExifFileDialogTest()
{
    return new TestExifFileDialog;
}

#include "tst_cafDialog.moc"
