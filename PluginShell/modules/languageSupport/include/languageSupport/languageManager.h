#pragma once

#include "utilsDll/orvoNamespace.h"
#include "utilsDll/utilsDllExport.h"

#include <QObject>
#include <QStandardItemModel>
#include <QStringList>

namespace ORVO_NAMESPACE {

// The interface languages that the resource bundle offers, the user's choice
// (kept under "OrvoAppLanguage" as a Windows language identifier) and the
// translations installed at start. The languages are not listed in code:
// each translation file of the bundle names its language and number.
class UTILSDLL_EXPORT CLanguageManager : public QObject
{
    Q_OBJECT

public:
    // Model columns.
    enum Column { NameColumn = 0, NumberColumn = 1, FileColumn = 2, AbbreviationColumn = 3 };

    static CLanguageManager* instance();
    ~CLanguageManager() override;

    // Fills the model from ":/translations/"; does nothing once it is filled.
    void loadLanguages();
    // Loads the languages and installs the translations of the chosen one.
    void loadLanguageForApp();

    QStandardItemModel* model() { return &m_model; }
    // The first row whose number is the stored one, or -1.
    int currentLanguageIndex() const;
    QString currentLanguageAbbrv() const;
    // The abbreviation of the stored number without the model: de, fr, ja, else en.
    QString settingsAbbrv() const;
    // The number of the language installed at start; all bits set before.
    unsigned loadedLanguageID() const { return m_loadedLanguageId; }
    // The model's column count (4 once filled), not the number of languages.
    int langCount() const { return m_model.columnCount(); }

public slots:
    // Stores the language of `row` when it differs from the stored one and
    // announces it; the translations change at the next start.
    bool changeLanguage(int row);

signals:
    void languageChanged();

protected:
    unsigned currentLanguageNumber() const;
    void setCurrentLanguageNumber(unsigned number);
    void createLanguageModel(const QStringList& names, const QStringList& numbers, const QStringList& files,
                             const QStringList& abbreviations);

private:
    CLanguageManager();
    // The first row whose number is `stored`, or -1.
    int rowOfLanguage(unsigned stored) const;

    QStandardItemModel m_model;
    unsigned m_loadedLanguageId = unsigned(-1);
};

} // namespace ORVO_NAMESPACE
