// The opened picture's proxy: which metadata it gives, and who releases what.

#include "recordingLogger.h"
#include "standalone/orvoImageProxy.h"
#include "utilsDll/logging.h"

#include "Orvo/Exif.h"
#include "Orvo/Image.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

Orvo::Image* newImage()
{
    return new Orvo::Image(nullptr, Orvo::PixelFormat(Orvo::kPixelTypeRGB, 3, 8), 64, 48, 64, 48);
}

} // namespace

class TestOrvoImageProxy : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    void init() { g_logger = &m_logger; m_logger.takeLines(); }
    void cleanup() { g_logger = nullptr; }

    void withoutPictureTheSharedEmptyMetadataIsGiven()
    {
        COrvoImageProxy first(nullptr, false, QString());
        COrvoImageProxy second(nullptr, true, QString());
        QVERIFY(first.getExif());
        QCOMPARE(first.getExif(), second.getExif());
        QVERIFY(first.getExif()->IsEmpty());

        QVERIFY(!first.loadExif("/any/picture.jpg"));
        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(
            "E ASSERT_X_RETURN_VALUE in PluginShell/modules/standalone/src/orvoImageProxy.cpp "));
        QCOMPARE(first.getExif(), second.getExif());
    }

    void thePictureGivesItsOwnMetadata()
    {
        Orvo::Image* image = newImage();
        COrvoImageProxy proxy(image, true, QString());
        QCOMPARE(proxy.getExif(), image->GetExif());
        QCOMPARE(proxy.width(), 64);
        QCOMPARE(proxy.height(), 48);
        QVERIFY(!proxy.release());
        QCOMPARE(proxy.getExif(), image->GetExif());
        QVERIFY(proxy.exifFilePath().isEmpty());
    }

    void metadataThatCannotBeLoadedChangeNothing()
    {
        QTemporaryDir folder;
        COrvoImageProxy proxy(newImage(), true, QString());
        Orvo::Exif* own = proxy.getExif();

        QVERIFY(!proxy.loadExif(QString()));
        QCOMPARE(m_logger.takeLines().filter("ASSERT_X_RETURN_VALUE").size(), 1);
        QVERIFY(!proxy.loadExif(folder.filePath("missing.jpg")));
        QCOMPARE(proxy.getExif(), own);
        QVERIFY(proxy.exifFilePath().isEmpty());
        QVERIFY(proxy.filePath().isEmpty());
    }

    void onlyAnOwningProxyReleasesItsPicture()
    {
        Orvo::Image* image = newImage();
        image->Retain();
        { COrvoImageProxy borrowing(image, false, QString()); }
        QCOMPARE(image->RetainCount(), 2);
        { COrvoImageProxy owning(image, true, QString()); }
        QCOMPARE(image->RetainCount(), 1);
        image->Release();
    }

    void openedFileTexts()
    {
        COrvoImageProxy proxy(newImage(), true, QString());
        proxy.setPicturePath("/pictures/a.tif");
        proxy.setFormatName("TIFF");
        QCOMPARE(proxy.picturePath(), QString("/pictures/a.tif"));
        QCOMPARE(proxy.formatName(), QString("TIFF"));
        QVERIFY(proxy.exifFilePath().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOrvoImageProxy)
#include "tst_orvoImageProxy.moc"
