// A widget tree saved and restored as one flat state blob keyed by "GUID".

#include "undo/serializableUiImpl.h"

#include "interfaces/stateBlob.h"
#include "recordingLogger.h"
#include "utilsDll/logging.h"

#include <QtTest>

namespace {

// A widget whose own state is one text; every restore is noted in `restored`.
class TextPanel : public QWidget, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    // `restored` may be null, and then restores go unrecorded; the list is not owned and must
    // outlive the panel.
    TextPanel(QWidget* parent, const QString& text, QStringList* restored = nullptr)
        : QWidget(parent), text(text), m_restored(restored)
    {
    }

    // Only the panel's own text is returned as UTF-8; the tests below show that the base class's
    // serialize() gathers this blob from the widget and its descendants under each one's id.
    QByteArray serializeUI() override { return text.toUtf8(); }
    void deserializeUI(const QByteArray& state) override
    {
        // The saved bytes replace the current text whole, so a test can set the text to "changed"
        // beforehand and see exactly which panels were restored.
        text = QString::fromUtf8(state);
        if (m_restored)
            m_restored->append(text);
    }
    // Hands the base class this object as its QObject, the side that carries the "GUID" property
    // and the child widgets.
    QObject* getQObject() override { return this; }

    QString text;

private:
    QStringList* m_restored;
};

// With a non-null parent the panel is owned and deleted by it; the GUID is set before any
// serialize() call reads it.
TextPanel* panelWithGuid(QWidget* parent, const QString& guid, const QString& text, QStringList* restored = nullptr)
{
    auto* panel = new TextPanel(parent, text, restored);
    panel->setProperty("GUID", guid);
    return panel;
}

QStringList keysOf(const QByteArray& blob)
{
    // The blob is decoded into its key-to-state map and only the ids are kept, so tests can count
    // entries without their contents.
    return readStateBlob(blob).keys();
}

} // namespace

class TestSerializableUi : public QObject
{
    Q_OBJECT

    RecordingLogger m_logger;

private slots:
    // Set up before any test so that assertions raised in the implementation land in m_logger,
    // where repeatedIdsAssertAndTheLaterEntryWins reads them.
    void initTestCase() { initLogger(&m_logger, "test"); }

    void aLoneWidgetHasOnlyItsOwnEntry()
    {
        TextPanel panel(nullptr, "alone");
        panel.setProperty("GUID", "{A}");
        const StateMap state = readStateBlob(panel.serialize());
        QCOMPARE(state, StateMap({{"{A}", QByteArray("alone")}}));
    }

    // A plain widget in between hides nothing; a widget marked not
    // serialisable is neither written nor restored; children come back
    // before their container.
    void treeRoundTripsThroughOneFlatMap()
    {
        QStringList restored;
        TextPanel container(nullptr, "container", &restored);
        container.setProperty("GUID", "{C}");
        // This unmarked QWidget has no state of its own, yet the panel below it is still found and
        // written under "{G}".
        auto* plain = new QWidget(&container);
        TextPanel* grandchild = panelWithGuid(plain, "{G}", "grandchild", &restored);
        TextPanel* excluded = panelWithGuid(&container, "{X}", "excluded", &restored);
        excluded->setProperty("Serializable", false);

        const QByteArray blob = container.serialize();
        const StateMap state = readStateBlob(blob);
        QCOMPARE(state, StateMap({{"{C}", QByteArray("container")}, {"{G}", QByteArray("grandchild")}}));

        // All three texts are overwritten so that the following checks show which panels were
        // actually restored.
        container.text = grandchild->text = excluded->text = "changed";
        container.deserialize(blob, false, QString());
        // Descendants are restored first: "grandchild", then "container", and "excluded" not at
        // all.
        QCOMPARE(restored, QStringList({"grandchild", "container"}));
        QCOMPARE(container.text, QString("container"));
        QCOMPARE(grandchild->text, QString("grandchild"));
        QCOMPARE(excluded->text, QString("changed"));
    }

