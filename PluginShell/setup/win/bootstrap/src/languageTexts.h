#pragma once

// The bootstrap's texts in German, English, French and Japanese, chosen by a
// Windows language identifier (1031, 1033, 1036, 1041; any sublanguage of
// those languages finds them too).

#include <optional>
#include <string>

namespace bootstrap {

constexpr int kEnglishLanguage = 1033;

// The user's language from the locale settings of the environment
// (LC_ALL, LC_MESSAGES, LANG), as a language identifier; English otherwise.
int userDefaultLanguage();

// The text shown while the setup is unpacked.
std::string unpackingText(int language);

// The upgrade question in exactly that language, if there is one.
std::optional<std::string> findUpgradeQuestion(int language);

} // namespace bootstrap
