#pragma once

#include "utilsDll/utilsDllExport.h"

#include <QString>

namespace ORVO_lmrv2 {

// Pages of the maker's web site, each reached through one redirect path.
enum WebRedirectPage {
    HomePage,
    ImprovementProgramPage,
    SupportPage,
    AcademyPage,
    PatentsPage,
    HelpPage,
    ModulesPage,
};

// The maker's web host.
inline constexpr char kMakerWebHost[] = "www.orvolabs.com";

// "http://<host>/<region>/redirect/lm/<page word>". The region is the
// default locale's country code for a localised page in a language other
// than English, and "intl" otherwise; the home page is always "intl".
// Reads nothing but the default locale.
UTILSDLL_EXPORT QString getWebRedirectUrl(WebRedirectPage page, bool localized);

} // namespace ORVO_lmrv2
