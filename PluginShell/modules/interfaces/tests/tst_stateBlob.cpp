// The envelope of state blobs and the lockable serialisation.

#include "interfaces/serializableLockImpl.h"
#include "interfaces/stateBlob.h"

#include "ProcessFigures.h"

#include <QDataStream>
#include <QDateTime>
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtTest>

namespace {

// A minimal subclass whose doSerialize and doDeserialize go through `current`, so the test can see
// whether the lock let state pass; the other overrides only fill the interface.
class LockableState : public SerializableLockImpl
{
public:
    void deserialize(const QByteArray&, bool, const QString&) override {}
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    QString id() override { return QStringLiteral("Lockable"); }

    QByteArray doSerialize() override { return current; }
    void doDeserialize(const QByteArray& state) override { current = state; }

    // Starts non-empty so that the empty array a locked serialize returns can be told apart from
    // the stored state.
    QByteArray current = "initial";
};

} // namespace

class TestStateBlob : public QObject
{
    Q_OBJECT

private slots:
    // One map, entries in descending key order, Qt 4.8 stream layout: a date
    // is a 32-bit Julian day there (later stream versions write 64 bits).
    void layoutIsTheQt48Stream()
    {
        const StateMap state{{"s", QByteArray("xy")}, {"d", QDate(2000, 1, 1)}};
        const QByteArray expected = QByteArray::fromHex("00000002"
                                                        "00000002" "0073"
                                                        "0000000c" "00" "00000002" "7879"
                                                        "00000002" "0064"
                                                        "0000000e" "00" "00256859");
        const QByteArray blob = writeStateBlob(state);
        QCOMPARE(blob.toHex(), expected.toHex());
        QCOMPARE(readStateBlob(blob), state);
    }

    // Every kind of value the program writes comes back as it was.
    void everyKindOfValueTheProgramWritesReadsBack()
    {
        // The points sit in a list inside a map inside the top map, so readValue reads them at
        // depth 2, well under the limit.
        const QVariantMap inner{{"flag", true}, {"points", QVariantList{QPointF(0.25, 0.5), QPoint(3, 4)}}};
        // A float written at stream version 4.8 carries Qt 4's type number, so the "float" entry
        // reaches the kQt4FloatType case.
        const StateMap state{{"text", QStringLiteral("Ünïcode")},
                             {"bytes", QByteArray("\0\1\2", 3)},
                             {"int", -7},
                             {"uint", 7u},
                             {"long", qlonglong(1) << 40},
                             {"ulong", qulonglong(1) << 63},
                             {"double", 0.125},
                             {"float", 0.5f},
                             {"when", QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15), Qt::UTC)},
                             {"time", QTime(1, 2, 3)},
                             {"size", QSize(6, 7)},
                             {"sizef", QSizeF(0.5, 1.5)},
                             {"line", QLineF(0, 1, 2, 3)},
                             {"rect", QRect(1, 2, 3, 4)},
                             {"rectf", QRectF(0.1, 0.2, 0.3, 0.4)},
                             {"texts", QStringList{"a", "b"}},
                             {"nothing", QVariant()},
                             {"map", inner}};
        const StateMap read = readStateBlob(writeStateBlob(state));
        // Comparing entry by entry first names the key that differs; the whole-map comparison then
        // also catches keys that appear only in the result.
        for (auto i = state.begin(); i != state.end(); ++i)
            QVERIFY2(read.value(i.key()) == i.value(), qPrintable(i.key()));
        QCOMPARE(read, state);
    }

    // Damaged or hostile blobs (they come back from hosts and files we do not control) read as
    // empty, at once and with little memory, whatever size they claim.
    void unreadableBlobsReadAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("blob");
        // A genuine blob, used only as the source of the truncated row.
        const QByteArray whole = writeStateBlob({{"ProcessEngine", QByteArray(40, 'p')}, {"MainWindow", 7}});
        // A map of one entry "k" with a value of the given type, and what follows it.
        const auto entry = [](const char* typeAndData) {
            return QByteArray::fromHex(QByteArray("00000001" "00000002" "006b") + typeAndData);
        };
        QTest::newRow("empty") << QByteArray();
        // Cutting three bytes leaves the last value short, so the read fails after earlier entries
        // were read, and the result must still be empty.
        QTest::newRow("truncated") << whole.left(whole.size() - 3);
        // A count of five with no bytes after it fails readCount's room check, because five
        // entries need at least 45 bytes.
        QTest::newRow("count without entries") << QByteArray::fromHex("00000005");
        QTest::newRow("two billion entries") << QByteArray::fromHex("7fffffff0000000200");
        // The rows with large counts carry a few real bytes after the count, so readCount's size
        // check, not a short read, must stop them before any list or map grows.
        QTest::newRow("a list of two billion values") << entry("00000009" "00" "7fffffff" "00000002");
        QTest::newRow("a map of two billion entries") << entry("00000008" "00" "7fffffff" "00000002");
        QTest::newRow("a text list of a billion texts") << entry("0000000b" "00" "3b9aca00" "00000000");
        // Seven bytes cannot hold the point's coordinates, so readPlain sees a short read.
        QTest::newRow("a point cut short") << entry("0000001a" "00") + QByteArray(7, '\0');
        // A picture (type 70) holds PNG data that can claim any size: never decoded.
        QTest::newRow("a picture") << entry("00000046" "00" "00000001") + QByteArray(64, '\x7f');
        QTest::newRow("a font") << entry("00000040" "00" "00000000");
        // Any type number outside readValue's list goes to its default case, whatever data follows
        // it.
        QTest::newRow("a user type") << entry("0000007f" "00" "00000005" "4f72766f00");
        // Each level adds a list that claims one item, so readValue's depth check ends the read
        // after seventeen lists, long before a hundred thousand recursions could run.
        QByteArray deep = QByteArray::fromHex("00000001" "00000002" "006b");
        for (int level = 0; level < 100000; ++level)
            deep += QByteArray::fromHex("00000009" "00" "00000001");
        QTest::newRow("lists a hundred thousand deep") << deep;
    }

    void unreadableBlobsReadAsEmpty()
    {
        QFETCH(QByteArray, blob);
        restartPeakResidentSize();
        const long residentBefore = processStatusKilobytes("VmRSS:");
        QVERIFY(readStateBlob(blob).isEmpty());
        const long grownKilobytes = processStatusKilobytes("VmHWM:") - residentBefore;
        // VmRSS and VmHWM are the Linux resident and peak resident sizes; the read may raise the
        // peak by at most 16 MB above the resident size measured before it.
        QVERIFY2(grownKilobytes < 16 * 1024, qPrintable(QString::number(grownKilobytes) + " kB"));
    }

    void lockedObjectsNeitherGiveNorTakeState()
    {
        LockableState object;
        QCOMPARE(object.serialize(), QByteArray("initial"));

        // While locked, neither direction reaches doSerialize or doDeserialize.
        object.lock();
        QCOMPARE(object.serialize(), QByteArray());
        object.lockedDeserialize("ignored", QString());
        QCOMPARE(object.current, QByteArray("initial"));

        // Once unlocked, lockedDeserialize passes the state to doDeserialize, and serialize
        // returns it.
        object.unlock();
        object.lockedDeserialize("taken", QString());
        QCOMPARE(object.serialize(), QByteArray("taken"));
    }
};

QTEST_GUILESS_MAIN(TestStateBlob)
#include "tst_stateBlob.moc"
