// The settings store, read back from the INI files of the test's private HOME.

#include "utilsDll/settings.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace ORVO_lmrv2;

namespace {

// Checks the settings functions against the INI files they write, under a private home whose
// config folder holds the user file and whose first XDG_CONFIG_DIRS entry holds the machine file.
// init deletes the user file before every slot, so each slot starts from defaults. The user
// identifier's separate store and the machine file are handled inside their own slots. The helpers
// build the two file paths and write a text file, creating its folder first.
QString userSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + "/Orvo Labs/Orvo Lumaro 2.conf";
}

QString machineSettingsFile()
{
    return qEnvironmentVariable("XDG_CONFIG_DIRS").split(':').first() + "/Orvo Labs/Orvo Lumaro 2.conf";
}

void writeTextFile(const QString& path, const QByteArray& content)
{
    // The machine and preferences folders may not exist yet in a fresh home, so the folder is
    // created before the write.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(userSettingsFile()); }

    void freshAccountGivesDefaults()
    {
        QVERIFY(isLoggerEnabled());
        QVERIFY(isCrashReportSent());
        QVERIFY(isStatisticSent());
        QCOMPARE(getLogLevel(), QString("D"));
        QVERIFY(isFirstLaunch());
        QCOMPARE(getLastLaunchMode(), QString());
        QCOMPARE(crashCounterForPlugin("PS"), 0);
        QCOMPARE(getSettingsValue("OrvoAppLanguage", 1033).toInt(), 1033);
    }

    void settersStoreTextFlagsInTheIniFile()
    {
        setStatisticSent(false);
        setCrashReportSent(true);
        setLoggerEnabled(false);
        setLastLaunchMode("LR");
        setNotFirstLaunch();

        // The raw file is read, so the flags are checked as the stored texts "0" and "1", not only
        // through the getters.
        QSettings ini(userSettingsFile(), QSettings::IniFormat);
        QCOMPARE(ini.value("OrvoSendStat").toString(), QString("0"));
        QCOMPARE(ini.value("OrvoSentCrashReport").toString(), QString("1"));
        QCOMPARE(ini.value("loggerEnabled").toString(), QString("0"));
        QCOMPARE(ini.value("app_launchMode").toString(), QString("LR"));
        QCOMPARE(ini.value("app_launched").toInt(), 1);
        QVERIFY(!isFirstLaunch());
        QVERIFY(!isStatisticSent());
        QVERIFY(!isLoggerEnabled());
    }

    void storedFlagTexts_data()
    {
        // False texts match regardless of case, as "FALSE" and "No" show; an empty text counts as
        // true, like the default on a fresh account.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("0") << QVariant("0") << false;
        QTest::newRow("false") << QVariant("false") << false;
        QTest::newRow("FALSE") << QVariant("FALSE") << false;
        QTest::newRow("No") << QVariant("No") << false;
        QTest::newRow("off") << QVariant("off") << false;
        QTest::newRow("bool false") << QVariant(false) << false;
        QTest::newRow("1") << QVariant("1") << true;
        QTest::newRow("empty") << QVariant("") << true;
        QTest::newRow("yes") << QVariant("yes") << true;
        QTest::newRow("bool true") << QVariant(true) << true;
    }

    // A refusal stored in any common form must never read as consent.
    void storedFlagTexts()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        for (const char* key : {"OrvoSendStat", "OrvoSentCrashReport", "loggerEnabled"})
            setSettingsValue(key, stored);
        QCOMPARE(isStatisticSent(), expected);
        QCOMPARE(isCrashReportSent(), expected);
        QCOMPARE(isLoggerEnabled(), expected);
    }

    void emptyLogLevelReadsAsDebug()
    {
        // An empty level reads back as D, the same as on a fresh account; any other text comes
        // back as stored.
        setLogLevel("");
        QCOMPARE(getLogLevel(), QString("D"));
        setLogLevel("Error");
        QCOMPARE(getLogLevel(), QString("Error"));
    }

    void crashCounters()
    {
        // No launch mode is set after init, so this counter is stored under crashCounter_ with
        // nothing after the underscore.
        incrementCrashCounter();
        QCOMPARE(CSettings().value("crashCounter_").toInt(), 1);

        // With mode PS the key becomes crashCounter_PS, and the two increments give 2.
        setLastLaunchMode("PS");
        incrementCrashCounter();
        incrementCrashCounter();
        QCOMPARE(crashCounterForPlugin("PS"), 2);
        crashCounterReset("PS");
        QCOMPARE(crashCounterForPlugin("PS"), 0);
        // A reset removes the key instead of storing 0.
        QVERIFY(!CSettings().contains("crashCounter_PS"));
    }

    void userIdIsCreatedOnceAndKept()
    {
        const QString first = getUserID();
        // The identifier is a lower-case UUID in 8-4-4-4-12 form, without braces.
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                    .match(first)
                    .hasMatch());
        QCOMPARE(getUserID(), first);

        // The identifier lives in a file of its own, which init does not delete.
        const QString storeFile = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + "/OrvoLabs.conf";
        QCOMPARE(QSettings(storeFile, QSettings::IniFormat).value("UserID").toString(), first);

        // The identifier is kept for the whole process, even if the store goes away.
        QVERIFY(QFile::remove(storeFile));
        QCOMPARE(getUserID(), first);
    }

    void installedComponentsCountOnlyExactlyOne()
    {
        // Only a value of exactly 1 marks a component as installed: true and 2 do not, and fields
        // whose keys are absent stay false. The version list is copied as it stands, and the file
        // is removed again at the end.
        writeTextFile(machineSettingsFile(),
                      "[General]\n"
                      "ORVOLRINSTALLEDVERLIST=5.0 6.0\n"
                      "ORVOCS332INSTALLED=true\n"
                      "ORVOCS432INSTALLED=0\n"
                      "ORVOCS432FOR64INSTALLED=1\n"
                      "ORVOCS464INSTALLED=2\n"
                      "ORVOCC64INSTALLED=1\n"
                      "ORVOEL1232FOR64INSTALLED=1\n");
        SInstalledComponents components;
        GetInstalledComponents(components);
        QCOMPARE(components.lightroomVersions, QString("5.0 6.0"));
        QVERIFY(!components.cs3x32);
        QVERIFY(components.cs4x32);
        QVERIFY(!components.cs4x64);
        QVERIFY(components.ccx64);
        QVERIFY(components.el12);
        QVERIFY(!components.el11);
        QVERIFY(!components.cc2014x64);
        QFile::remove(machineSettingsFile());
    }

    void preferencesFile()
    {
        const QString path = getPreferencesFilePath();
        QCOMPARE(path, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + "/Orvo Labs/Orvo Lumaro 2/preferences.ini");
        // With no preferences file the fallback is returned, and a key with an empty value falls
        // back as well.
        QCOMPARE(CSettings::getStringFromPreferencesFile("server", "fallback"), QString("fallback"));
        writeTextFile(path, "[General]\nserver=example.test\nempty=\n");
        QCOMPARE(CSettings::getStringFromPreferencesFile("server", "fallback"), QString("example.test"));
        QCOMPARE(CSettings::getStringFromPreferencesFile("empty", "fallback"), QString("fallback"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