    // Only "GUID" keys outlive the widgets: a new tree takes the entries that
    // match its own widgets and ignores the rest.
    void anotherTreeTakesOnlyMatchingEntries()
    {
        // The old tree stays alive, so no new widget can take over the address
        // that keys its widget without a GUID.
        TextPanel saved(nullptr, "saved container");
        saved.setProperty("GUID", "{C}");
        panelWithGuid(&saved, "{G}", "saved grandchild");
        new TextPanel(&saved, "no guid");
        panelWithGuid(&saved, "{Gone}", "only in the old tree");
        const QByteArray blob = saved.serialize();
        // Four keys: "{C}", "{G}", the address of the panel without a GUID, and "{Gone}".
        QCOMPARE(keysOf(blob).size(), 4);

        TextPanel restoredTree(nullptr, "new container");
        restoredTree.setProperty("GUID", "{C}");
        TextPanel* grandchild = panelWithGuid(&restoredTree, "{G}", "new grandchild");
        auto* withoutGuid = new TextPanel(&restoredTree, "new without guid");
        TextPanel* other = panelWithGuid(&restoredTree, "{Other}", "untouched");

        // "{Gone}" has no widget here and "{Other}" has no entry, so both are skipped; the panel
        // without a GUID has a different address from the saved one and keeps its text.
        restoredTree.deserialize(blob, true, "Recall snapshot");
        QCOMPARE(restoredTree.text, QString("saved container"));
        QCOMPARE(grandchild->text, QString("saved grandchild"));
        QCOMPARE(withoutGuid->text, QString("new without guid"));
        QCOMPARE(other->text, QString("untouched"));
    }

    void widgetWithoutGuidIsKeyedByItsAddress()
    {
        TextPanel panel(nullptr, "x");
        // Without a GUID the id is the decimal address of the QObject part; the static_cast
        // matters because with two bases that part's address can differ from the panel's.
        QCOMPARE(panel.id(), QString::number(reinterpret_cast<qintptr>(static_cast<QObject*>(&panel))));
        panel.setProperty("GUID", "{7881163E-DE7F-4976-9E1A-4A4BEAFA2F92}");
        QCOMPARE(panel.id(), QString("{7881163E-DE7F-4976-9E1A-4A4BEAFA2F92}"));
    }

    // A repeated id writes an assertion line; the later widget wins, and the
    // container's own entry wins over everything.
    void repeatedIdsAssertAndTheLaterEntryWins()
    {
        // Clears lines left by earlier tests so only this test's assertions are counted.
        m_logger.takeLines();
        TextPanel container(nullptr, "container");
        container.setProperty("GUID", "{C}");
        panelWithGuid(&container, "{D}", "first");
        panelWithGuid(&container, "{D}", "second");
        panelWithGuid(&container, "{C}", "child named like the container");

        const StateMap state = readStateBlob(container.serialize());
        QCOMPARE(state, StateMap({{"{C}", QByteArray("container")}, {"{D}", QByteArray("second")}}));
        const QStringList lines = m_logger.takeLines();
        // One assertion for the repeated "{D}" and one for the child reusing the container's
        // "{C}".
        QCOMPARE(lines.size(), 2);
        for (const QString& line : lines)
            QVERIFY2(line.startsWith("E ASSERT_X in PluginShell/modules/undo/src/serializableUiImpl.cpp "),
                     qPrintable(line));
    }

    void lockedWidgetStillSerializesAndRestores()
    {
        TextPanel container(nullptr, "before");
        container.setProperty("GUID", "{C}");
        // Locking does not stop serialize() or deserialize(): the entry is still written and
        // restored.
        container.lock();
        const QByteArray blob = container.serialize();
        QCOMPARE(keysOf(blob), QStringList({"{C}"}));
        container.text = "after";
        container.deserialize(blob, false, QString());
        QCOMPARE(container.text, QString("before"));
    }

    void unreadableBlobRestoresNothing()
    {
        QStringList restored;
        TextPanel container(nullptr, "container", &restored);
        container.setProperty("GUID", "{C}");
        panelWithGuid(&container, "{G}", "grandchild", &restored);
        const QByteArray blob = container.serialize();
        // Dropping the last byte makes the blob unreadable; no panel is restored, not even partly.
        container.deserialize(blob.left(blob.size() - 1), false, QString());
        QVERIFY(restored.isEmpty());
    }

    void qtCastsFindTheSerialisationPart()
    {
        TextPanel panel(nullptr, "x");
        QObject* object = &panel;
        QCOMPARE(qobject_cast<ISerializableUiInterface*>(object), static_cast<ISerializableUiInterface*>(&panel));
        QCOMPARE(qobject_cast<ISerializableInterface*>(object), static_cast<ISerializableInterface*>(&panel));
        // Because of the Q_INTERFACES list, qt_metacast by class name returns the address of the
        // SerializableUiImpl part itself.
        QCOMPARE(object->qt_metacast("SerializableUiImpl"), static_cast<void*>(static_cast<SerializableUiImpl*>(&panel)));
        QWidget plain;
        // A widget without that interface list gives null.
        QVERIFY(!qobject_cast<ISerializableInterface*>(&plain));
    }
};

QTEST_MAIN(TestSerializableUi)
#include "tst_serializableUi.moc"
