// The original camera file of an edited picture and the test whether a
// picture was written by the maker's software.

#include "caf/originalImageExif.h"
#include "testPictures.h"

#include "Orvo/Image.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Exercises the lookup of an edited picture's camera original and the test for the maker's
// software, partly on real files in a temporary folder, so the expectations below describe the
// behaviour the other code must keep.
class TestOriginalImageExif : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a path with the stem its candidates should start from; an empty stem means no
    // candidates at all. For example, "/p/a-b.c.tif" is cut at its dash to "/p/a", and
    // "/p/foo.bar-x" ends as "/p/foo".
    void originalFileCandidates_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("stem");
        QTest::newRow("edited copy") << "/p/IMG_1234-Edit.tif" << "/p/IMG_1234";
        QTest::newRow("dash before a dot in the stem") << "/p/a-b.c.tif" << "/p/a";
        QTest::newRow("dash only after the last dot") << "/p/foo.bar-x" << "/p/foo";
        QTest::newRow("no dash") << "/p/IMG_1234.tif" << QString();
        QTest::newRow("no dot") << "/p/IMG_1234-Edit" << QString();
    }

    void originalFileCandidates()
    {
        QFETCH(QString, path);
        QFETCH(QString, stem);
        const QStringList candidates = getOriginalFileCandidates(path);
        if (stem.isEmpty()) {
            QVERIFY(candidates.isEmpty());
            return;
        }
        // The list is expected to hold 14 names: the stem with ".DNG" first, ".TIFF" at index 3
        // and ".JPG" last, all in upper case.
        QCOMPARE(candidates.size(), 14);
        QCOMPARE(candidates.first(), stem + ".DNG");
        QCOMPARE(candidates.at(3), stem + ".TIFF");
        QCOMPARE(candidates.last(), stem + ".JPG");
    }

    // The rows expect a match on the maker's name whatever its letter case, and no match for other
    // software.
    void theMakersSoftwareIsRecognised_data()
    {
        QTest::addColumn<QString>("software");
        QTest::addColumn<bool>("processed");
        QTest::newRow("this program") << "Orvo Lumaro 2" << true;
        QTest::newRow("another letter case") << "ORVO tools" << true;
        QTest::newRow("other software") << "Pattern maker" << false;
    }

    void theMakersSoftwareIsRecognised()
    {
        QFETCH(QString, software);
        QFETCH(bool, processed);
        // A 64 by 48, 3-channel, 8-bit picture in memory; only its Software tag matters here.
        Orvo::Image* image = new Orvo::Image(nullptr, Orvo::PixelFormat(Orvo::kPixelTypeRGB, 3, 8), 64, 48, 64, 48);
        image->GetExif()->SetValue(Orvo::Exif::kMetaDataSoftwareKey, software.toStdString());
        QCOMPARE(isProcessedByOrvoSoftware(std::make_shared<COrvoImageProxy>(image, true, QString())), processed);
    }

    // The edited copy names the maker as its software and its single original does not. Once the
    // original's metadata is loaded, the proxy reports the original's path, and the picture stops
    // reading as processed because its tags now come from the original.
    void theOriginalOfAnEditedPictureLendsItsMetadata()
    {
        QTemporaryDir folder;
        TestPicture edited;
        edited.software = "Orvo Lumaro 2";
        const QString editedPath = folder.filePath("IMG_1-Edit.jpg");
        QVERIFY(writeTestPicture(editedPath, edited));
        TestPicture original;
        original.model = "Original Body";
        QVERIFY(writeTestPicture(folder.filePath("IMG_1.JPG"), original));
        QCOMPARE(findOriginalFiles(editedPath), QStringList({folder.filePath("IMG_1.JPG")}));

        auto picture = std::make_shared<COrvoImageProxy>(loadTestPicture(editedPath), true, QString());
        QVERIFY(isProcessedByOrvoSoftware(picture));
        QVERIFY(loadOriginalImageExif(picture, editedPath));
        QCOMPARE(picture->exifFilePath(), folder.filePath("IMG_1.JPG"));
        QVERIFY(!isProcessedByOrvoSoftware(picture));

        // Two originals: none is taken.
        QVERIFY(writeTestPicture(folder.filePath("IMG_1.TIFF"), original));
        // After release() and a second load that now finds both IMG_1.JPG and IMG_1.TIFF, the load
        // must fail and leave no exif path.
        picture->release();
        QVERIFY(!loadOriginalImageExif(picture, editedPath));
        QVERIFY(picture->exifFilePath().isEmpty());
    }

    // The only original was itself written by the maker's software, so its metadata is refused and
    // the proxy keeps no path.
    void anOriginalWrittenByTheMakersSoftwareIsNotKept()
    {
        QTemporaryDir folder;
        const QString editedPath = folder.filePath("IMG_2-Edit.jpg");
        QVERIFY(writeTestPicture(editedPath, TestPicture()));
        TestPicture processedOriginal;
        processedOriginal.software = "Orvo Lumaro 2";
        QVERIFY(writeTestPicture(folder.filePath("IMG_2.JPG"), processedOriginal));
        auto picture = std::make_shared<COrvoImageProxy>(loadTestPicture(editedPath), true, QString());
        QVERIFY(!loadOriginalImageExif(picture, editedPath));
        QVERIFY(picture->exifFilePath().isEmpty());
    }

    // No matching original exists on disk here. A picture without a Software tag and a null
    // pointer must both read as not processed.
    void withoutAnOriginalNothingIsLoaded()
    {
        auto picture = std::make_shared<COrvoImageProxy>(
            new Orvo::Image(nullptr, Orvo::PixelFormat(Orvo::kPixelTypeRGB, 3, 8), 64, 48, 64, 48), true, QString());
        QVERIFY(!loadOriginalImageExif(picture, QDir::temp().filePath("IMG_1-Edit.tif")));
        QVERIFY(picture->exifFilePath().isEmpty());
        QVERIFY(!isProcessedByOrvoSoftware(picture));
        QVERIFY(!isProcessedByOrvoSoftware(OrvoImagePtr()));
    }
};

// Runs on a QCoreApplication, which is enough because these tests create no widgets.
QTEST_GUILESS_MAIN(TestOriginalImageExif)
#include "tst_originalImageExif.moc"
