/*
 * Builds redirect addresses on the maker's web host from a region segment, the fixed product code
 * and a word naming the requested page. The region is the international one or the country part of
 * the current locale.
 */
#include "utilsDll/webRedirect.h"

#include <QLocale>

namespace {

const char kProductCode[] = "lm";
const char kInternationalRegion[] = "intl";

const char* pageWord(ORVO_lmrv2::WebRedirectPage page)
{
    switch (page) {
    case ORVO_lmrv2::HomePage: return "orvo_home";
    case ORVO_lmrv2::ImprovementProgramPage: return "improvement_program";
    case ORVO_lmrv2::SupportPage: return "support";
    case ORVO_lmrv2::AcademyPage: return "academy";
    case ORVO_lmrv2::PatentsPage: return "patents";
    case ORVO_lmrv2::HelpPage: return "help";
    case ORVO_lmrv2::ModulesPage: return "modules";
    }
    return "";
}

QString regionSegment(ORVO_lmrv2::WebRedirectPage page, bool localized)
{
    const QLocale locale;
    // Unlocalized requests, the home page and any English locale all use the international region.
    if (!localized || page == ORVO_lmrv2::HomePage || locale.language() == QLocale::English)
        return kInternationalRegion;
    const QString name = locale.name();
    // The country part after the last underscore, lowercased: "de_DE" gives "de", "pt_BR" gives
    // "br".
    return name.mid(name.lastIndexOf('_') + 1).toLower();
}

} // namespace

namespace ORVO_lmrv2 {

QString getWebRedirectUrl(WebRedirectPage page, bool localized)
{
    return QString("http://%1/%2/redirect/%3/").arg(kMakerWebHost, regionSegment(page, localized), kProductCode) +
           pageWord(page);
}

} // namespace ORVO_lmrv2
