// The screen's colour profile for the previews: the desktop publishes the
// profile's bytes, the engine reads an output profile from a file.

#include "baseProcessEngineTask.h"

#include "Orvo/ColorSpace.h"
#include "Orvo/ParameterKeys.h"
#include "utilsDll/logging.h"
#include "utilsDll/x11Desktop.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>

namespace {

// A screen profile with tables is a few hundred kilobytes; a larger property is not taken.
const quint32 kMaxProfileBytes = 16 * 1024 * 1024;

// Where the profile is kept: the program's cache folder, under a name made of
// its content, so that a changed profile never takes the name under which
// the engine knows the one before.
QString keptProfilePath(const QByteArray& profile)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (cache.isEmpty())
        return QString();
    const QByteArray name = QCryptographicHash::hash(profile, QCryptographicHash::Sha256).toHex();
    return cache + QStringLiteral("/screen-profiles/") + QString::fromLatin1(name) + QStringLiteral(".icc");
}

bool usableForPreviews(const QByteArray& profile)
{
    auto* colorSpace = new Orvo::ColorSpace(profile.constData(), size_t(profile.size()));
    const bool usable = colorSpace->IsUsableForRGBOutput();
    colorSpace->Release();
    return usable;
}

// All or nothing: a render never meets a profile file that is half written.
bool keepProfile(const QString& path, const QByteArray& profile)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(profile) == profile.size() && file.commit();
}

QString sRGB()
{
    return QString::fromLatin1(Orvo::Keys::kOutputICCProfileSRGB);
}

// The answer for one published profile: the kept file's path, or sRGB.
QString answerFor(const QByteArray& profile)
{
    if (profile.isEmpty())
        return sRGB();
    const QString path = keptProfilePath(profile);
    // Only a profile that passed the check below is ever kept.
    if (!path.isEmpty() && QFileInfo::exists(path))
        return path;
    if (!usableForPreviews(profile)) {
        LOG_DEBUG("The screen's colour profile cannot take the previews' colours; they are shown in sRGB.");
        return sRGB();
    }
    if (path.isEmpty() || !keepProfile(path, profile)) {
        LOG_ERROR("The screen's colour profile cannot be kept in the cache folder (" << path
                                                                                       << "); previews are shown in sRGB.");
        return sRGB();
    }
    return path;
}

// The screen's number in the desktop's screen list, under which its profile
// is published; -1 for a screen of another X screen, whose root window
// holds the profiles of its own screens. The desktop numbers the screens of
// one X screen as the server's Xinerama list does: the primary first. Qt
// lists them (as virtual siblings) with the primary first, then as the
// server gives them: its Xinerama screens where it has no RandR, and
// otherwise its RandR outputs, which the Xinerama list follows where each
// monitor is one output and the outputs use the CRTCs in their own order.
int desktopScreenNumber(QScreen* screen)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return -1;
    return primary->virtualSiblings().indexOf(screen ? screen : primary);
}

} // namespace

// Asked on the GUI thread at every render request: one connection to the
// display serves them all, and a profile met before is neither hashed nor
// checked again while its kept file stays.
QString CBaseProcessEngineTask::monitorProfile(QScreen* screen)
{
    static const ORVO_lmrv2::CX11Desktop desktop;
    static QByteArray lastProfile;
    static QString lastAnswer;
    const QByteArray profile = desktop.screenProfile(desktopScreenNumber(screen), kMaxProfileBytes);
    const bool keptFileStays = lastAnswer == sRGB() || QFileInfo::exists(lastAnswer);
    if (lastAnswer.isEmpty() || profile != lastProfile || !keptFileStays) {
        lastAnswer = answerFor(profile);
        lastProfile = profile;
    }
    return lastAnswer;
}
