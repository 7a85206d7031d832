// The about dialog's texts, size and Close button, and the vertical label.

#include "baseDialogs/aboutDlg.h"
#include "baseDialogs/verticalLabel.h"
#include "utilsDll/webRedirect.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using ORVO_lmrv2::CAboutDlg;

namespace {

// Returns a marker that names the missing label instead of an empty text, so a failed QCOMPARE
// shows which object name was not found.
QString labelText(QWidget& dialog, const char* name)
{
    QLabel* label = dialog.findChild<QLabel*>(name);
    return label ? label->text() : QString("<no label %1>").arg(name);
}

// Bounds of the pixels that differ from the background colour.
QRect paintedArea(const QImage& picture, QRgb background)
{
    // Starts null. Each union with a differing one-pixel rectangle grows it to their bounding box,
    // and a picture with no such pixel yields an empty rect.
    QRect area;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != background)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class TestAboutDlg : public QObject
{
    Q_OBJECT

private slots:
    void showsProductVersionAndTagLineAtItsFixedSize()
    {
        CAboutDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QString("aboutDlg"));
        QCOMPARE(dialog.getObjectName(), QString("aboutDlg"));
        QVERIFY(dialog.canUseInAATSignalService());
        QCOMPARE(dialog.size(), QSize(540, 508));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.windowTitle(), QString("About Orvo Lumaro 2"));

        QCOMPARE(labelText(dialog, "label_1"), QString("Orvo Lumaro 2"));
        QCOMPARE(labelText(dialog, "aboutLabel"), QString("Version 2.5.2 / Build 37"));
        QCOMPARE(labelText(dialog, "label_3"), QString("Straight lines, true proportions"));
        QVERIFY(dialog.findChild<QLabel*>("label_3")->styleSheet().contains("font-size: 20px"));

        // Everything fits into the fixed size.
        QPushButton* close = dialog.findChild<QPushButton*>("buttonClose");
        QVERIFY(close && close->isVisible());
        // Maps Close's lower right corner into dialog coordinates; being inside the dialog's rect
        // means the fixed size does not cut the button off.
        QVERIFY(dialog.rect().contains(close->mapTo(&dialog, close->rect().bottomRight())));
        QCOMPARE(close->size(), QSize(98, 25));
        QVERIFY(close->isDefault());
        // 44 × 362 is also the size the paint test below uses, so its expected bounds hold for the
        // label as the dialog lays it out.
        QCOMPARE(dialog.findChild<QWidget*>("verticalLabel")->size(), QSize(44, 362));
    }

    void noticesLinkAndCredits()
    {
        CAboutDlg dialog;
        const QString link = labelText(dialog, "lbVisitOrvoHomePage");
        // On failure the whole label text is printed. The expected href comes from the same
        // redirect call the constructor uses.
        QVERIFY2(link.contains(QString("href=\"%1\"").arg(ORVO_lmrv2::getWebRedirectUrl(ORVO_lmrv2::HomePage, true))),
                 qPrintable(link));
        QVERIFY(dialog.findChild<QLabel*>("lbVisitOrvoHomePage")->openExternalLinks());

        const QString notices = labelText(dialog, "lbVisitOrvoPatentsPage");
        QVERIFY2(notices.contains("Orvo Lumaro is protected"), qPrintable(notices));
        // No placeholder left means noticesText filled the template's %1.
        QVERIFY(!notices.contains("%1"));
        QVERIFY(notices.contains("liblensfun-data-v1"));
        QVERIFY(notices.contains("CC BY-SA 3.0"));
        QVERIFY(!dialog.styleSheet().isEmpty());
    }

    void productNameTakesAnAddition()
    {
        CAboutDlg dialog;
        dialog.updateProductName(QString());
        QCOMPARE(labelText(dialog, "label_1"), QString("Orvo Lumaro 2"));
        dialog.updateProductName("Photoshop plug-in");
        QCOMPARE(labelText(dialog, "label_1"), QString("Orvo Lumaro 2 Photoshop plug-in"));
    }

    void closeEndsTheModalRun()
    {
        CAboutDlg dialog;
        QString focused;
        // A zero-delay timer fires only after exec() has started its event loop, so it records the
        // focus that myExec set.
        QTimer::singleShot(0, &dialog, [&dialog, &focused] {
            QWidget* focus = dialog.focusWidget();
            focused = focus ? focus->objectName() : QString();
            QTest::keyClick(focus, Qt::Key_Space); // the focused button
        });
        // The click on Close must end the modal loop with Rejected; without it, exec() would not
        // return.
        QCOMPARE(dialog.myExec(), int(QDialog::Rejected));
        QCOMPARE(focused, QString("buttonClose"));
    }

    void verticalLabelTurnsItsHints()
    {
        QLabel plain("Orvo Labs");
        CVerticalLabel vertical("Orvo Labs");
        // Comparing with a plain QLabel of the same text shows that the hints are exactly
        // transposed, with nothing added.
        QCOMPARE(vertical.sizeHint(), plain.sizeHint().transposed());
        QCOMPARE(vertical.minimumSizeHint(), plain.minimumSizeHint().transposed());
    }

    void verticalLabelPaintsFromTheLowerEdgeUpwards()
    {
        CVerticalLabel label("Orvo Labs");
        QFont font = label.font();
        font.setPixelSize(20);
        label.setFont(font);
        label.setLeftMargin(12);
        label.setTopMargin(2);
        label.setStyleSheet("color: black");
        // These margins and this size are the ones the about dialog gives its vertical label.
        label.resize(44, 362);

        QImage picture(label.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        // Without DrawWindowBackground the background is not filled, so only the text's pixels
        // differ from the white fill.
        label.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        const QRect text = paintedArea(picture, qRgb(255, 255, 255));
        QVERIFY(!text.isEmpty());
        // The text starts 12 pixels above the lower edge and runs upwards...
        QVERIFY2(text.bottom() <= 362 - 12 && text.bottom() >= 362 - 12 - 4, qPrintable(QString::number(text.bottom())));
        QVERIFY(text.height() > text.width());
        // ...with its base line 20 + 2 pixels right of the left edge: letters lie left of it.
        QVERIFY2(text.right() <= 22 + 6 && text.right() >= 22 - 2, qPrintable(QString::number(text.right())));
        // The letters reach more than 8 pixels left of the base line, which shows they stand on it
        // with their tops towards the left edge.
        QVERIFY(text.left() < 22 - 8);
    }
};

QTEST_MAIN(TestAboutDlg)
#include "tst_aboutDlg.moc"
