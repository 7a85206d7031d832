#include "engineApplication.h"

#include "Orvo/LuaSerializer.h"
#include "engineRenderWaits.h"
#include "testPictures.h"

#include <QtTest>

EngineApplication::EngineApplication(int& argc, char** argv) : LaunchModeApplication(argc, argv)
{
}

// The engine goes before the correction engine is finalised.
EngineApplication::~EngineApplication()
{
    m_engine.reset();
}

CProcessEngine* EngineApplication::engine()
{
    if (!m_engine)
        m_engine = std::make_unique<CProcessEngine>();
    return m_engine.get();
}

bool EngineApplication::openPicture(const QSize& size)
{
    TestPicture picture;
    picture.width = size.width();
    picture.height = size.height();
    const QString path = m_folder.filePath(QStringLiteral("pattern-%1x%2.jpg").arg(size.width()).arg(size.height()));
    return m_folder.isValid() && writeTestPicture(path, picture) && openAndPreview(*engine(), path);
}

void EngineApplication::closePicture()
{
    m_engine.reset();
}

Orvo::Value engineResultParameter(const std::string& key)
{
    const std::string text = engineApplication()->engine()->getAfterDictionary().toStdString();
    return Orvo::LuaSerializer(0).Read("dictionary", text).AsDictionary().GetValueForKey(key);
}

int runEngineTests(int argc, char** argv, std::initializer_list<TestFactory> factories)
{
    EngineApplication application(argc, argv);
    int failures = 0;
    for (TestFactory create : factories) {
        std::unique_ptr<QObject> tests(create());
        failures += QTest::qExec(tests.get(), argc, argv);
    }
    return failures;
}
