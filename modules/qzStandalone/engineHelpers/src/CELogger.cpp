/*
 * Bridges the correction engine's logging into the program's own log. installEngineLogger creates
 * one CELogger, sets the engine's minimum level from the configured level text, and registers the
 * logger. The logger is kept in a function-local static so that the raw pointer given to the
 * engine stays valid. Log formats each printf-style message. It writes the message to g_logger
 * when that logger accepts the level letter, and to the developer debug output when that is
 * enabled.
 */
#include "engineHelpers/CELogger.h"

#include "utilsDll/debugOutput.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QDebug>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::shared_ptr<CELogger>& engineLogger()
{
    // Owns the logger for the rest of the process; Orvo::SetCurrentLogger only receives
    // logger.get().
    static std::shared_ptr<CELogger> logger;
    return logger;
}

QString formatted(const char* format, va_list args)
{
    // A va_list can be walked only once, so the measuring pass and the writing pass each use their
    // own copy, and args stays untouched for the caller.
    va_list measuring;
    va_copy(measuring, args);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length < 0)
        return QString();

    // length excludes the terminator, so the buffer gets one more byte: "%d items" with 12
    // measures 8 and allocates 9.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    va_list writing;
    va_copy(writing, args);
    std::vsnprintf(buffer.data(), buffer.size(), format, writing);
    va_end(writing);
    return QString::fromUtf8(buffer.data(), length);
}

} // namespace

Orvo::LogLevel CELogger::levelOfText(const QString& levelText)
{
    if (levelText.isEmpty())
        return Orvo::kLogLevelAll;
    // Only the first letter counts, case-insensitively: "warning" gives warning, and both "Error"
    // and "Fatal" give error. Empty or unrecognised text lets everything through.
    switch (levelText.at(0).toUpper().toLatin1()) {
    case 'A': return Orvo::kLogLevelAll;
    case 'D': return Orvo::kLogLevelDebug;
    case 'I': return Orvo::kLogLevelInfo;
    case 'W': return Orvo::kLogLevelWarning;
    case 'E':
    case 'F': return Orvo::kLogLevelError;
    default: return Orvo::kLogLevelAll;
    }
}

Orvo::LogLevel CELogger::GetMinimumLevel() const
{
    return levelOfText(ORVO_lmrv2::getLogLevel());
}

void CELogger::LogTrace(const char*, Orvo::LogLevel, const char*, va_list)
{
}

void CELogger::Log(const char* category, Orvo::LogLevel, const char* format, va_list args)
{
    const QString levelText = ORVO_lmrv2::getLogLevel();
    // The letter is taken as written, without uppercasing, and is 'D' when no level is configured;
    // g_logger decides whether it writes that letter.
    const char letter = levelText.isEmpty() ? 'D' : levelText.at(0).toLatin1();
    const bool toLog = g_logger && g_logger->writesLevel(letter);
    // Returns before formatting when neither the program log nor the developer output would
    // receive the text.
    if (!toLog && !ORVO_lmrv2::developerOutput().isDebugEnabled())
        return;
    const QString text = QString("\n\tCELog %1 %2").arg(QString::fromUtf8(category), formatted(format, args));

    if (toLog)
        g_logger->writeMessage(letter, text.toUtf8().constData());
    qCDebug(ORVO_lmrv2::developerOutput).noquote().nospace() << letter << text;
}

void installEngineLogger()
{
    if (!ORVO_lmrv2::isLoggerEnabled())
        return;
    std::shared_ptr<CELogger>& logger = engineLogger();
    if (!logger)
        logger = std::make_shared<CELogger>();
    // Sets the minimum level before the logger is installed, so the engine's first message is
    // already filtered.
    Orvo::SetDefaultLoggerMinimumLevel(logger->GetMinimumLevel());
    Orvo::SetCurrentLogger(logger.get());
}
