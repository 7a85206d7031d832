/*
 * Shows a critical error box by whichever route the process state allows. An existing widget
 * application shows it directly. With no application at all but a reachable display, a temporary
 * one is made. Every other case, including a non-widget application, writes the texts to the
 * standard error stream.
 */
#include "errorBox.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>

namespace ORVO_lmrv2 {

namespace {

bool displayReachable()
{
    // The offscreen and minimal platform plugins show nothing on screen, so a box under them
    // counts as having no display.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal"))
        return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void showModalBox(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

void showErrorBox(const ushort* title, const ushort* text)
{
    if (!title || !text)
        return;
    const QString titleText = QString::fromUtf16(title);
    const QString bodyText = QString::fromUtf16(text);
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        showModalBox(titleText, bodyText);
        return;
    }
    if (!QCoreApplication::instance() && displayReachable()) {
        // QApplication keeps references to argc and argv for its whole life, so they are static to
        // outlive it.
        static int argc = 1;
        static char name[] = "lmrv2";
        static char* argv[] = {name, nullptr};
        // Destroyed as soon as the box closes, leaving the process without an application object
        // again.
        const std::unique_ptr<QApplication> application(new QApplication(argc, argv));
        showModalBox(titleText, bodyText);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", titleText.toLocal8Bit().constData(), bodyText.toLocal8Bit().constData());
}

} // namespace ORVO_lmrv2
