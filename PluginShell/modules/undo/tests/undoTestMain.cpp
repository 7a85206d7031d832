// The undo tests share one application; each class builds its own controller.

#include <QApplication>
#include <QtTest>

#include <memory>

QObject* createUndoControllerTests();
QObject* createCustomUndoCommandTests();

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    int failures = 0;
    for (auto create : {createUndoControllerTests, createCustomUndoCommandTests}) {
        std::unique_ptr<QObject> tests(create());
        failures += QTest::qExec(tests.get(), argc, argv);
    }
    return failures;
}
