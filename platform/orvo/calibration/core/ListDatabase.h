// Read-only access to the calibration list database (tables Metadata, Maker,
// Body, Module). The file may have been downloaded: it is checked for
// integrity and for the tables and columns read here before it is used, and
// every query binds its values, so no content of the file or of a picture
// changes what a query does.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace Orvo {
namespace Calibration {

struct ListBody
{
    long long id = 0;
    std::string maker;
    std::string model;
};

struct ListModuleRow
{
    long long id = 0;
    std::string cid;
    long long body = 0;
    std::string name;
    double fmin = 0.0;
    double fmax = 0.0;
    double amin = 0.0;
    double amax = 0.0;
    long long lensId = 0;
    std::string lensName;
    bool bridge = false;
    bool rawOnly = false;
    bool rgbOnly = false;
};

class ListDatabase
{
public:
    ListDatabase();
    ~ListDatabase();
    ListDatabase(const ListDatabase&) = delete;
    ListDatabase& operator=(const ListDatabase&) = delete;

    bool open(const std::string& path, std::string& error);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    const std::string& version() const { return m_version; }

    std::vector<ListBody> bodiesByIdentifier(const std::string& identifier) const;
    bool body(long long id, ListBody& out) const;
    // Rows of the body whose focal range holds the focal length.
    std::vector<ListModuleRow> modulesForBody(long long bodyId, double focalLength) const;
    // The row of the module for the body row, or (bodyRow < 0) its first row.
    bool moduleRow(const std::string& cid, long long bodyRow, ListModuleRow& out) const;
    // The row a module id in any spelling names: with a body qualifier ("C1576a_000@12")
    // that body's row, else the module's first row.
    bool moduleRowForId(const std::string& moduleId, ListModuleRow& out) const;

    // The newest revision (text part, version) the list holds of a module number.
    bool newestRevision(unsigned number, std::string& text, unsigned& version) const;

private:
    bool validate(std::string& error);
    bool readVersion(std::string& error);
    void readRevisions();

    sqlite3* m_db = nullptr;
    std::string m_version;
    std::map<unsigned, std::pair<std::string, unsigned>> m_newestRevisions;
};

// Whether revision (text, version) is newer than (baseText, baseVersion): a
// greater text part, or the same text part and a greater version.
bool isNewerRevision(const std::string& text, unsigned version, const std::string& baseText, unsigned baseVersion);

} // namespace Calibration
} // namespace Orvo
