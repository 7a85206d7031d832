// Compiled into each deliverable: the module's own logger pointer and bootstrap.

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>

#include <dlfcn.h>

// The module's logger. It is null until initLogger adopts or loads one, and every write helper
// below checks it first.
ORVO_lmrv2::ILoggerInterface* g_logger = nullptr;

namespace {

// Loaded only by absolute path, from the folder of the binary that holds this code.
const char kLoggerLibraryBaseName[] = "libLoggerDlllmrv2.so";

// Folder of the binary this code is linked into: the program's folder for the
// program, the library's own folder for a shared library.
QString moduleFolder()
{
    // dladdr on a function of this file gives the path of the binary that holds it. When that
    // fails or gives a relative path, the executable's real path from /proc/self/exe is used
    // instead. canonicalPath resolves links and drops the file name.
    Dl_info info{};
    QString path;
    if (dladdr(reinterpret_cast<void*>(&moduleFolder), &info) && info.dli_fname)
        path = QString::fromLocal8Bit(info.dli_fname);
    if (path.isEmpty() || QFileInfo(path).isRelative())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QFileInfo(path).canonicalPath();
}

// The first lines of each new log: the current UTC time in ISO 8601 and the product version. They
// are written through the logger that was just set.
void writeStartLines()
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    LOG_DEBUG("Current time (UTC): " << now);
    LOG_DEBUG(ORVO_lmrv2::kProductName << " Version: " << ORVO_lmrv2::kProductVersion);
}

} // namespace

// The first success wins: a logger that is already set is returned unchanged, so later calls with
// another logger or appName change nothing. A logger passed in is adopted without initialize.
// Otherwise the logger library is loaded, but only when logging is enabled in the settings. Any
// failure returns null and leaves no logger set, so a later call tries again.
ORVO_lmrv2::ILoggerInterface* initLogger(ORVO_lmrv2::ILoggerInterface* logger, const QString& appName)
{
    if (g_logger)
        return g_logger;
    if (logger) {
        g_logger = logger;
        return g_logger;
    }
    if (!ORVO_lmrv2::isLoggerEnabled())
        return nullptr;

    // By absolute path from our own folder, never through the library search path.
    QLibrary library(moduleFolder() + '/' + kLoggerLibraryBaseName);
    if (!library.load())
        return nullptr;
    const auto instance = reinterpret_cast<LoggerInstanceFunction>(library.resolve("loggerInstance"));
    if (!instance)
        return nullptr;
    g_logger = instance();
    if (!g_logger)
        return nullptr;

    // Only the first character is passed on: a stored "Trace" gives 'T'.
    const char letter = ORVO_lmrv2::getLogLevel().at(0).toLatin1(); // never empty: "D" by default
    g_logger->initialize(getLogDir().toStdString(), appName.toStdString(), letter);
    writeStartLines();
    return g_logger;
}

// "<Documents>/Orvo Lumaro 2/log" with native separators; the folder is not created here.
QString getLogDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QDir::separator()
           + ORVO_lmrv2::kProductName + QDir::separator() + QStringLiteral("log");
}

// Shortens a full signature to its qualified name. "static std::vector<int>* ns::A::get(int)" is
// cut at the parameter list to "static std::vector<int>* ns::A::get". Scanning backwards, the
// first space, '*' or '&' outside template brackets leaves "ns::A::get". A null signature gives an
// empty name, and text without '(' is kept whole.
std::string qualifiedFunctionName(const char* signature)
{
    const std::string text = signature ? signature : "";
    // The parameter list starts at the first '(' outside template brackets
    // that does not belong to "operator()".
    int depth = 0;
    size_t open = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == '(' && depth == 0) {
            // Both characters of "operator()" are stepped over, so "F::operator()(int)" is cut
            // before "(int)".
            if (i >= 8 && text.compare(i - 8, 8, "operator") == 0 && i + 1 < text.size() && text[i + 1] == ')') {
                ++i;
                continue;
            }
            open = i;
            break;
        }
    }
    const std::string head = text.substr(0, open);
    depth = 0;
    // The backward scan counts '>' as opening a bracket level.
    for (size_t i = head.size(); i-- > 0;) {
        const char c = head[i];
        if (c == '>')
            ++depth;
        else if (c == '<' && depth > 0)
            --depth;
        else if ((c == ' ' || c == '*' || c == '&') && depth == 0)
            return head.substr(i + 1);
    }
    // With no separator, the whole head is the name, as in "A::A".
    return head;
}

// Returns an empty handle unless a logger writes level 'T'. Otherwise the logger gets the short
// name.
ORVO_lmrv2::TraceScopeHandle openTraceScope(const char* function, const char* file, int line)
{
    if (!g_logger || !g_logger->writesLevel('T'))
        return ORVO_lmrv2::TraceScopeHandle();
    return g_logger->createTraceScope(qualifiedFunctionName(function).c_str(), file, line);
}

// The pattern takes the file as %1 and the line as %2: "failed at %1:%2" gives "failed at
// a.cpp:42". The line is written only when the logger writes level 'E'.
void writeAssertLine(const char* pattern, const char* file, int line)
{
    if (!g_logger || !g_logger->writesLevel('E'))
        return;
    const QString text = QString::fromLatin1(pattern).arg(QString::fromLocal8Bit(file)).arg(line);
    g_logger->writeMessage('E', text.toUtf8().constData());
}
