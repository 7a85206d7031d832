// The host window on an X11 desktop: the adapter stands for the window that
// the desktop names active when it is another program's, and for none when
// it is one of this program's own windows, gone, or not named.

#include "qWinWidget.h"
#include "x11TestClient.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtTest>

class TestHostWindowX11 : public QObject
{
    Q_OBJECT

    X11TestClient m_desktop;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
        QVERIFY(m_desktop.connected());
    }

    void standsForTheActiveWindowOfAnotherProgram_data()
    {
        QTest::addColumn<QString>("active");
        QTest::addColumn<bool>("isHost");
        QTest::newRow("another program's window") << "other" << true;
        QTest::newRow("a window of this program") << "own" << false;
        QTest::newRow("a window that is gone") << "gone" << false;
        QTest::newRow("none named") << "none" << false;
    }

    void standsForTheActiveWindowOfAnotherProgram()
    {
        QFETCH(QString, active);
        QFETCH(bool, isHost);
        const QRect place(40, 30, 320, 200);
        QWidget own;
        own.setGeometry(place);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        xcb_window_t window = 0;
        if (active == "other")
            window = m_desktop.createWindow(place.x(), place.y(), place.width(), place.height());
        else if (active == "own")
            window = xcb_window_t(own.winId());
        else if (active == "gone")
            window = m_desktop.windowNeverMade();
        if (window)
            m_desktop.setProperty(m_desktop.root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 32, &window, 1);
        else
            m_desktop.deleteProperty(m_desktop.root(), "_NET_ACTIVE_WINDOW");

        QWinWidget adapter;
        QCOMPARE(adapter.parentWindow(), quintptr(isHost ? window : 0));
        // Over the host window: a dialog centred on the adapter is centred on it.
        QCOMPARE(adapter.geometry(), isHost ? place : QRect());
    }
};

QTEST_MAIN(TestHostWindowX11)
#include "tst_hostWindowX11.moc"
