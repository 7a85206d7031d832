// The screen's colour profile for the previews: the desktop publishes the
// profile's bytes, the engine reads an output profile from a file.

#include "baseProcessEngineTask.h"

#include "Orvo/ColorSpace.h"
#include "Orvo/ParameterKeys.h"
#include "utilsDll/logging.h"
#include "utilsDll/x11Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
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
QString answerForProfile(const QByteArray& profile)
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

// The answers for the desktop's screens, each read once and again only when
// the desktop changes that screen's profile: the X server tells of every
// change of the root window's properties, so that a render request asks
// nothing of it. A screen is read when first asked for; a kept profile file
// that went away since (a cleaned cache folder) is made again from a new read.
class ScreenProfiles : public QAbstractNativeEventFilter
{
public:
    ScreenProfiles()
    {
        if (m_desktop.isConnected())
            QCoreApplication::instance()->installNativeEventFilter(this);
    }

    QString answerForScreen(int screenNumber)
    {
        auto known = m_screens.find(screenNumber);
        if (known == m_screens.end()) {
            known = m_screens.insert(screenNumber, {m_desktop.screenProfileAtom(screenNumber), QString()});
            known->answer = read(screenNumber);
        } else if (known->answer != sRGB() && !QFileInfo::exists(known->answer)) {
            known->answer = read(screenNumber);
        }
        return known->answer;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const quint32 property = m_desktop.changedRootWindowProperty(message);
        if (property == 0)
            return false;
        for (auto screen = m_screens.begin(); screen != m_screens.end(); ++screen) {
            if (screen->property != property)
                continue;
            LOG_DEBUG("The desktop changed the colour profile of screen " << screen.key() << ".");
            screen->answer = read(screen.key());
        }
        return false;
    }

private:
    struct Screen
    {
        quint32 property;
        QString answer;
    };

    QString read(int screenNumber)
    {
        const QByteArray profile = m_desktop.screenProfile(screenNumber, kMaxProfileBytes);
        LOG_DEBUG("Colour profile of screen " << screenNumber << " read from the desktop: " << profile.size()
                                              << " bytes.");
        return answerForProfile(profile);
    }

    const ORVO_lmrv2::CX11Desktop m_desktop;
    QHash<int, Screen> m_screens;
};

} // namespace

// Asked on the GUI thread at every render request, which the answer kept
// for the screen serves.
QString CBaseProcessEngineTask::monitorProfile(QScreen* screen)
{
    static ScreenProfiles profiles;
    return profiles.answerForScreen(desktopScreenNumber(screen));
}
