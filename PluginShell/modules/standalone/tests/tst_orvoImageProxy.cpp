// The opened picture's proxy: which metadata it gives, and who releases what.

#include "recordingLogger.h"
#include "standalone/orvoImageProxy.h"
#include "testPictures.h"
#include "utilsDll/logging.h"

#include "Orvo/Exif.h"
#include "Orvo/Image.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A 64x48 picture whose decoded and file sizes agree; the caller releases it unless an owning
// proxy takes it over.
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
    // Routes the log into the recorder and empties it, so each test counts only its own lines.
    void init() { g_logger = &m_logger; m_logger.takeLines(); }
    void cleanup() { g_logger = nullptr; }

    void withoutPictureTheSharedEmptyMetadataIsGiven()
    {
        COrvoImageProxy first(nullptr, false, QString());
        // Even a proxy told to own a null picture releases nothing and shares the same empty
        // record.
        COrvoImageProxy second(nullptr, true, QString());
        QVERIFY(first.getExif());
        QCOMPARE(first.getExif(), second.getExif());
        QVERIFY(first.getExif()->IsEmpty());

        // Without a picture, loadExif stops at its first assertion, which logs exactly one error
        // line.
        QVERIFY(!first.loadExif("/any/picture.jpg"));
        const QStringList lines = m_logger.takeLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(
            "E ASSERT_X_RETURN_VALUE in PluginShell/modules/standalone/src/orvoImageProxy.cpp "));
        QCOMPARE(first.getExif(), second.getExif());
    }

    // A picture opened from a reduced decode is as large as its file says,
    // and its whole picture takes over once given.
    void aReducedPictureIsCompletedByItsWholePicture()
    {
        // Decoded at 16x12 from a 64x48 file, so the proxy reports the file's size before
        // completion.
        Orvo::Image* reduced =
            new Orvo::Image(nullptr, Orvo::PixelFormat(Orvo::kPixelTypeRGB, 3, 8), 16, 12, 64, 48);
        COrvoImageProxy proxy(reduced, true, QString());
        QCOMPARE(QSize(proxy.width(), proxy.height()), QSize(64, 48));

        Orvo::Image* whole = newImage();
        QVERIFY(proxy.completeImage(whole));
        QCOMPARE(proxy.image(), whole);
        QCOMPARE(proxy.getExif(), whole->GetExif());
        QCOMPARE(QSize(proxy.width(), proxy.height()), QSize(64, 48));

        // A second completion is refused and logs one assertion line; the test still owns this
        // image and releases it.
        Orvo::Image* again = newImage();
        QVERIFY(!proxy.completeImage(again));
        QCOMPARE(proxy.image(), whole);
        again->Release();
        QCOMPARE(m_logger.takeLines().size(), 1);
    }

    void aBorrowedPictureIsNotCompleted()
    {
        Orvo::Image* borrowed = newImage();
        Orvo::Image* whole = newImage();
        {
            COrvoImageProxy proxy(borrowed, false, QString());
            // A borrowing proxy refuses completion, so the test releases both pictures itself once
            // the proxy is gone.
            QVERIFY(!proxy.completeImage(whole));
            QCOMPARE(proxy.image(), borrowed);
        }
        borrowed->Release();
        whole->Release();
    }

    void thePictureGivesItsOwnMetadata()
    {
        Orvo::Image* image = newImage();
        COrvoImageProxy proxy(image, true, QString());
        QCOMPARE(proxy.getExif(), image->GetExif());
        QCOMPARE(proxy.width(), 64);
        QCOMPARE(proxy.height(), 48);
        // With no own metadata, release reports false and the picture's metadata stay in use.
        QVERIFY(!proxy.release());
        QCOMPARE(proxy.getExif(), image->GetExif());
        QVERIFY(proxy.exifFilePath().isEmpty());
    }

    void metadataThatCannotBeLoadedChangeNothing()
    {
        QTemporaryDir folder;
        // The proxy owns the new image, so its destructor releases it.
        COrvoImageProxy proxy(newImage(), true, QString());
        Orvo::Exif* own = proxy.getExif();

        // An empty path trips the assertion and a missing file fails in loading; neither changes
        // the metadata or the path.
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
        // The extra retain keeps the image alive so its count can be read after each proxy ends: 2
        // after the borrowing one, 1 after the owning one.
        image->Retain();
        { COrvoImageProxy borrowing(image, false, QString()); }
        QCOMPARE(image->RetainCount(), 2);
        { COrvoImageProxy owning(image, true, QString()); }
        QCOMPARE(image->RetainCount(), 1);
        image->Release();
    }

    void metadataOfTheOwnFileDoNotCountAsForeign()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("own.jpg");
        QVERIFY(writeTestPicture(path, TestPicture()));
        Orvo::Image* image = newImage();
        // Metadata of the picture's own file are loaded as the proxy's own, yet exifFilePath stays
        // empty.
        COrvoImageProxy proxy(image, true, path);
        QVERIFY(proxy.exifFilePath().isEmpty());
        QVERIFY(proxy.getExif() != image->GetExif());
        QCOMPARE(proxy.getExif()->GetValue(Orvo::Exif::kMetaDataMakerKey).AsString(), std::string("Orvo Test Cameras"));
    }

    void foreignMetadataCanBeTakenAndDropped()
    {
        QTemporaryDir folder;
        const QString original = folder.filePath("original.jpg");
        TestPicture camera;
        camera.model = "Original Body";
        QVERIFY(writeTestPicture(original, camera));
        QFile text(folder.filePath("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no picture here");
        text.close();

        Orvo::Image* image = newImage();
        COrvoImageProxy proxy(image, true, QString());
        QVERIFY(proxy.loadExif(original));
        QCOMPARE(proxy.exifFilePath(), original);
        QCOMPARE(proxy.filePath(), original);
        Orvo::Exif* loaded = proxy.getExif();
        QCOMPARE(loaded->GetValue(Orvo::Exif::kMetaDataModelKey).AsString(), std::string("Original Body"));

        // A text file gives no metadata, so the earlier record and path remain.
        QVERIFY(!proxy.loadExif(text.fileName()));
        QCOMPARE(proxy.getExif(), loaded);
        QCOMPARE(proxy.exifFilePath(), original);

        // Dropping the foreign metadata returns getExif to the picture's own.
        QVERIFY(proxy.release());
        QCOMPARE(proxy.getExif(), image->GetExif());
        QVERIFY(proxy.exifFilePath().isEmpty());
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

// Runs on a core application without a GUI; none of these tests needs screens.
QTEST_GUILESS_MAIN(TestOrvoImageProxy)
#include "tst_orvoImageProxy.moc"
