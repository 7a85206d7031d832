// The envelope of state blobs and the lockable serialisation.

#include "interfaces/serializableLockImpl.h"
#include "interfaces/stateBlob.h"

#include <QDate>
#include <QtTest>

namespace {

class LockableState : public SerializableLockImpl
{
public:
    void deserialize(const QByteArray&, bool, const QString&) override {}
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    QString id() override { return QStringLiteral("Lockable"); }

    QByteArray doSerialize() override { return current; }
    void doDeserialize(const QByteArray& state) override { current = state; }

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

    void unreadableBlobsReadAsEmpty_data()
    {
        QTest::addColumn<QByteArray>("blob");
        const QByteArray whole = writeStateBlob({{"ProcessEngine", QByteArray(40, 'p')}, {"MainWindow", 7}});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << whole.left(whole.size() - 3);
        QTest::newRow("count without entries") << QByteArray::fromHex("00000005");
    }

    void unreadableBlobsReadAsEmpty()
    {
        QFETCH(QByteArray, blob);
        QVERIFY(readStateBlob(blob).isEmpty());
    }

    void lockedObjectsNeitherGiveNorTakeState()
    {
        LockableState object;
        QCOMPARE(object.serialize(), QByteArray("initial"));

        object.lock();
        QCOMPARE(object.serialize(), QByteArray());
        object.lockedDeserialize("ignored", QString());
        QCOMPARE(object.current, QByteArray("initial"));

        object.unlock();
        object.lockedDeserialize("taken", QString());
        QCOMPARE(object.serialize(), QByteArray("taken"));
    }
};

QTEST_GUILESS_MAIN(TestStateBlob)
#include "tst_stateBlob.moc"
