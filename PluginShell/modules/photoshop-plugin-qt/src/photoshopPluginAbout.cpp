// The about box that both host plug-ins show for the host's About request.

#include "photoshopPluginApplication.h"

#include "baseDialogs/aboutDlg.h"
#include "hostedQtApplication.h"
#include "languageSupport/languageManager.h"
#include "pluginErrorTexts.h"
#include "utilsDll/appLook.h"
#include "utilsDll/errStrings.h"
#include "utilsDll/logging.h"

#include <QIcon>
#include <QWidget>

namespace {

const int32_t kAboutShown = 0;
const int32_t kAboutFailed = -128;

const char kAboutProgramName[] = "lmrv2";

// Collects the bundled logo files, one per size, into one icon; it is used only when the app logo
// cannot be loaded.
QIcon bundledLogo()
{
    QIcon icon;
    for (const char* size : {"16", "32_win", "48", "96", "128", "256", "512", "1024"})
        icon.addFile(QStringLiteral(":/icons/app_icon/logo_%1.png").arg(QLatin1String(size)));
    return icon;
}

} // namespace

// Fonts, language and error texts are loaded before the dialog is built, so it shows in the chosen
// language. Any exception ends with -128 instead of leaving the call.
int32_t CPhotoshopPluginApplication::showAbout()
{
    TRACE_SCOPE;
    try {
        CHostedQtApplication::addHostedPluginFolder();
        const CHostedQtApplication application(kAboutProgramName);
        ORVO_lmrv2::loadFonts();
        ORVO_lmrv2::CLanguageManager::instance()->loadLanguageForApp();
        pluginErrorTexts().Retranslate();

        // The hidden parent widget is declared after the Qt application, so it is destroyed before
        // that application at the end of the block.
        QWidget owner;
        ORVO_lmrv2::CAboutDlg about(&owner);
        if (!ORVO_lmrv2::loadAppLogoIcon())
            about.setWindowIcon(bundledLogo());
        ORVO_lmrv2::setCustomStyleSheet(&about);
        about.myExec();
    } catch (...) {
        return kAboutFailed;
    }
    return kAboutShown;
}
