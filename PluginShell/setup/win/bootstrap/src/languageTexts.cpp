/*
 * Holds the bootstrap's texts in four languages and picks one by language identifier or by the
 * locale environment; the unpacking text falls back to English, while the upgrade question does
 * not.
 */
#include "languageTexts.h"

#include <cstdlib>
#include <cstring>

namespace bootstrap {

namespace {

struct LanguageTexts
{
    int primaryLanguage;   // the low ten bits of a language identifier
    const char* localePrefix;
    int identifier;
    const char* unpacking;
    const char* upgradeQuestion;
};

const LanguageTexts kTexts[] = {
    {0x07, "de", 1031, "Bitte warten Sie, während Orvo Lumaro 2 entpackt wird. Das kann ein paar Minuten dauern…",
     "Dieses Setup führt ein Update von 'Orvo Lumaro 2' durch. Möchten Sie fortfahren?"},
    {0x09, "en", 1033, "Please wait while Orvo Lumaro 2 is being unpacked. This may take a few moments…",
     "This setup will perform an upgrade of 'Orvo Lumaro 2'. Do you want to continue?"},
    {0x0C, "fr", 1036,
     "Merci de patienter durant l’extraction de Orvo Lumaro 2. Cette opération peut prendre quelques instants…",
     "Cette installation mettra 'Orvo Lumaro 2' à jour. Souhaitez-vous continuer?"},
    {0x11, "ja", 1041, "Orvo Lumaro 2 のアンパック中です。完了するまで数分かかることがあります。",
     "このセットアップは、「Orvo Lumaro 2」のアップグレードを実行します。続行しますか?"},
};

const LanguageTexts* findTexts(int language)
{
    for (const LanguageTexts& texts : kTexts) {
        // Only the low ten bits are compared: 1031 is 0x407, which masks to 0x07, the German row.
        if (texts.primaryLanguage == (language & 0x3FF))
            return &texts;
    }
    return nullptr;
}

const LanguageTexts& findOrEnglish(int language)
{
    const LanguageTexts* texts = findTexts(language);
    // Falls back to the row that kEnglishLanguage selects.
    return texts ? *texts : *findTexts(kEnglishLanguage);
}

} // namespace

int userDefaultLanguage()
{
    // The first set variable among LC_ALL, LC_MESSAGES and LANG decides alone. Its first two
    // letters pick a row, so 'fr_FR.UTF-8' gives 1036, and anything else, 'C' included, gives
    // English without looking any further.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        for (const LanguageTexts& texts : kTexts) {
            if (std::strncmp(value, texts.localePrefix, 2) == 0)
                return texts.identifier;
        }
        return kEnglishLanguage;
    }
    return kEnglishLanguage;
}

std::string unpackingText(int language)
{
    return findOrEnglish(language).unpacking;
}

std::optional<std::string> findUpgradeQuestion(int language)
{
    const LanguageTexts* texts = findTexts(language);
    // An unknown language gets no question at all rather than the English one.
    if (!texts)
        return std::nullopt;
    return std::string(texts->upgradeQuestion);
}

} // namespace bootstrap
