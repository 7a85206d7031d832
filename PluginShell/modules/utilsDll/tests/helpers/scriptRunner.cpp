// A small program that runs a test script the way the application does:
//   scriptRunner --script <file.js>   or   scriptRunner --script=<file.js>
// It shows a window named "mainWindow" with a few controls, exposes it, the
// message boxes, the file dialogs and a prompts object to the script, runs
// the script when the window shows and quits when the harness says the test
// finished. A failing script ends the process with exit code 1.

#include "scriptedPrompts.h"

#include "utilsDll/messageBox.h"
#include "utilsDll/nativeDialogs.h"
#include "utilsDll/scripting.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int kPassLingerMs = 20;

QString scriptPathFrom(const QStringList& arguments)
{
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith("--script="))
            return arguments.at(i).mid(int(qstrlen("--script=")));
        if (arguments.at(i) == "--script" && i + 1 < arguments.size())
            return arguments.at(i + 1);
    }
    return QString();
}

// A window with one control of each kind the script slots look up.
void buildControls(QWidget& window)
{
    window.setObjectName("mainWindow");
    auto* layout = new QVBoxLayout(&window);

    auto* nameEdit = new QLineEdit(&window);
    nameEdit->setObjectName("nameEdit");
    layout->addWidget(nameEdit);

    auto* applyButton = new QPushButton("Apply", &window);
    applyButton->setObjectName("applyButton");
    QObject::connect(applyButton, &QPushButton::clicked, nameEdit, [nameEdit] { nameEdit->setText("applied"); });
    layout->addWidget(applyButton);

    auto* gridCheck = new QCheckBox("Grid", &window);
    gridCheck->setObjectName("gridCheck");
    layout->addWidget(gridCheck);

    auto* disabledButton = new QPushButton("Disabled", &window);
    disabledButton->setObjectName("disabledButton");
    disabledButton->setEnabled(false);
    layout->addWidget(disabledButton);

    auto* zoomSlider = new QSlider(Qt::Horizontal, &window);
    zoomSlider->setObjectName("zoomSlider");
    zoomSlider->setRange(0, 100);
    layout->addWidget(zoomSlider);

    auto* fastPreview = new QAction("Fast preview", &window);
    fastPreview->setObjectName("fastPreviewAction");
    fastPreview->setCheckable(true);
    window.addAction(fastPreview);

    auto* resetAction = new QAction("Reset", &window);
    resetAction->setObjectName("resetAction");
    QObject::connect(resetAction, &QAction::triggered, zoomSlider, [zoomSlider] { zoomSlider->setValue(0); });
    window.addAction(resetAction);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QSharedPointer<ORVO_lmrv2::CScripting> harness = ORVO_lmrv2::CScripting::getInstance();
    harness->setPathToScript(scriptPathFrom(application.arguments()));
    // The tests read the report and the exit code, not the window after "PASS".
    harness->setPassLinger(kPassLingerMs);
    ORVO_lmrv2::CMessageBox::initializeScripting();

    QWidget window;
    buildControls(window);
    ScriptedPrompts prompts;
    harness->makeObjectScriptable("mainWindow", &window);
    harness->makeObjectScriptable("nativeDialogs", ORVO_lmrv2::CNativeDialogs::getInstance().data());
    harness->makeObjectScriptable("prompts", &prompts);
    QObject::connect(harness.data(), &ORVO_lmrv2::CScripting::testFinished, &window, &QWidget::close);

    window.show();
    harness->startScript();
    return application.exec();
}
