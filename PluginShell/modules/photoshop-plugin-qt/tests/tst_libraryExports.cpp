// The exported functions over the library's state: one current application
// object, who owns which buffer, the two replay flags, the debug line and
// the warning box.

#include "modalAnswerer.h"
#include "photoshopPlugin/photoshopPluginExports.h"
#include "photoshopPluginApplication.h"
#include "pluginLibraryState.h"
#include "support/freeSpaceScope.h"
#include "support/pluginTestLogger.h"
#include "support/stubProgramPlan.h"

#include <QMessageBox>
#include <QtTest>

#include <memory>

// Twelve bytes is a 2 by 2 document at 8 bits with three channels: 2 * 2 * 3 = 12.
const char kExportTestPixels[12] = {10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42};

// Goes through the exported creation function with no ICC profile, no metadata and no plugin data;
// the defaults give the 2 by 2, 8-bit document over kExportTestPixels.
CPhotoshopPluginApplication* createExportTestDocument(int32_t width = 2, int32_t height = 2, int32_t depth = 8,
                                                      const void* pixels = kExportTestPixels)
{
    return createPhotoshopPluginApplication(width, height, depth, pixels, 0, nullptr, std::string(), nullptr, 0,
                                            true, std::string("/a.psd"), std::string("13.0.0"));
}

// init and cleanup reset the library state, so every test begins with no current object and both
// replay flags cleared.
class TestLibraryExports : public QObject
{
    Q_OBJECT

private slots:
    void init() { CPluginLibraryState::resetInstance(); }
    void cleanup() { CPluginLibraryState::resetInstance(); }

    void theLastCreationIsCurrent()
    {
        QVERIFY(!getPhotoshopPluginApplication());
        CPhotoshopPluginApplication* first = createExportTestDocument();
        QVERIFY(first);
        CPhotoshopPluginApplication* second = createExportTestDocument(1, 1);
        QVERIFY(second);
        QCOMPARE(getPhotoshopPluginApplication(), second);
        // Width 1 shows the current object is the second one created, not the first.
        QCOMPARE(second->sourceWidth(), 1);

        deletePhotoshopPluginApplication();
        QVERIFY(!getPhotoshopPluginApplication());
    }

    // Rows the creation must refuse: null pixels, depth 12, zero width, and 30000 * 30000 * 3 * 2
    // = 5,400,000,000 bytes, past 2^31.
    void documentsThatCannotBeHeld_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("withPixels");
        QTest::newRow("no pixels") << 2 << 2 << 8 << false;
        QTest::newRow("depth 12") << 2 << 2 << 12 << true;
        QTest::newRow("no width") << 0 << 2 << 8 << true;
        QTest::newRow("over 2^31 bytes") << 30000 << 30000 << 16 << true;
    }

    void documentsThatCannotBeHeld()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, depth);
        QFETCH(bool, withPixels);
        // A valid document is made current first, so the check below shows a refused creation also
        // clears the current object.
        QVERIFY(createExportTestDocument());
        // The byte count is refused before any pixel is read.
        QVERIFY(!createExportTestDocument(width, height, depth, withPixels ? kExportTestPixels : nullptr));
        QVERIFY(!getPhotoshopPluginApplication());
    }

    void sizeAndPixelsBeforeAnyStart()
    {
        CPhotoshopPluginApplication* document = createExportTestDocument();
        int32_t width = 0;
        int32_t height = 0;
        // Before any start getSize returns false yet still writes the source size.
        QVERIFY(!getSize(document, &width, &height));
        QCOMPARE(QSize(width, height), QSize(2, 2));

        takePluginTestMessages();
        int32_t size = 0;
        const char* pixels = getImageData(document, &size);
        QCOMPARE(size, 12);
        // A different pointer with the same bytes: the object hands out its own copy, not the
        // caller's array.
        QVERIFY(pixels != kExportTestPixels);
        QCOMPARE(QByteArray(pixels, size), QByteArray(kExportTestPixels, 12));
        QVERIFY(takePluginTestMessages().contains("D Image data size = 12"));

        deleteImageData(document);
        // Preset to -1 so the check shows getImageData writes 0 when it has no data.
        size = -1;
        QVERIFY(!getImageData(document, &size));
        QCOMPARE(size, 0);
    }

    void recordedSettingsStayTheObjects()
    {
        CPhotoshopPluginApplication* document = createExportTestDocument();
        char* data = nullptr;
        int32_t size = -1;
        getPluginData(document, &data, &size);
        QVERIFY(!data);
        QCOMPARE(size, 0);
        {
            // Both scopes end inside this block, so the environment and the probe are cleared
            // before the results are read.
            const FreeSpaceScope freeSpace;
            const StubProgramPlan plan("double-width");
            QCOMPARE(doStart(document), 0);
        }

        int32_t width = 0;
        int32_t height = 0;
        // After a start getSize returns true and reports the result: the program doubled the width
        // to 4.
        QVERIFY(getSize(document, &width, &height));
        QCOMPARE(QSize(width, height), QSize(4, 2));

        // The caller's own array is neither freed nor written into.
        std::unique_ptr<char[]> callersArray(new char[4]{'m', 'i', 'n', 'e'});
        data = callersArray.get();
        getPluginData(document, &data, &size);
        QCOMPARE(QByteArray(data, size), QByteArray("recorded settings"));
        // getPluginData replaces the caller's pointer with the object's own buffer instead of
        // copying into the caller's array.
        QCOMPARE(static_cast<void*>(data), static_cast<void*>(document->pluginData()));
        QCOMPARE(QByteArray(callersArray.get(), 4), QByteArray("mine"));
    }

    void replayFlags()
    {
        QVERIFY(!isAutomationStarted());
        QVERIFY(!canFilterStart());
        setAutomationStarted(true);
        setCanFilterStart(true);
        QVERIFY(isAutomationStarted());
        QVERIFY(canFilterStart());
        // Clearing one flag leaves the other as it was.
        setCanFilterStart(false);
        QVERIFY(isAutomationStarted());
        QVERIFY(!canFilterStart());
    }

    void debugLinesOnlyWithAnApplicationObject()
    {
        takePluginTestMessages();
        logDebugStr("before any object");
        QVERIFY(takePluginTestMessages().isEmpty());
        createExportTestDocument();
        // Creation logs lines of its own; they are dropped so only the debug line is compared.
        takePluginTestMessages();
        logDebugStr("with an object");
        QCOMPARE(takePluginTestMessages(), QStringList{"D with an object"});
    }

    void warningBox()
    {
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
        // Answers the message box from inside its modal loop and records what it showed before
        // accepting.
        const ModalAnswerer<QMessageBox> user([&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            buttons = box.standardButtons();
            box.accept();
        });
        showWarningMessageBox();
        QVERIFY(user.answered());
        QCOMPARE(title, QString("Orvo Lumaro 2"));
        QCOMPARE(text, QString("Please launch the plug-in from\n\"File->Automate\" menu."));
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
};

std::unique_ptr<QObject> makeLibraryExportsTests()
{
    return std::make_unique<TestLibraryExports>();
}

#include "tst_libraryExports.moc"
