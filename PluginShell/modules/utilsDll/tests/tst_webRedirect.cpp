// Addresses of the maker's web pages by page and default locale.

#include "utilsDll/webRedirect.h"

#include <QLocale>
#include <QtTest>

using ORVO_lmrv2::getWebRedirectUrl;
using ORVO_lmrv2::WebRedirectPage;

class TestWebRedirect : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every row and puts the default locale back to C, so the locale one row sets does
    // not reach later rows or tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The page travels as an int and is cast back to WebRedirectPage in addresses(); path is the
    // part expected after the host.
    void addresses_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("localized");
        QTest::addColumn<QString>("path");

        // The expected segment follows the locale's country for some locales (Austria gives at,
        // Canada ca, Japan jp) and is intl for others, such as Britain, the United States and
        // France.
        QTest::newRow("support, Austrian German") << "de_AT" << int(ORVO_lmrv2::SupportPage) << true
                                                  << "/at/redirect/lm/support";
        QTest::newRow("support, British English") << "en_GB" << int(ORVO_lmrv2::SupportPage) << true
                                                  << "/intl/redirect/lm/support";
        QTest::newRow("academy, American English") << "en_US" << int(ORVO_lmrv2::AcademyPage) << true
                                                   << "/intl/redirect/lm/academy";
        QTest::newRow("home, French") << "fr_FR" << int(ORVO_lmrv2::HomePage) << true
                                      << "/intl/redirect/lm/orvo_home";
        QTest::newRow("modules, Canadian French") << "fr_CA" << int(ORVO_lmrv2::ModulesPage) << true
                                                  << "/ca/redirect/lm/modules";
        // With localized false the segment is intl even though the locale is German.
        QTest::newRow("patents, not localised") << "de_DE" << int(ORVO_lmrv2::PatentsPage) << false
                                                << "/intl/redirect/lm/patents";
        // The C locale gives the segment c.
        QTest::newRow("help, C locale") << "C" << int(ORVO_lmrv2::HelpPage) << true << "/c/redirect/lm/help";
        QTest::newRow("improvement, Japanese") << "ja_JP" << int(ORVO_lmrv2::ImprovementProgramPage) << true
                                               << "/jp/redirect/lm/improvement_program";
    }

    void addresses()
    {
        QFETCH(QString, locale);
        QFETCH(int, page);
        QFETCH(bool, localized);
        QFETCH(QString, path);
        // The rows differ only through the default locale, so it is set before the call.
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(getWebRedirectUrl(WebRedirectPage(page), localized),
                 QString("http://") + ORVO_lmrv2::kMakerWebHost + path);
    }
};

// Needs no GUI application: the test uses only QLocale and strings.
QTEST_GUILESS_MAIN(TestWebRedirect)
#include "tst_webRedirect.moc"
