/*
 * Reads the calibration list through SQLite. open checks the file's integrity and columns, reads
 * its version and caches the newest revision of each module number. The lookup methods then run
 * bound queries through the RAII wrapper Query and turn rows into ListBody and ListModuleRow
 * values. With no open database every Query is invalid and every lookup yields nothing.
 */
#include "ListDatabase.h"

#include "ModuleId.h"

#include <sqlite3.h>

namespace Orvo {
namespace Calibration {

namespace {

// A focal length read from EXIF is rounded; rows also count within this margin.
constexpr double kFocalMarginMm = 0.5;
constexpr double kFocalMarginRelative = 0.01;

// The column order must match the indexes read by readModuleRow, 0 through 12.
const char kModuleColumns[] =
    "id, cid, body, name, fmin, fmax, amin, amax, lens_id, lens_name, bridge, raw_only, rgb_only";

// Every column this reader uses, so that a list of another shape is refused at load.
const struct {
    const char* table;
    const char* columns;
} kRequiredColumns[] = {
    {"Metadata", "id, key, value"},
    {"Maker", "id, name"},
    {"Body", "id, maker, model, identifier"},
    {"Module", kModuleColumns},
};

class Query
{
public:
    // If preparing fails, or db is null, m_statement stays null: valid() is false and next()
    // returns false.
    Query(sqlite3* db, const std::string& sql)
    {
        if (db)
            sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr);
    }
    // sqlite3_finalize on a null statement is a harmless no-op, so a failed prepare needs no
    // special case.
    ~Query() { sqlite3_finalize(m_statement); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    bool valid() const { return m_statement != nullptr; }
    Query& bind(int index, long long value)
    {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    Query& bind(int index, double value)
    {
        sqlite3_bind_double(m_statement, index, value);
        return *this;
    }
    Query& bind(int index, const std::string& value)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so `value` may be destroyed after binding.
        sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool next() { return m_statement && sqlite3_step(m_statement) == SQLITE_ROW; }

    long long integer(int column) const { return sqlite3_column_int64(m_statement, column); }
    double real(int column) const { return sqlite3_column_double(m_statement, column); }
    std::string text(int column) const
    {
        // The text is fetched before its byte count so that the count describes that text. A NULL
        // column gives an empty string.
        const unsigned char* value = sqlite3_column_text(m_statement, column);
        return value ? std::string(reinterpret_cast<const char*>(value),
                                   static_cast<size_t>(sqlite3_column_bytes(m_statement, column)))
                     : std::string();
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

ListModuleRow readModuleRow(const Query& query)
{
    ListModuleRow row;
    row.id = query.integer(0);
    row.cid = query.text(1);
    row.body = query.integer(2);
    row.name = query.text(3);
    row.fmin = query.real(4);
    row.fmax = query.real(5);
    row.amin = query.real(6);
    row.amax = query.real(7);
    row.lensId = query.integer(8);
    row.lensName = query.text(9);
    row.bridge = query.integer(10) != 0;
    row.rawOnly = query.integer(11) != 0;
    row.rgbOnly = query.integer(12) != 0;
    return row;
}

} // namespace

bool isNewerRevision(const std::string& text, unsigned version, const std::string& baseText, unsigned baseVersion)
{
    // Text parts compare lexicographically: "b" at version 0 is newer than "a" at version 5.
    return text > baseText || (text == baseText && version > baseVersion);
}

ListDatabase::ListDatabase() = default;

ListDatabase::~ListDatabase()
{
    close();
}

bool ListDatabase::open(const std::string& path, std::string& error)
{
    // Closing first releases any earlier handle and clears the cached version and revisions before
    // a reopen.
    close();
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr);
    // The handle is kept even on failure because SQLite may return one with the error. close()
    // then releases it.
    m_db = db;
    if (opened != SQLITE_OK) {
        error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        close();
        return false;
    }
    // The file is data: no schema code of it runs with any trust.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Validation runs before the version is read, so no query touches a list that lacks the
    // required columns.
    if (!validate(error) || !readVersion(error)) {
        close();
        return false;
    }
    readRevisions();
    return true;
}

void ListDatabase::close()
{
    if (m_db)
        sqlite3_close(m_db);
    m_db = nullptr;
    m_version.clear();
    m_newestRevisions.clear();
}

bool ListDatabase::validate(std::string& error)
{
    // quick_check returns a single row "ok" when it finds no problem. Anything else, or no row at
    // all, counts as damage.
    Query check(m_db, "PRAGMA quick_check");
    if (!check.next() || check.text(0) != "ok") {
        error = "the list database is damaged";
        return false;
    }
    for (const auto& required : kRequiredColumns) {
        // LIMIT 0 fetches nothing. Preparing alone fails when the table or any listed column is
        // missing.
        Query query(m_db, std::string("SELECT ") + required.columns + " FROM " + required.table + " LIMIT 0");
        if (!query.valid()) {
            error = std::string("the list database lacks what this reads: ") + sqlite3_errmsg(m_db);
            return false;
        }
    }
    return true;
}

bool ListDatabase::readVersion(std::string& error)
{
    // With several Version rows, the one with the lowest id wins.
    Query query(m_db, "SELECT value FROM Metadata WHERE key = 'Version' ORDER BY id LIMIT 1");
    if (!query.next() || query.text(0).empty()) {
        error = "the list database has no version";
        return false;
    }
    m_version = query.text(0);
    return true;
}

void ListDatabase::readRevisions()
{
    Query query(m_db, "SELECT DISTINCT cid FROM Module");
    while (query.next()) {
        ModuleIdParts parts;
        // Module ids that do not parse are left out of the revision cache.
        if (!parseModuleId(query.text(0), parts))
            continue;
        // For each module number, only the newest (text, version) pair is kept.
        const auto known = m_newestRevisions.find(parts.number);
        if (known == m_newestRevisions.end() ||
            isNewerRevision(parts.text, parts.version, known->second.first, known->second.second))
            m_newestRevisions[parts.number] = {parts.text, parts.version};
    }
}

std::vector<ListBody> ListDatabase::bodiesByIdentifier(const std::string& identifier) const
{
    std::vector<ListBody> bodies;
    // The LEFT JOIN keeps bodies with no maker row. Their maker comes back as an empty string.
    Query query(m_db, "SELECT Body.id, Maker.name, Body.model FROM Body LEFT JOIN Maker ON Maker.id = Body.maker"
                      " WHERE Body.identifier = ?1 ORDER BY Body.id");
    query.bind(1, identifier);
    while (query.next())
        bodies.push_back({query.integer(0), query.text(1), query.text(2)});
    return bodies;
}

bool ListDatabase::body(long long id, ListBody& out) const
{
    Query query(m_db, "SELECT Body.id, Maker.name, Body.model FROM Body LEFT JOIN Maker ON Maker.id = Body.maker"
                      " WHERE Body.id = ?1");
    query.bind(1, id);
    if (!query.next())
        return false;
    out = {query.integer(0), query.text(1), query.text(2)};
    return true;
}

std::vector<ListModuleRow> ListDatabase::modulesForBody(long long bodyId, double focalLength) const
{
    // At 25 mm the margin is 0.5 + 0.25 = 0.75, so rows with fmin ≤ 25.75 and fmax ≥ 24.25 are
    // returned.
    const double margin = kFocalMarginMm + kFocalMarginRelative * focalLength;
    std::vector<ListModuleRow> rows;
    Query query(m_db, std::string("SELECT ") + kModuleColumns +
                          " FROM Module WHERE body = ?1 AND fmin <= ?2 AND fmax >= ?3 ORDER BY id");
    query.bind(1, bodyId).bind(2, focalLength + margin).bind(3, focalLength - margin);
    while (query.next())
        rows.push_back(readModuleRow(query));
    return rows;
}

bool ListDatabase::moduleRow(const std::string& cid, long long bodyRow, ListModuleRow& out) const
{
    Query query(m_db, std::string("SELECT ") + kModuleColumns +
                          " FROM Module WHERE cid = ?1 AND (?2 < 0 OR body = ?2) ORDER BY id LIMIT 1");
    query.bind(1, cid).bind(2, bodyRow);
    if (!query.next())
        return false;
    out = readModuleRow(query);
    return true;
}

bool ListDatabase::moduleRowForId(const std::string& moduleId, ListModuleRow& out) const
{
    ModuleIdParts parts;
    if (!parseModuleId(moduleId, parts))
        return false;
    const long long bodyRow = parts.bodyRow;
    // The qualifier is split off and used as the body filter. For example, "c1576A_0@12" looks up
    // cid "C1576a_000" for body 12.
    parts.bodyRow = -1;
    return moduleRow(formatModuleId(parts), bodyRow, out);
}

bool ListDatabase::newestRevision(unsigned number, std::string& text, unsigned& version) const
{
    const auto found = m_newestRevisions.find(number);
    if (found == m_newestRevisions.end())
        return false;
    text = found->second.first;
    version = found->second.second;
    return true;
}

} // namespace Calibration
} // namespace Orvo
