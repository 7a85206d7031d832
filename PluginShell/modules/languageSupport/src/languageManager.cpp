/*
 * Keeps the interface languages in a four-column item model, built once from the translation files
 * under ":/translations/", and installs translations for the language number stored in the
 * settings. loadLanguages asks each file for its own name and number and skips files that lack
 * either. loadLanguageForApp then finds the row of the stored number, installs that row's file and
 * any matching Qt translation, and sets the default locale. changeLanguage only stores a new
 * number and emits languageChanged, so installed translations stay until loadLanguageForApp runs
 * again. A stored number that is missing or not a number counts as 1033.
 */
#include "languageSupport/languageManager.h"

#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTranslator>

namespace ORVO_lmrv2 {

namespace {

const char kLanguageKey[] = "OrvoAppLanguage";
const unsigned kEnglish = 1033;
const char kTranslationFolder[] = ":/translations/";
const char kTranslationContext[] = "CLanguageManager";

// "orvo_fr.qm" -> "fr": between the last "orvo_" and the last ".".
QString abbreviationOf(const QString& fileName)
{
    const QString marker = QStringLiteral("orvo_");
    const int start = fileName.lastIndexOf(marker) + marker.size();
    const int end = fileName.lastIndexOf('.');
    return fileName.mid(start, end - start);
}

// The translator is parented to the application object, which owns it from then on; a load failure
// is logged, but the translator is still installed.
void installTranslation(const QString& path)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(path))
        LOG_ERROR("Cannot load the translation " << path);
    QCoreApplication::installTranslator(translator);
}

} // namespace

// A function-local static, built on the first call and kept until the program exits, so the model
// lives for the whole process.
CLanguageManager* CLanguageManager::instance()
{
    static CLanguageManager manager;
    return &manager;
}

CLanguageManager::CLanguageManager() = default;
CLanguageManager::~CLanguageManager() = default;

void CLanguageManager::loadLanguages()
{
    TRACE_SCOPE;
    // Both counts are checked because an empty bundle still sets four columns, so a later call
    // with zero rows also returns here.
    if (m_model.rowCount() > 0 || m_model.columnCount() > 0)
        return;

    QStringList names, numbers, files, abbreviations;
    // Unsorted, so row order follows the resource listing, not the language; callers look rows up
    // by number.
    const QStringList entries = QDir(kTranslationFolder).entryList({"*.qm"}, QDir::Files, QDir::Unsorted);
    for (const QString& entry : entries) {
        const QString path = kTranslationFolder + entry;
        // A throwaway translator only reads the file's own name and number; only
        // loadLanguageForApp installs one.
        QTranslator translator;
        if (!translator.load(path))
            continue;
        // Both come from the context CLanguageManager with the source texts "language name" and
        // "language number". translate returns an empty string when the file has no such entry,
        // which drops the file.
        const QString name = translator.translate(kTranslationContext, "language name", nullptr);
        const QString number = translator.translate(kTranslationContext, "language number", nullptr);
        if (name.isEmpty() || number.isEmpty())
            continue;
        names << name;
        numbers << number;
        files << path;
        abbreviations << abbreviationOf(entry);
    }
    createLanguageModel(names, numbers, files, abbreviations);
}

void CLanguageManager::createLanguageModel(const QStringList& names, const QStringList& numbers,
                                           const QStringList& files, const QStringList& abbreviations)
{
    // The filled check is repeated so that a direct call cannot add to a filled model; lists of
    // different lengths leave the model untouched.
    if (m_model.rowCount() > 0 || m_model.columnCount() > 0)
        return;
    if (names.size() != numbers.size() || names.size() != files.size() || names.size() != abbreviations.size())
        return;
    m_model.setColumnCount(4);
    m_model.setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row) {
        m_model.setItem(row, NameColumn, new QStandardItem(names.at(row)));
        m_model.setItem(row, NumberColumn, new QStandardItem(numbers.at(row)));
        m_model.setItem(row, FileColumn, new QStandardItem(files.at(row)));
        m_model.setItem(row, AbbreviationColumn, new QStandardItem(abbreviations.at(row)));
    }
}

void CLanguageManager::loadLanguageForApp()
{
    TRACE_SCOPE;
    loadLanguages();
    ASSERT_X_RETURN(QCoreApplication::instance(), "translations need the application object");
    const unsigned number = currentLanguageNumber();
    // A stored number with no row, such as 2052 when the bundle lacks it, installs nothing and
    // leaves m_loadedLanguageId with all bits set and the locale unchanged.
    const int row = rowOfLanguage(number);
    if (row < 0)
        return;

    installTranslation(m_model.item(row, FileColumn)->text());
    const QString abbreviation = m_model.item(row, AbbreviationColumn)->text();
    // Qt's own texts come from qt_<abbreviation>.qm in the same folder, such as qt_fr.qm beside
    // orvo_fr.qm; the file is optional.
    const QString qtTranslation = QString(kTranslationFolder) + "qt_" + abbreviation + ".qm";
    if (QFile::exists(qtTranslation))
        installTranslation(qtTranslation);
    // Set only after installing, so loadedLanguageID shows whether a call reached a language.
    m_loadedLanguageId = number;
    // QLocale("fr") resolves to fr_FR, so numbers and dates follow the chosen language as well.
    QLocale::setDefault(QLocale(abbreviation));
}

int CLanguageManager::currentLanguageIndex() const
{
    return rowOfLanguage(currentLanguageNumber());
}

// Parses each number column as int and compares it as unsigned; a column that is not a number
// never matches, and if the bundle repeats a number, the first row wins.
int CLanguageManager::rowOfLanguage(unsigned stored) const
{
    for (int row = 0; row < m_model.rowCount(); ++row) {
        bool isNumber = false;
        const int number = m_model.item(row, NumberColumn)->text().toInt(&isNumber);
        if (isNumber && unsigned(number) == stored)
            return row;
    }
    return -1;
}

QString CLanguageManager::currentLanguageAbbrv() const
{
    const int row = currentLanguageIndex();
    return row < 0 ? QString() : m_model.item(row, AbbreviationColumn)->text();
}

QString CLanguageManager::settingsAbbrv() const
{
    // A fixed mapping that does not use the model, so it works before loadLanguages; any other
    // number, such as 2052, gives "en".
    switch (currentLanguageNumber()) {
    case 1031: return QStringLiteral("de");
    case 1036: return QStringLiteral("fr");
    case 1041: return QStringLiteral("ja");
    default: return QStringLiteral("en");
    }
}

bool CLanguageManager::changeLanguage(int row)
{
    // item returns null for a row outside the model, such as 99 or -1, and the call then returns
    // false without storing anything.
    const QStandardItem* item = m_model.item(row, NumberColumn);
    ASSERT_X_RETURN_VALUE(item, "no language in this row", false);
    // toUInt gives 0 when the number column is not a number.
    const unsigned number = item->text().toUInt();
    // Choosing the stored language again neither writes the setting nor emits the signal.
    if (number == currentLanguageNumber())
        return false;
    setCurrentLanguageNumber(number);
    emit languageChanged();
    return true;
}

unsigned CLanguageManager::currentLanguageNumber() const
{
    bool isNumber = false;
    // The value is read as text and parsed, so a stored int 1036 and the text "1036" both work,
    // while a text such as "fr" falls back to 1033.
    const unsigned number = getSettingsValue(kLanguageKey, kEnglish).toString().toUInt(&isNumber);
    return isNumber ? number : kEnglish;
}

void CLanguageManager::setCurrentLanguageNumber(unsigned number)
{
    setSettingsValue(kLanguageKey, number);
}

} // namespace ORVO_lmrv2
