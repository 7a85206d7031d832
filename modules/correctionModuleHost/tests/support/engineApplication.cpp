/*
 * Supplies the test programs' application object and its helpers. It creates the process engine
 * lazily, writes pattern pictures to a temporary folder and opens them in that engine, and reads
 * parameters back by parsing the engine's dictionary text with the Lua serializer. runEngineTests
 * removes a "-class Name" pair from the arguments, builds one EngineApplication and runs each
 * given test class through QTest::qExec with the remaining arguments.
 */
#include "engineApplication.h"

#include "Orvo/LuaSerializer.h"
#include "engineRenderWaits.h"
#include "interfaces/stateBlob.h"
#include "testPictures.h"

#include <QtTest>

#include <vector>

EngineApplication::EngineApplication(int& argc, char** argv) : LaunchModeApplication(argc, argv)
{
}

// The engine goes before the correction engine is finalised.
EngineApplication::~EngineApplication()
{
    // Runs in the destructor body, so the engine is destroyed before every member, m_session
    // included, and before the base class.
    m_engine.reset();
}

CProcessEngine* EngineApplication::engine()
{
    // Created on first use; after closePicture, the next call makes a fresh engine with no
    // picture.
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
    // The checks short-circuit, so nothing is written when the temporary folder is invalid. A size
    // of 160x120 gives pattern-160x120.jpg.
    return m_folder.isValid() && writeTestPicture(path, picture) && openAndPreview(*engine(), path);
}

void EngineApplication::closePicture()
{
    m_engine.reset();
}

Orvo::Value engineResultParameter(const std::string& key)
{
    const std::string text = engineApplication()->engine()->getAfterDictionary().toStdString();
    // The text is parsed as a Lua dictionary, and the key is looked up in it.
    return Orvo::LuaSerializer(0).Read("dictionary", text).AsDictionary().GetValueForKey(key);
}

Orvo::Value engineStoredParameter(const std::string& key)
{
    // Reads the "result" entry of the engine's own state blob, which holds the parameters as
    // stored, defaults included.
    const QString text = readStateBlob(engineApplication()->engine()->serialize()).value("result").toString();
    return Orvo::LuaSerializer(0).Read("result", text.toStdString()).AsDictionary().GetValueForKey(key);
}

int runEngineTests(int argc, char** argv, std::initializer_list<TestFactory> factories)
{
    QByteArray onlyClass;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        // A trailing "-class" with no name after it is kept and passed on like any other argument.
        if (QByteArray(argv[i]) == "-class" && i + 1 < argc) {
            onlyClass = argv[++i];
            continue;
        }
        arguments.push_back(argv[i]);
    }
    // count excludes the null terminator pushed next, so arguments stays null-terminated, as argv
    // must be.
    int count = int(arguments.size());
    arguments.push_back(nullptr);

    // QCoreApplication takes argc by reference and may remove the arguments it handles, so the
    // same count and array are then handed to qExec.
    EngineApplication application(count, arguments.data());
    int failures = 0;
    bool ran = false;
    for (TestFactory create : factories) {
        // Every factory's object is created, even one skipped below, and it is destroyed at the
        // end of its iteration.
        std::unique_ptr<QObject> tests(create());
        if (!onlyClass.isEmpty() && onlyClass != tests->metaObject()->className())
            continue;
        ran = true;
        failures += QTest::qExec(tests.get(), count, arguments.data());
    }
    // Returns 1 when no class ran, as with a -class name that matches none, so such a run counts
    // as failed.
    return ran ? failures : 1;
}
