// The name, folder and filter that Save As proposes, read from the real file
// dialog (no test script runs here), which is then cancelled.

#include "modalAnswerer.h"
#include "testShell.h"

#include "baseStandaloneApplication/globalStrings.h"
#include "utilsDll/settings.h"

#include <QFileDialog>
#include <QtTest>

namespace {

// The file path the dialog proposes, and the name filter it has selected.
struct Proposal
{
    QString path;
    QString filter;
};

// Runs Save As and reads the proposal from the dialog once it is up.
Proposal proposalOfSaveAs(TestMainWindow& window)
{
    Proposal proposal;
    // The callback runs on the file dialog once it is up. It records the first selected file and
    // the filter, then rejects the dialog, so saveOpenedFileAs returns without saving. `user` has
    // to stay alive across that call.
    const ModalAnswerer<QFileDialog> user([&proposal](QFileDialog& dialog) {
        proposal = {dialog.selectedFiles().value(0), dialog.selectedNameFilter()};
        dialog.reject();
    });
    window.saveOpenedFileAs(-1);
    return proposal;
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // QVERIFY in a void helper ends only this helper on failure. The failure is still recorded for
    // the test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestSaveAsProposal : public QObject
{
    Q_OBJECT

    TestApplication* m_application;
    QTemporaryDir m_dir;

    // Writes only the given header bytes under the given name, then opens that file in a new
    // window that shares the application's calls.
    std::unique_ptr<TestMainWindow> windowWith(const QString& name, const QByteArray& head)
    {
        const QString path = m_dir.filePath(name);
        writeFile(path, head);
        auto window = std::make_unique<TestMainWindow>(m_application, m_application->calls);
        window->openFile(path, QString());
        return window;
    }

public:
    // main owns the application, and the application must outlive the test object.
    explicit TestSaveAsProposal(TestApplication* application) : m_application(application) {}

private slots:
    void initTestCase()
    {
        m_application->initialize(nullptr);
        // The proposals checked below assume a standalone launch.
        QCOMPARE(m_application->getAppMode(), Standalone);
    }

    void proposal_data()
    {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("proposedName");
        QTest::addColumn<bool>("tiff");
        QTest::newRow("jpeg") << "photo.jpg" << QByteArray("\xFF\xD8\xFF") << "photo_OrvoPE" << false;
        // The proposed type follows the content, not the extension. "scan.jpg" with a TIFF header
        // is proposed as scan_OrvoPE.tiff.
        QTest::newRow("tiff, known by content") << "scan.jpg" << QByteArray("MM\0*", 4) << "scan_OrvoPE" << true;
        QTest::newRow("little-endian tiff") << "x.TIFF" << QByteArray("II*\0", 4) << "x_OrvoPE" << true;
        // Only the last extension is dropped before "_OrvoPE" is added. "my.holiday.jpeg" becomes
        // my.holiday_OrvoPE.jpg, because the extension comes from the filter.
        QTest::newRow("dots in the name") << "my.holiday.jpeg" << QByteArray("\xFF\xD8\xFF") << "my.holiday_OrvoPE"
                                          << false;
    }

    void proposal()
    {
        QFETCH(QString, opened);
        QFETCH(QByteArray, head);
        QFETCH(QString, proposedName);
        QFETCH(bool, tiff);
        // Each row stores a fresh folder as the last save folder, so the proposed path must lie
        // inside it.
        QTemporaryDir lastSaveFolder;
        ORVO_lmrv2::setSettingsValue("OrvoLastSaveDir", lastSaveFolder.path());
        auto window = windowWith(opened, head);

        // The dialog gives the name the first extension of the selected filter.
        const Proposal proposal = proposalOfSaveAs(*window);
        const QString extension = tiff ? ".tiff" : ".jpg";
        QCOMPARE(proposal.path, QDir(lastSaveFolder.path()).filePath(proposedName + extension));
        QCOMPARE(proposal.filter, tiff ? g_globalStrings->tiffFileFilter() : g_globalStrings->jpegFileFilter());
    }

    void deletedSaveFolderFallsBackToTheOpenedFilesFolder()
    {
        {
            QTemporaryDir gone;
            // `gone` is deleted at the end of this block, so the stored folder no longer exists
            // when Save As runs. The proposal then falls back to the opened file's folder.
            ORVO_lmrv2::setSettingsValue("OrvoLastSaveDir", gone.path());
        }
        auto window = windowWith("photo.jpg", "\xFF\xD8\xFF");
        QCOMPARE(proposalOfSaveAs(*window).path, m_dir.filePath("photo_OrvoPE.jpg"));
    }

    void withoutOpenedFileTheNameIsUntitled()
    {
        ORVO_lmrv2::setSettingsValue("OrvoLastSaveDir", m_dir.path());
        TestMainWindow window(m_application, m_application->calls);
        // With no file open, the name is "Untitled" with no extension.
        QCOMPARE(proposalOfSaveAs(window).path, m_dir.filePath("Untitled"));
    }
};

// The test object needs the application passed in, which the QTest main macros cannot do, so main
// is written out here.
int main(int argc, char** argv)
{
    TestApplication application;
    TestSaveAsProposal tests(&application);
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_saveAsProposal.moc"
