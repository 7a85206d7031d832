// Byte counts and picture sizes as the program shows them.

#include "utilsDll/settings.h"
#include "utilsDll/sizeTexts.h"

#include <QtTest>

// Checks the text forms of byte counts and picture sizes; the unit for pictures comes from the
// imageSizeUnits setting, which each picture slot writes first.
class TestSizeTexts : public QObject
{
    Q_OBJECT

private slots:
    void fileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0B";
        QTest::newRow("negative") << qint64(-5) << "-5B";
        // A unit is used only above its own size: 1024 stays in bytes, 1025 / 1024 = 1.001 gives
        // 1.0KB, and 1587 / 1024 = 1.5498 gives 1.5KB.
        QTest::newRow("one kilobyte is still bytes") << qint64(1024) << "1024B";
        QTest::newRow("above one kilobyte") << qint64(1025) << "1.0KB";
        QTest::newRow("one megabyte is still kilobytes") << qint64(1048576) << "1024.0KB";
        QTest::newRow("above one megabyte") << qint64(1048577) << "1.0MB";
        QTest::newRow("five megabytes") << qint64(5242880) << "5.0MB";
        QTest::newRow("rounded to one decimal") << qint64(1587) << "1.5KB";
    }

    void fileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ORVO_lmrv2::fileSizeToString(bytes), text);
    }

    void pictureSize_data()
    {
        QTest::addColumn<int>("units");
        QTest::addColumn<QSizeF>("dpi");
        QTest::addColumn<QString>("text");
        // Each axis is divided by its own dots per inch, so 1000 / 100 = 10.00 in and 500 / 200 =
        // 2.50 in; centimetres are inches times 2.54, giving 25.4 and 12.7.
        QTest::newRow("pixels") << 0 << QSizeF(100, 100) << "1000 x 500 px";
        QTest::newRow("inches") << 1 << QSizeF(100, 200) << "10.00 x 2.50 in";
        QTest::newRow("centimetres") << 2 << QSizeF(100, 100) << "25.4 x 12.7 cm";
        QTest::newRow("millimetres") << 3 << QSizeF(100, 100) << "254 x 127 mm";
        // A resolution of 0 is taken as 96: 1000 / 96 = 10.42 and 500 / 96 = 5.21.
        QTest::newRow("unknown resolution counts as 96") << 1 << QSizeF(0, 0) << "10.42 x 5.21 in";
        // An unknown unit keeps the numbers and leaves the suffix after the space empty.
        QTest::newRow("unknown unit") << 7 << QSizeF(100, 100) << "1000 x 500 ";
    }

    void pictureSize()
    {
        QFETCH(int, units);
        QFETCH(QSizeF, dpi);
        QFETCH(QString, text);
        ORVO_lmrv2::setSettingsValue("imageSizeUnits", units);
        QCOMPARE(ORVO_lmrv2::sizeToString(QSize(1000, 500), dpi), text);
    }

    void pictureSizeOnTheScreen()
    {
        ORVO_lmrv2::setSettingsValue("imageSizeUnits", 0);
        QCOMPARE(ORVO_lmrv2::sizeToString(QSize(640, 480)), QString("640 x 480 px"));
    }
};

QTEST_MAIN(TestSizeTexts)
#include "tst_sizeTexts.moc"
