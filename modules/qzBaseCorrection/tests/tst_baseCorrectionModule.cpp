// The base module: its on/off flag and blob entry, its engine writes, the
// relayed state-change signal.

#include "qzBaseCorrection/baseCorrectionModule.h"

#include "correctionModuleHost/correctionModuleHost.h"
#include "dictionaryTestSupport.h"
#include "engineApplication.h"
#include "recordingModule.h"

#include <QSignalSpy>
#include <QtTest>

// `m_calls` is shared by every recording module of these tests and is never cleared.
class TestBaseCorrectionModule : public QObject
{
    Q_OBJECT

    QStringList m_calls;

private slots:
    void initTestCase() { QVERIFY(engineApplication()->openPicture(QSize(160, 120))); }
    // Drops the host singleton that the engine-write test filled.
    void cleanupTestCase() { CCorrectionModuleHost::releaseInstance(); }

    // `setModuleActivityFlag` returns true only when the flag actually changes. An empty blob
    // reads as off.
    void theFlagIsOneByteOfTheBlob()
    {
        RecordingModule module(CorrectionId::Horizon, 4, m_calls);
        QVERIFY(!module.moduleActivity());
        QCOMPARE(module.serializeBaseState(), QByteArray(1, '\0'));
        QVERIFY(module.setModuleActivityFlag(true));
        QVERIFY(!module.setModuleActivityFlag(true));
        QCOMPARE(module.serializeBaseState(), QByteArray(1, '\1'));
        QVERIFY(module.moduleActivity());

        module.deserializeBaseState(QByteArray());
        QVERIFY(!module.moduleActivity());
        module.deserializeBaseState(QByteArray(1, '\1'));
        QVERIFY(module.moduleActivity());
        QCOMPARE(module.order(), 4);
        QCOMPARE(module.getQObject(), static_cast<QObject*>(&module));
        QCOMPARE(qobject_cast<ICorrectionModuleInterface*>(&module), static_cast<ICorrectionModuleInterface*>(&module));
        QCOMPARE(qobject_cast<ISerializableInterface*>(&module), static_cast<ISerializableInterface*>(&module));
    }

    // A value equal to the stored one, in whichever number type, renders nothing.
    void engineWritesGoThroughTheHost()
    {
        // A fresh host holds only this module.
        CCorrectionModuleHost::releaseInstance();
        auto module = boost::shared_ptr<RecordingModule>(new RecordingModule(CorrectionId::Keystoning, 3, m_calls));
        CCorrectionModuleHost::instance()->addCorrectionModule(module);
        CProcessEngine* engine = engineApplication()->engine();
        QSignalSpy changed(engine, &CProcessEngine::ceParamsChanged);

        // The engine keeps keystoning keys apart from their defaults only while keystoning is on.
        module->setCEBoolProperty("KeystoningActive", true);
        module->setCEFloatPropertyFromInt("KeystoningScale", 90);
        // Two writes with new values, two `ceParamsChanged`.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(engineResultParameter("KeystoningScale").AsDouble(), 90.0);
        // 90.0 as a double, and then 90 as an int in a dictionary, both equal the stored value.
        // Neither emits, and the dictionary call returns false.
        module->setCEFloatProperty("KeystoningScale", 90.0);
        QVERIFY(!engine->addCEDictionaryParameters(dictionaryOf({{"KeystoningScale", 90}})));
        QCOMPARE(changed.count(), 2);

        module->setCEFloatProperty("KeystoningHorizon", 2.25);
        module->setCEStringProperty("KeystoningMode", "8Points");
        // A float and a string key, both new, bring the count to four.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(engineResultParameter("KeystoningHorizon").AsDouble(), 2.25);
    }

    void resetForANewPictureIsAnnounced()
    {
        RecordingModule module(CorrectionId::Crop, 5, m_calls);
        QSignalSpy announced(&module, &CBaseCorrectionModule::resetForNewImageSignal);
        module.resetForNewImage();
        QCOMPARE(announced.count(), 1);
    }
};

QObject* createBaseCorrectionModuleTests()
{
    return new TestBaseCorrectionModule;
}

#include "tst_baseCorrectionModule.moc"
