// The dialog base: registration with the test harness on the first show,
// the one announcement that follows it, and the show handling of QDialog.

#include "baseDialogs/baseDialog.h"
#include "utilsDll/scripting.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using ORVO_lmrv2::CBaseDialog;
using ORVO_lmrv2::CScripting;

namespace {

// The announcement comes 100 ms after the first show; a timer of the same
// interval started later fires after it.
void letAnnouncementsArrive()
{
    bool passed = false;
    QTimer::singleShot(100, [&passed] { passed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(passed, 10000);
}

class SilentDialog : public CBaseDialog
{
public:
    bool canUseInAATSignalService() const override { return false; }
};

} // namespace

class TestBaseDialog : public QObject
{
    Q_OBJECT

    QSignalSpy m_resent{CScripting::getInstance().data(), &CScripting::resendSignal};

private slots:
    void init() { m_resent.clear(); }

    void firstShowRegistersAndAnnouncesOnce()
    {
        QCOMPARE(CBaseDialog::staticMetaObject.className(), "ORVO_NAMESPACE::CBaseDialog");
        QScriptEngine* engine = CScripting::getInstance()->getEngine();
        CBaseDialog dialog;
        dialog.setObjectName("optionsDialog");
        QVERIFY(!engine->globalObject().property("optionsDialog").isValid());

        dialog.show();
        QCOMPARE(engine->evaluate("optionsDialog.getObjectName()").toString(), QString("optionsDialog"));
        QVERIFY(m_resent.isEmpty()); // not yet: the announcement waits for the dialog to settle
        dialog.hide();
        dialog.show();
        letAnnouncementsArrive();
        QCOMPARE(m_resent.count(), 1);
        QCOMPARE(m_resent.at(0).at(0).value<QObject*>(), &dialog);
    }

    void aDialogMayStaySilent()
    {
        SilentDialog dialog;
        dialog.setObjectName("silentDialog");
        dialog.show();
        letAnnouncementsArrive();
        QVERIFY(m_resent.isEmpty());
        QVERIFY(CScripting::getInstance()->getEngine()->globalObject().property("silentDialog").isValid());
    }

    void firstDialogShownKeepsTheName()
    {
        CBaseDialog first;
        CBaseDialog second;
        first.setObjectName("saveOptionsDialog");
        second.setObjectName("saveOptionsDialog");
        first.setWindowTitle("first");
        second.setWindowTitle("second");
        first.show();
        second.show();
        QScriptEngine* engine = CScripting::getInstance()->getEngine();
        QCOMPARE(engine->evaluate("saveOptionsDialog.windowTitle").toString(), QString("first"));
    }

    void showingAgainStillPlacesTheDialog()
    {
        QWidget parent;
        parent.setGeometry(100, 100, 400, 300);
        parent.show();
        CBaseDialog dialog(&parent);
        dialog.resize(100, 80);
        dialog.show();
        const QPoint firstCentre = dialog.geometry().center();
        QVERIFY(qAbs(firstCentre.x() - parent.geometry().center().x()) <= 1);

        dialog.hide();
        parent.move(300, 250);
        dialog.show();
        // QDialog centres the dialog over its parent on every show.
        QVERIFY(qAbs(dialog.geometry().center().x() - parent.geometry().center().x()) <= 1);
        QVERIFY(qAbs(dialog.geometry().center().y() - parent.geometry().center().y()) <= 1);
    }
};

QTEST_MAIN(TestBaseDialog)
#include "tst_baseDialog.moc"
