/*
 * Writes a ModuleCatalogue into a new SQLite file: one Version row, the Maker and Body rows, and
 * one Module row for each pairing of a module with a body it fits. write builds the file under a
 * ".partial" name inside one transaction with journaling and syncing off. It adds the indexes
 * after the rows, commits and vacuums, and only then renames the file over the target, so a
 * failure before the rename leaves the previous file in place. unique_ptr deleters close the
 * database and finalize the statements on every return.
 */
#include "ListDatabaseWriter.h"

#include <QFile>
#include <QHash>

#include <sqlite3.h>

#include <memory>

namespace Orvo {
namespace Calibration {

namespace {

// Module.id is not bound on insert, so SQLite numbers those rows itself.
const char kSchema[] = R"(
CREATE TABLE Metadata (id INTEGER PRIMARY KEY, key TEXT NOT NULL, value TEXT NOT NULL);
CREATE TABLE Maker (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE Body (id INTEGER PRIMARY KEY, maker INTEGER NOT NULL REFERENCES Maker(id), model TEXT NOT NULL,
                   identifier TEXT NOT NULL);
CREATE TABLE Module (id INTEGER PRIMARY KEY, cid TEXT NOT NULL, body INTEGER NOT NULL REFERENCES Body(id),
                     name TEXT NOT NULL, fmin REAL NOT NULL, fmax REAL NOT NULL, amin REAL NOT NULL,
                     amax REAL NOT NULL, lens_id INTEGER NOT NULL, lens_name TEXT NOT NULL,
                     bridge INTEGER NOT NULL, raw_only INTEGER NOT NULL, rgb_only INTEGER NOT NULL);
)";

const char kIndexes[] = R"(
CREATE INDEX Module_body ON Module(body);
CREATE INDEX Module_cid ON Module(cid);
CREATE INDEX Module_raw_only ON Module(raw_only);
CREATE INDEX Module_rgb_only ON Module(rgb_only);
CREATE INDEX Module_fmin ON Module(fmin);
CREATE INDEX Module_fmax ON Module(fmax);
CREATE INDEX Module_lens_id ON Module(lens_id);
CREATE INDEX Module_bridge ON Module(bridge);
CREATE INDEX Body_maker ON Body(maker);
CREATE INDEX Body_identifier ON Body(identifier);
)";

struct DatabaseCloser
{
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

class Writer
{
public:
    explicit Writer(sqlite3* db) : m_db(db) {}

    // sqlite3_exec runs every statement in the string. On failure, the caller reads the message
    // with sqlite3_errmsg.
    bool exec(const char* sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    Statement prepare(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        // A failed prepare leaves the statement null, and writeRows checks for that before
        // binding.
        sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr);
        return Statement(statement);
    }

    static void bindText(sqlite3_stmt* statement, int index, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed when this returns.
        sqlite3_bind_text(statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }

    bool step(sqlite3_stmt* statement)
    {
        // For an INSERT, only SQLITE_DONE counts as success. Resetting and clearing lets the same
        // statement serve the next row without stale values.
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return done;
    }

private:
    sqlite3* m_db;
};

bool writeRows(Writer& writer, const QString& version, const ModuleCatalogue& catalogue)
{
    Statement metadata = writer.prepare("INSERT INTO Metadata (id, key, value) VALUES (1, 'Version', ?1)");
    Statement maker = writer.prepare("INSERT INTO Maker (id, name) VALUES (?1, ?2)");
    Statement body = writer.prepare("INSERT INTO Body (id, maker, model, identifier) VALUES (?1, ?2, ?3, ?4)");
    Statement module = writer.prepare(
        "INSERT INTO Module (cid, body, name, fmin, fmax, amin, amax, lens_id, lens_name, bridge, raw_only, rgb_only)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, 0, 0)");
    // A failed prepare ends the write, and write then reports sqlite3_errmsg.
    if (!metadata || !maker || !body || !module)
        return false;

    Writer::bindText(metadata.get(), 1, version);
    if (!writer.step(metadata.get()))
        return false;

    for (const MakerRow& row : catalogue.makers()) {
        // The ids come from the catalogue, so Body.maker and Module.body match the ids written
        // here.
        sqlite3_bind_int(maker.get(), 1, row.id);
        Writer::bindText(maker.get(), 2, row.name);
        if (!writer.step(maker.get()))
            return false;
    }
    for (const BodyRow& row : catalogue.bodies()) {
        sqlite3_bind_int(body.get(), 1, row.id);
        sqlite3_bind_int(body.get(), 2, row.maker);
        Writer::bindText(body.get(), 3, row.model);
        Writer::bindText(body.get(), 4, row.identifier);
        if (!writer.step(body.get()))
            return false;
    }
    // The bridge flag tells of the row's body: a camera with its lens built in.
    QHash<int, bool> fixedLensBodies;
    for (const BodyRow& row : catalogue.bodies())
        fixedLensBodies.insert(row.id, row.fixedLens);
    for (const ModuleEntry& entry : catalogue.modules()) {
        const QString cid = QString::fromStdString(entry.data.moduleId);
        // A module fitting bodies {3, 7} gives two rows with the same cid.
        for (int bodyId : entry.bodies) {
            Writer::bindText(module.get(), 1, cid);
            sqlite3_bind_int(module.get(), 2, bodyId);
            Writer::bindText(module.get(), 3, entry.name);
            sqlite3_bind_double(module.get(), 4, entry.focalMin);
            sqlite3_bind_double(module.get(), 5, entry.focalMax);
            sqlite3_bind_double(module.get(), 6, entry.apertureMin);
            sqlite3_bind_double(module.get(), 7, entry.apertureMax);
            sqlite3_bind_int64(module.get(), 8, entry.lensNumber);
            Writer::bindText(module.get(), 9, entry.lensName);
            // value() returns false for an id not listed.
            sqlite3_bind_int(module.get(), 10, fixedLensBodies.value(bodyId) ? 1 : 0);
            if (!writer.step(module.get()))
                return false;
        }
    }
    return true;
}

} // namespace

bool ListDatabaseWriter::write(const QString& path, const QString& version, const ModuleCatalogue& catalogue)
{
    const QString partial = path + QStringLiteral(".partial");
    // A leftover partial file is removed first, or the CREATE TABLE statements would fail on its
    // existing tables.
    QFile::remove(partial);

    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(partial).constData(), &handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The handle is wrapped before checking the result, because SQLite may hand back a handle even
    // when opening fails, and it must still be closed.
    Database db(handle);
    if (opened != SQLITE_OK) {
        m_error = QStringLiteral("cannot create %1").arg(partial);
        return false;
    }
    Writer writer(db.get());
    // The && chain stops at the first failing step. VACUUM must come after COMMIT because it
    // cannot run inside a transaction. With journaling off there is no rollback file, and the
    // partial file is discarded on failure.
    const bool written = writer.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN") &&
                         writer.exec(kSchema) && writeRows(writer, version, catalogue) &&
                         writer.exec(kIndexes) && writer.exec("COMMIT") && writer.exec("VACUUM");
    if (!written)
        m_error = QString::fromUtf8(sqlite3_errmsg(db.get()));
    // The database is closed before its file is removed or renamed.
    db.reset();
    if (!written) {
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not overwrite, so the old file goes first. If the rename then fails, the
    // target is gone and the partial file remains.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        m_error = QStringLiteral("cannot move %1 into place").arg(partial);
        return false;
    }
    return true;
}

} // namespace Calibration
} // namespace Orvo
