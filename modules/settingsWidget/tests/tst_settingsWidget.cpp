// The settings column with the five corrections' outside panels, over the
// real host.

#include "settingsWidget/settingsWidget.h"

#include "baseUIPanelWidget/outsidePanelWidget.h"
#include "correctionModuleHost/correctionModuleHost.h"
#include "engineApplication.h"
#include "qzBaseCorrection/baseCorrectionSettings.h"
#include "recordingModule.h"
#include "utilsDll/settings.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A settings panel with line edits numbered for the column's focus order.
class NumberedPanel : public CBaseCorrectionSettings
{
    Q_OBJECT

public:
    NumberedPanel(ICorrectionModuleHost* host, const QString& moduleId, QWidget* parent, const QList<int>& numbers)
        : CBaseCorrectionSettings(host, moduleId, parent)
    {
        auto* layout = new QVBoxLayout(this);
        for (int number : numbers) {
            auto* edit = new QLineEdit(this);
            edit->setObjectName(QStringLiteral("edit%1").arg(number));
            edit->setProperty("settingsFocusNumber", number);
            layout->addWidget(edit);
        }
    }

public slots:
    void modulesStateWasChanged() override {}
    void onShowAdditionalOptions(bool) override {}
};

class PanelModule : public RecordingModule
{
    Q_OBJECT

public:
    PanelModule(const QString& id, int order, QStringList& calls, const QList<int>& numbers)
        : RecordingModule(id, order, calls), m_numbers(numbers)
    {
    }

    QWidget* createSettingsWidget(QWidget* parent) override
    {
        return new NumberedPanel(host(), id(), parent, m_numbers);
    }

private:
    QList<int> m_numbers;
};

const QString kPanelGuid = QStringLiteral("{A80F74CF-D5D5-432F-A719-CFF256C9DF8A}");

} // namespace

class TestSettingsWidget : public QObject
{
    Q_OBJECT

    struct Setup
    {
        QStringList calls;
        CSettingsWidget column;

        Setup()
        {
            // Panels keep their folding in the settings: each case starts from every panel open.
            ORVO_lmrv2::CSettings().clear();
            CCorrectionModuleHost::releaseInstance();
            CCorrectionModuleHost* host = CCorrectionModuleHost::instance();
            const QList<QPair<QString, int>> modules{{CorrectionId::Distortion, 0}, {CorrectionId::Anamorphosis, 1},
                                                     {CorrectionId::Horizon, 4}, {CorrectionId::Keystoning, 3},
                                                     {CorrectionId::Crop, 5}};
            // Two controls share 40: the later one in the column takes part.
            const QMap<QString, QList<int>> numbers{{CorrectionId::Distortion, {30, 10}},
                                                    {CorrectionId::Keystoning, {20, 40}},
                                                    {CorrectionId::Crop, {40}}};
            for (const auto& [id, order] : modules)
                host->addCorrectionModule(
                    boost::shared_ptr<ICorrectionModuleInterface>(new PanelModule(id, order, calls, numbers.value(id))));
            column.addCorrectionModules(host->correctionModules(), host);
            column.resize(260, 900);
        }
        ~Setup() { CCorrectionModuleHost::releaseInstance(); }

        QList<COutsidePanelWidget*> panels() const { return column.findChildren<COutsidePanelWidget*>(); }
        QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    };

private slots:
    void initTestCase() { QVERIFY(engineApplication()->openPicture(QSize(160, 120))); }

    void onePanelPerCorrectionInTheModulesOrder()
    {
        Setup setup;
        QStringList guids;
        for (COutsidePanelWidget* panel : setup.panels())
            guids << panel->property("GUID").toString();
        QCOMPARE(guids, QStringList({kPanelGuid + "Distortion", kPanelGuid + "Anamorphosis", kPanelGuid + "Keystoning",
                                     kPanelGuid + "Horizon", kPanelGuid + "Crop"}));
        QCOMPARE(setup.column.objectName(), QString("settingsWidget"));
    }

    // Collapsing a panel reports the panels' new total height; widening the
    // column widens every panel.
    void heightAndWidthFollowThePanels()
    {
        Setup setup;
        setup.column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&setup.column));
        QSignalSpy height(&setup.column, &CSettingsWidget::heightIsChanged);
        setup.panels()[2]->onSetExpanded(false);
        QVERIFY(QTest::qWaitFor([&] { return !height.isEmpty(); }));
        int total = 0;
        for (COutsidePanelWidget* panel : setup.panels())
            total += panel->height();
        QCOMPARE(height.last().first().toInt(), total + 2);

        setup.column.resize(400, 900);
        for (COutsidePanelWidget* panel : setup.panels())
            QCOMPARE(panel->minimumWidth(), 400);
    }

    // The first numbered control takes the focus when the column shows; Tab
    // then follows the numbers across the panels and wraps.
    void tabFollowsTheFocusNumbers()
    {
        Setup setup;
        setup.column.show();
        QVERIFY(QTest::qWaitForWindowActive(&setup.column));
        QCOMPARE(setup.focused(), QString("edit10"));
        QStringList walked;
        QWidget* fortieth = nullptr;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << setup.focused();
            if (walked.last() == "edit40")
                fortieth = QApplication::focusWidget();
        }
        QCOMPARE(walked, QStringList({"edit20", "edit30", "edit40", "edit10"}));
        QCOMPARE(fortieth, setup.panels().last()->findChild<QLineEdit*>("edit40"));

        // Shown again while a numbered control has the focus, the column leaves it there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The offscreen platform does not hand a window shown a second time the focus again, so
        // the check is on what the window gives the focus to once it is active.
        setup.column.hide();
        setup.column.show();
        QVERIFY(setup.column.focusWidget());
        QCOMPARE(setup.column.focusWidget()->objectName(), QString("edit20"));
    }
};

LMRV_ENGINE_TEST_MAIN(TestSettingsWidget)
#include "tst_settingsWidget.moc"
