// The shared file-dialog filters and messages.

#include "baseStandaloneApplication/globalStrings.h"

#include <QtTest>

// Checks every built filter and message against its exact English text.
class TestGlobalStrings : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a built text with its expected form. No translator is loaded in this test, so
    // tr returns the source texts unchanged.
    void texts_data()
    {
        const GlobalStrings strings;
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        QTest::newRow("open") << strings.openFileFilter() << "Image files (*.jpg *.jpeg *.tiff *.tif)";
        QTest::newRow("with raw")
            << strings.imageFilesWithRawFilter()
            << "Image files (*.jpg *.jpeg *.tiff *.tif "
               "*.crw *.mrw *.arw *.raf *.pef *.orf *.rw2 *.nrw *.srw *.cr2 *.nef *.dng)";
        QTest::newRow("jpeg") << strings.jpegFileFilter() << "JPEG Image files (*.jpg *.jpeg)";
        QTest::newRow("tiff") << strings.tiffFileFilter() << "TIFF Image files (*.tiff *.tif)";
        QTest::newRow("save")
            << strings.saveFileFilter() << "JPEG Image files (*.jpg *.jpeg);;TIFF Image files (*.tiff *.tif)";
        QTest::newRow("suffix") << strings.savedFileSuffix() << "_OrvoPE";
        QTest::newRow("camera")
            << strings.cameraNotSupportedString()
            << "This image cannot be processed since it was taken with a camera that is not supported by this "
               "version of Orvo Lumaro.";
        // The title comes from the product name constant and not from the literal in the camera
        // message, which is why the two names differ.
        QTest::newRow("title") << g_appTitle << "Orvo Lumaro 2";
    }

    // Runs once per data row.
    void texts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }
};

// Creates a QCoreApplication without a GUI and runs every private slot of the class.
QTEST_GUILESS_MAIN(TestGlobalStrings)
#include "tst_globalStrings.moc"
