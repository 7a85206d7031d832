// The language manager over the real bundle and a real settings file.
// The manager exists once per process, so the cases run in order: the
// first ones install nothing, the later ones install translations.

#include "languageSupport/languageManager.h"
#include "utilsDll/settings.h"

#include <QLocale>
#include <QSignalSpy>
#include <QtTest>

using ORVO_lmrv2::CLanguageManager;

namespace {

// Writes the setting directly; the manager reads it on every call, so each case sets its own
// starting choice.
void storeLanguage(const QVariant& value)
{
    ORVO_lmrv2::setSettingsValue("OrvoAppLanguage", value);
}

// Goes through the installed translators, so the result shows what the process translates at that
// moment.
QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// Rows are found by number because loadLanguages lists the files unsorted.
int rowOf(CLanguageManager* manager, const QString& number)
{
    for (int row = 0; row < manager->model()->rowCount(); ++row) {
        if (manager->model()->item(row, CLanguageManager::NumberColumn)->text() == number)
            return row;
    }
    return -1;
}

} // namespace

class TestLanguageManager : public QObject
{
    Q_OBJECT

    CLanguageManager* manager = CLanguageManager::instance();

private slots:
    // Must run first: nothing has called loadLanguages yet, so the model has no columns and no row
    // matches the stored number.
    void modelIsEmptyUntilLoaded()
    {
        QCOMPARE(manager->langCount(), 0);
        QCOMPARE(manager->currentLanguageIndex(), -1);
        QCOMPARE(manager->loadedLanguageID(), unsigned(-1));
        QCOMPARE(manager->metaObject()->className(), "ORVO_NAMESPACE::CLanguageManager");
    }

    // The second loadLanguages call must keep four rows, because the model is filled only once.
    void fourLanguagesFromTheBundle()
    {
        manager->loadLanguages();
        QStandardItemModel* model = manager->model();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(manager->langCount(), 4);
        QMap<QString, QStringList> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            // Keyed by number so the comparison does not depend on row order.
            rows.insert(model->item(row, 1)->text(),
                        {model->item(row, 0)->text(), model->item(row, 2)->text(), model->item(row, 3)->text()});
        }
        const QMap<QString, QStringList> expected{
            {"1033", {"English", ":/translations/orvo_en.qm", "en"}},
            {"1031", {"Deutsch", ":/translations/orvo_de.qm", "de"}},
            {"1036", {QString::fromUtf8("Français"), ":/translations/orvo_fr.qm", "fr"}},
            {"1041", {QString::fromUtf8("日本語"), ":/translations/orvo_ja.qm", "ja"}}};
        QCOMPARE(rows, expected);

        manager->loadLanguages();
        QCOMPARE(model->rowCount(), 4);
    }

    void settingsAbbreviation_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("abbreviation");
        QTest::newRow("German") << QVariant(1031) << "de";
        QTest::newRow("French") << QVariant(1036) << "fr";
        QTest::newRow("Japanese") << QVariant(1041) << "ja";
        QTest::newRow("English") << QVariant(1033) << "en";
        QTest::newRow("not offered") << QVariant(2052) << "en";
        // A text value does not parse, so the number falls back to 1033.
        QTest::newRow("not a number") << QVariant("fr") << "en";
    }

    void settingsAbbreviation()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, abbreviation);
        storeLanguage(stored);
        QCOMPARE(manager->settingsAbbrv(), abbreviation);
    }

    // Runs before any translation is installed, so an untranslated "Error" shows that
    // changeLanguage installs nothing.
    void changeLanguageStoresAnotherChoiceOnly()
    {
        storeLanguage(1033);
        QSignalSpy changed(manager, &CLanguageManager::languageChanged);
        QVERIFY(!manager->changeLanguage(rowOf(manager, "1033")));
        QCOMPARE(changed.count(), 0);
        QVERIFY(manager->changeLanguage(rowOf(manager, "1031")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(ORVO_lmrv2::getSettingsValue("OrvoAppLanguage").toString(), QString("1031"));
        QCOMPARE(manager->currentLanguageAbbrv(), QString("de"));
        // Stored only: nothing is translated until the next start.
        QCOMPARE(translated("QObject", "Error"), QString("Error"));
        // Row 99 has no item, so the call fails without storing.
        QVERIFY(!manager->changeLanguage(99));
    }

    // Must come before the cases that install: it relies on no translator being installed and on
    // the default locale being untouched.
    void unknownLanguageInstallsNothing()
    {
        const QLocale before;
        storeLanguage(2052);
        manager->loadLanguageForApp();
        QCOMPARE(manager->loadedLanguageID(), unsigned(-1));
        QCOMPARE(manager->currentLanguageAbbrv(), QString());
        QCOMPARE(translated("QObject", "Error"), QString("Error"));
        QCOMPARE(QLocale().name(), before.name());
    }

    // "Deutsch" does not parse as a number, so 1033 is used and the English file is installed,
    // which rewords some of the program's and Qt's texts.
    void textThatIsNoNumberMeansEnglish()
    {
        storeLanguage("Deutsch");
        manager->loadLanguageForApp();
        QCOMPARE(manager->loadedLanguageID(), 1033u);
        QCOMPARE(translated("QObject", "Unhandled exception. Program will be closed."),
                 QString("Orvo Lumaro 2 must close because of an unhandled exception."));
        QCOMPARE(translated("QFileDialog", "Files of type:"), QString("Format:"));
        QCOMPARE(QLocale().language(), QLocale::English);
    }

    // The French translators are installed after the English ones and win, because Qt searches the
    // most recently installed translator first.
    void frenchInstallsBothTranslationsAndTheLocale()
    {
        storeLanguage(1036);
        manager->loadLanguageForApp();
        QCOMPARE(manager->loadedLanguageID(), 1036u);
        QCOMPARE(translated("QObject", "Error"), QString("Erreur"));
        QCOMPARE(translated("QFileDialog", "Files of type:"), QString("Fichiers de type :"));
        QCOMPARE(QLocale().name(), QString("fr_FR"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageManager)
#include "tst_languageManager.moc"
