// The window state map written to and read from memory buffers.

#include "variantMapStream/variantMapStream.h"

#include <QBuffer>
#include <QtTest>

namespace {

QByteArray written(const QMap<QString, QVariant>& map)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    writeVariantMapToDevice(map, &buffer);
    return buffer.data();
}

bool readBack(const QByteArray& bytes, QMap<QString, QVariant>& map)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadWrite);
    return readVariantMapFromDevice(map, &buffer);
}

QMap<QString, QVariant> richMap()
{
    QMap<QString, QVariant> inner{{"zoom", 150}, {"split", true}};
    return {{"geometry", QByteArray("\x00\x01\xff", 3)},
            {"title", QString::fromUtf8("Горизонт — 水平線")},
            {"inner", inner},
            {"angle", 12.5}};
}

} // namespace

class TestVariantMapStream : public QObject
{
    Q_OBJECT

private slots:
    void anEmptyMapIsACountOfZero()
    {
        QCOMPARE(written({}), QByteArray(4, '\0'));
        QMap<QString, QVariant> map{{"stale", 1}};
        QVERIFY(readBack(written({}), map));
        QVERIFY(map.isEmpty());
    }

    // Nested maps, byte arrays and non-Latin text come back equal.
    void aMapComesBackWhole()
    {
        QMap<QString, QVariant> map;
        QVERIFY(readBack(written(richMap()), map));
        QCOMPARE(map, richMap());
        QVERIFY(isVariantMapValid(map));
    }

    // The bytes are those of Qt 4.8's stream, whatever the library's own default.
    void theBytesAreQt48s()
    {
        QByteArray expected;
        QDataStream stream(&expected, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_4_8);
        stream << richMap();
        QCOMPARE(written(richMap()), expected);
    }

    void damagedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = written(richMap());
        QTest::newRow("empty buffer") << QByteArray();
        QTest::newRow("cut in the middle") << whole.left(whole.size() / 2);
        QTest::newRow("last byte missing") << whole.left(whole.size() - 1);
        QTest::newRow("count beyond the data") << QByteArray("\x00\x00\x00\x05", 4);
        QTest::newRow("two billion entries") << QByteArray::fromHex("7fffffff00000002006b");
        // An entry "k" holding a picture (type 70), which can claim any size once decoded.
        QTest::newRow("a picture") << QByteArray::fromHex("00000001" "00000002" "006b" "00000046" "00" "00000001") +
                                          QByteArray(64, '\x7f');
    }

    // Truncated or damaged bytes read as an empty map, reported.
    void damagedBytes()
    {
        QFETCH(QByteArray, bytes);
        QMap<QString, QVariant> map{{"stale", 1}};
        QVERIFY(!readBack(bytes, map));
        QVERIFY(map.isEmpty());
        QVERIFY(isVariantMapValid(map));
    }
};

QTEST_GUILESS_MAIN(TestVariantMapStream)
#include "tst_variantMapStream.moc"
