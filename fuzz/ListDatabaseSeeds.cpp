// Writes the list-database seeds of the corpus replay: a list database made from its SQL text,
// and the same file cut short after its first pages.

#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Four pages at the 512-byte page size set below, so the cut copy keeps the header and first pages
// and loses the rest.
const std::size_t kCutBytes = 2048;

bool readText(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    text = read.str();
    // False when the file could not be opened.
    return bool(in);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <sql> <database> <cut database>\n", argv[0]);
        return 2;
    }
    std::string sql;
    if (!readText(argv[1], sql)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // Removed first because sqlite3_open would open an existing file, and the SQL would then run
    // on top of the old database.
    std::remove(argv[2]);
    sqlite3* database = nullptr;
    // The page size takes effect only on an empty database, so it must come before the SQL makes
    // the first table; the chain stops at the first failure.
    const bool made = sqlite3_open(argv[2], &database) == SQLITE_OK
                      && sqlite3_exec(database, "PRAGMA page_size=512", nullptr, nullptr, nullptr) == SQLITE_OK
                      && sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!made)
        std::fprintf(stderr, "cannot make %s: %s\n", argv[2], sqlite3_errmsg(database));
    // Closed on failure too, since sqlite3_open can hand back a handle even when it fails.
    sqlite3_close(database);
    if (!made)
        return 1;
    std::ifstream whole(argv[2], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
    std::ofstream cut(argv[3], std::ios::binary | std::ios::trunc);
    // A database shorter than kCutBytes is copied whole.
    cut.write(bytes.data(), std::streamsize(std::min(bytes.size(), kCutBytes)));
    return cut ? 0 : 1;
}
