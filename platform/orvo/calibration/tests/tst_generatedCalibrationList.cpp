// The calibration list and modules generated from the lens data at build time.

#include "CafModuleFile.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QtTest>

using namespace Orvo::Calibration;

// Each slot queries the generated list through the external sqlite3 command-line client, not the
// project's reader, so the checks also show the file opens with a stock client.
class TestGeneratedCalibrationList : public QObject
{
    Q_OBJECT

private:
    // The path is fixed at build time from CAF_GENERATED_DIR, and every query goes to this one
    // file.
    const QString m_list = QStringLiteral(CAF_GENERATED_DIR "/CAFList100.db");

    // Runs the sqlite3 client on the list, read-only.
    QStringList query(const QString& sql)
    {
        QProcess sqlite;
        // -readonly keeps the checks from changing the generated file. The SQL is the last
        // argument, so the client runs it and exits.
        sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), m_list, sql});
        // Waits at most 60 seconds. On timeout or a non-zero exit, stderr is logged and a marker
        // line is returned, so comparisons fail visibly instead of meeting empty output.
        if (!sqlite.waitForFinished(60000) || sqlite.exitCode() != 0) {
            qWarning() << sqlite.readAllStandardError();
            return {QStringLiteral("<sqlite3 failed>")};
        }
        // One row per output line, with empty lines dropped, so a query with no rows yields an
        // empty list. This is why the queries join columns themselves with || or group_concat.
        return QString::fromUtf8(sqlite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

private slots:
    void opensWithTheClientAndHasTheTablesAndIndexes()
    {
        // integrity_check prints the single row "ok" only when the file passes.
        QCOMPARE(query("PRAGMA integrity_check"), QStringList{"ok"});
        QCOMPARE(query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
                 (QStringList{"Body", "Maker", "Metadata", "Module"}));
        QCOMPARE(query("SELECT group_concat(name) FROM pragma_table_info('Module')"),
                 QStringList{"id,cid,body,name,fmin,fmax,amin,amax,lens_id,lens_name,bridge,raw_only,rgb_only"});
        QCOMPARE(query("SELECT group_concat(name) FROM pragma_table_info('Body')"),
                 QStringList{"id,maker,model,identifier"});
        QCOMPARE(query("SELECT group_concat(name) FROM pragma_table_info('Maker')"), QStringList{"id,name"});
        QCOMPARE(query("SELECT group_concat(name) FROM pragma_table_info('Metadata')"), QStringList{"id,key,value"});

        QStringList indexed = query("SELECT tbl_name || '(' || (SELECT group_concat(name) FROM pragma_index_info(m.name))"
                                    " || ')' FROM sqlite_master m WHERE type = 'index'");
        indexed.sort();
        QCOMPARE(indexed, (QStringList{"Body(identifier)", "Body(maker)", "Module(body)", "Module(bridge)",
                                       "Module(cid)", "Module(fmax)", "Module(fmin)", "Module(lens_id)",
                                       "Module(raw_only)", "Module(rgb_only)"}));
    }

    void holdsTheVersionAndRealData()
    {
        // Metadata must hold exactly one row.
        QCOMPARE(query("SELECT key || '=' || value FROM Metadata"), QStringList{"Version=10.0.0.1"});
        // A failed query yields the marker text, which toInt turns into 0, so these lower bounds
        // fail too.
        QVERIFY(query("SELECT count(*) FROM Body").value(0).toInt() > 500);
        QVERIFY(query("SELECT count(*) FROM Module").value(0).toInt() > 10000);
        // Orphan checks: every Module.body and Body.maker must refer to an existing row.
        QCOMPARE(query("SELECT count(*) FROM Module WHERE body NOT IN (SELECT id FROM Body)"), QStringList{"0"});
        QCOMPARE(query("SELECT count(*) FROM Body WHERE maker NOT IN (SELECT id FROM Maker)"), QStringList{"0"});
    }

    // f-number limits as the data state them, 0 where they state none.
    void apertureRangesComeFromTheData()
    {
        // The REAL values are concatenated as text, so they print with a decimal point, as in "1.8
        // 22.0".
        QCOMPARE(query("SELECT DISTINCT amin || ' ' || amax FROM Module WHERE name = 'Olympus M.Zuiko Digital 45mm f/1.8'"),
                 QStringList{"1.8 22.0"});
        QCOMPARE(query("SELECT DISTINCT amin || ' ' || amax FROM Module WHERE name = 'Canon EF 14mm f/2.8L II USM'"),
                 QStringList{"0.0 0.0"});
        // At least 40 distinct module ids carry aperture limits, so "none stated" is not the only
        // case in the data.
        QVERIFY(query("SELECT count(DISTINCT cid) FROM Module WHERE amin > 0").value(0).toInt() >= 40);
        // An amax of 0 means no limit is stated and is left out; otherwise amax must not be below
        // amin.
        QCOMPARE(query("SELECT count(*) FROM Module WHERE amax > 0 AND amax < amin"), QStringList{"0"});
    }

    // The bridge flag belongs to the row's body: set for cameras with a built-in lens only.
    void bridgeFlagsTellFixedLensBodies()
    {
        QCOMPARE(query("SELECT DISTINCT m.bridge FROM Module m JOIN Body b ON b.id = m.body"
                       " WHERE b.model = 'PowerShot S110'"),
                 QStringList{"1"});
        QCOMPARE(query("SELECT DISTINCT m.bridge FROM Module m JOIN Body b ON b.id = m.body"
                       " WHERE b.model = 'EOS 5D Mark III'"),
                 QStringList{"0"});
        // Grouping by body with min != max finds any body whose rows disagree on bridge; there
        // must be none.
        QCOMPARE(query("SELECT count(*) FROM (SELECT body FROM Module GROUP BY body HAVING min(bridge) != max(bridge))"),
                 QStringList{"0"});
    }

    void builtInModulesAreTheNamedLensesOnTheirBodies()
    {
        // A module id must map to a single lens name across all of its rows.
        QCOMPARE(query("SELECT DISTINCT m.name FROM Module m WHERE m.cid = 'C15515a_000'"),
                 QStringList{"Canon EF 14mm f/2.8L II USM"});
        QCOMPARE(query("SELECT count(*) FROM Module m JOIN Body b ON b.id = m.body"
                       " WHERE m.cid = 'C15515a_000' AND b.model = 'EOS 5D Mark III'"),
                 QStringList{"1"});
        QCOMPARE(query("SELECT DISTINCT m.name FROM Module m WHERE m.cid = 'C1576a_000'"),
                 QStringList{"Canon EF 15mm f/2.8 Fisheye"});
        QCOMPARE(query("SELECT count(*) FROM Module m JOIN Body b ON b.id = m.body"
                       " WHERE m.cid = 'C1576a_000' AND b.model = 'EOS 5D Mark II'"),
                 QStringList{"1"});

        // Both module files must read back Ok when read with their expected id, and each must list
        // the body identifier given.
        for (const QString& id : {QStringLiteral("C15515a_000"), QStringLiteral("C1576a_000")}) {
            CafModuleData data;
            std::string detail;
            const QString path = QStringLiteral(CAF_GENERATED_DIR "/") + id + ".caf";
            QCOMPARE(readCafModuleFile(path.toStdString(), id.toStdString(), data, detail), CafStatus::Ok);
            QVERIFY(data.findBody("canon:eos 5d mark iii"));
        }
    }

    // Every module of the list is in the local collection, valid and under its own id.
    void collectionHoldsEveryListedModule()
    {
        // DISTINCT is needed because one cid can appear on several rows.
        const QStringList listed = query("SELECT DISTINCT cid FROM Module");
        const QDir collection(QStringLiteral(CAF_COLLECTION_DIR));
        QSet<QString> files;
        // Only regular files ending in .caf are taken; chopped(4) strips ".caf" to leave the id.
        for (const QString& name : collection.entryList({QStringLiteral("*.caf")}, QDir::Files))
            files << name.chopped(4);
        // Set equality: no listed module lacks a file and no file lies outside the list.
        QCOMPARE(files, QSet<QString>(listed.begin(), listed.end()));

        // Each file is read with its own name as the expected id. On failure the message carries
        // the id, the status text and the reader's detail.
        for (const QString& id : files) {
            CafModuleData data;
            std::string detail;
            const CafStatus status =
                readCafModuleFile(collection.filePath(id + ".caf").toStdString(), id.toStdString(), data, detail);
            QVERIFY2(status == CafStatus::Ok, qPrintable(id + ": " + cafStatusText(status) + " " +
                                                         QString::fromStdString(detail)));
        }
    }
};

// QTEST_GUILESS_MAIN builds a main without a GUI application. The .moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestGeneratedCalibrationList)
#include "tst_generatedCalibrationList.moc"
