// What the user sees and touches of the crop on the after view: the mask, the
// size label, the frame's look and keys, and the tool pane with its grid box
// and mask-opacity slider.

#include "cropSession.h"

#include "qzCropCorrection/cropOverlayOpacitySlider.h"
#include "qzCropCorrection/cropOverlayRect.h"
#include "qzCropCorrection/cropSizeLabel.h"
#include "qzCropCorrection/cropToolPane.h"

#include <QCheckBox>
#include <QGraphicsLineItem>
#include <QPushButton>
#include <QSlider>

#include <memory>

namespace {

template <class Item>
Item* itemOf(const CropSession& session)
{
    for (QGraphicsItem* item : session.after.scene.items())
        if (auto* found = dynamic_cast<Item*>(item))
            return found;
    return nullptr;
}

// The after view as the user sees it.
QImage shownAfterView(CropSession& session)
{
    session.after.scene.setBackgroundBrush(Qt::white);
    return session.after.view.viewport()->grab().toImage();
}

int gridLinesShown(const CropSession& session)
{
    int shown = 0;
    QGraphicsItemGroup* group = session.host->afterSceneItemsGroup(CorrectionId::Crop);
    for (QGraphicsItem* item : group->childItems())
        if (dynamic_cast<QGraphicsLineItem*>(item) && item->isVisibleTo(group))
            ++shown;
    return shown;
}

struct PaneSession : CropSession
{
    std::unique_ptr<QWidget> widget{crop->createToolPaneWidget(nullptr)};
    CCropToolPane* pane = qobject_cast<CCropToolPane*>(widget.get());
    CropOverlayOpacitySlider* opacity() const
    {
        return pane->findChild<CropOverlayOpacitySlider*>("slBackgroundOpacity");
    }
    QCheckBox* gridBox() const { return pane->findChild<QCheckBox*>("checkBoxShowGrid"); }
};

} // namespace

class TestCropItems : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (cropEngine()->getOriginalImageSize() != QSize(400, 300))
            QVERIFY(engineApplication()->openPicture(QSize(400, 300)));
    }

    // The mask darkens the picture outside the crop by the slider's value
    // and leaves the crop bright.
    void theMaskDarkensAroundTheCrop_data()
    {
        QTest::addColumn<int>("opacity");
        QTest::addColumn<int>("alpha");
        QTest::newRow("default") << 100 << 155;
        QTest::newRow("above the range") << 300 << 0;
        QTest::newRow("below the range") << -5 << 255;
    }
    void theMaskDarkensAroundTheCrop()
    {
        QFETCH(int, opacity);
        QFETCH(int, alpha);
        CropSession session;
        session.cropByHand();
        session.placeFrame(QRectF(100, 80, 200, 140));
        CCropOverlayRect* mask = itemOf<CCropOverlayRect>(session);
        QVERIFY(mask && mask->isVisible());
        mask->setBackgroundOpacity(opacity);
        QCOMPARE(mask->maskAlpha(), alpha);
        session.host->afterSceneItemsGroup(CorrectionId::Crop)->hide();

        const QImage shown = shownAfterView(session);
        const QPoint inside = session.after.at(QPointF(200, 150));
        const QPoint outside = session.after.at(QPointF(40, 40));
        QCOMPARE(QColor(shown.pixel(inside)), QColor(Qt::white));
        QCOMPARE(qRed(shown.pixel(outside)), 255 - alpha);
    }

    // The frame: one-pixel handles and outline around the crop, blue once it
    // has the keyboard; grid lines at the thirds.
    void theFrameAsDrawn()
    {
        CropSession session;
        session.cropByHand();
        session.crop->setRatio(-1);
        session.placeFrame(QRectF(100, 80, 210, 150));
        session.after.scene.setBackgroundBrush(Qt::black);
        itemOf<CCropOverlayRect>(session)->hide();
        QImage shown = session.after.view.viewport()->grab().toImage();
        auto at = [&](const QPointF& point) { return QColor(shown.pixel(session.after.at(point))); };
        QCOMPARE(at(QPointF(100, 80)), QColor(Qt::white));
        QCOMPARE(at(QPointF(310, 155)), QColor(Qt::white));
        QCOMPARE(at(QPointF(200, 40)), QColor(Qt::black));
        QCOMPARE(at(QPointF(140, 130)), QColor(Qt::black));
        QCOMPARE(gridLinesShown(session), 4);

        session.frame()->mainRect()->setFocus();
        shown = session.after.view.viewport()->grab().toImage();
        QCOMPARE(at(QPointF(200, 80)), QColor(61, 166, 231));
        session.crop->setShowGrid(false);
        QCOMPARE(gridLinesShown(session), 0);
    }

    // Arrow keys move the frame one unit per press, two held together
    // diagonally; each key let go of is one undo step, the releases of its
    // auto-repeat none.
    void theFrameMovesByTheArrowKeys()
    {
        CropSession session;
        session.cropByHand();
        session.crop->setRatio(-1);
        session.placeFrame(QRectF(100, 80, 200, 140));
        session.frame()->mainRect()->setFocus();
        const int stepsBefore = session.undo->undoStack()->count();

        session.after.key(Qt::Key_Left);
        session.after.key(Qt::Key_Up);
        QCOMPARE(session.frameRect().topLeft(), QPointF(98, 79));
        session.after.key(Qt::Key_Left, QEvent::KeyRelease, true);
        session.after.key(Qt::Key_Left, QEvent::KeyPress, true);
        QCOMPARE(session.frameRect().topLeft(), QPointF(97, 78));
        session.after.key(Qt::Key_Left, QEvent::KeyRelease);
        session.after.key(Qt::Key_Up, QEvent::KeyPress, true);
        session.after.key(Qt::Key_Up, QEvent::KeyRelease);
        session.after.key(Qt::Key_Shift);
        QCOMPARE(session.frameRect().topLeft(), QPointF(97, 77));
        QCOMPARE(session.undoTexts().mid(stepsBefore),
                 QStringList({"Crop rect moved be keyboard", "Crop rect moved be keyboard"}));
    }

    // The label shows the crop's size beside its bottom-right corner, on the
    // other side where the scene ends, and never when the user turned it off.
    void theSizeLabel()
    {
        CropSession session;
        session.cropByHand();
        session.crop->setRatio(-1);
        CCropSizeLabel* label = itemOf<CCropSizeLabel>(session);
        QVERIFY(label);
        session.placeFrame(QRectF(50, 40, 200, 100));
        QCOMPARE(label->text(), QString("200 x 100 px"));
        QVERIFY(label->isVisible());
        QCOMPARE(label->pos(), QPointF(260, 150));
        session.placeFrame(QRectF(150, 150, 240, 140));
        QVERIFY(label->pos().x() < 390 && label->pos().y() < 290);

        label->hide();
        ORVO_lmrv2::CSettings().setValue("showImageSize", false);
        session.placeFrame(QRectF(50, 40, 200, 100));
        session.crop->showCropSizeLabel();
        QVERIFY(!label->isVisible());
    }

    // Hovering any crop item shows the whole frame hovered until the pointer
    // has left every one of them.
    void hoveringTheFrame()
    {
        CropSession session;
        CCropGraphicsRect* frame = session.frame();
        CCropPoint* corner = session.handle("CropLeftTop");
        frame->onItemEntered(corner);
        frame->onItemEntered(frame->mainRect());
        frame->onItemLeaved(corner);
        QCOMPARE(corner->brush().color(), QColor(255, 255, 255, 150));
        QCOMPARE(frame->mainRect()->pen().style(), Qt::SolidLine);
        frame->onItemLeaved(frame->mainRect());
        QCOMPARE(corner->brush().color().alpha(), 0);
        QCOMPARE(frame->mainRect()->pen().dashPattern(), QVector<qreal>({5, 5}));
    }

    // The pane: the opacity in its tool tip, a double click back to 100, the
    // grid box stored; neither records an undo step, Apply and Reset do.
    void theToolPane()
    {
        PaneSession session;
        QVERIFY(session.pane && session.opacity() && session.gridBox());
        session.openCropTool();
        QSlider* slider = session.opacity()->findChild<QSlider*>();
        QCOMPARE(slider->value(), 100);
        QCOMPARE(slider->toolTip(), QString(" 39% "));
        QVERIFY(session.gridBox()->isChecked());
        const int stepsBefore = session.undo->undoStack()->count();

        slider->setValue(255);
        QCOMPARE(slider->toolTip(), QString(" 100% "));
        QCOMPARE(itemOf<CCropOverlayRect>(session)->maskAlpha(), 0);
        QTest::mouseDClick(slider, Qt::LeftButton);
        QCOMPARE(slider->value(), 100);
        QCOMPARE(ORVO_lmrv2::CSettings().value("CropOverlayOpacity").toInt(), 100);
        QCOMPARE(itemOf<CCropOverlayRect>(session)->maskAlpha(), 155);
        session.gridBox()->click();
        QCOMPARE(gridLinesShown(session), 0);
        QCOMPARE(ORVO_lmrv2::CSettings().value("cropPanelShowGrid").toBool(), false);
        QCOMPARE(session.undo->undoStack()->count(), stepsBefore);

        session.pane->findChild<QPushButton*>("resetButton")->click();
        session.pane->findChild<QPushButton*>("applyButton")->click();
        QCOMPARE(session.host->currentCorrectionId(), CorrectionId::Empty);
        QCOMPARE(session.undoTexts().mid(stepsBefore).first(), QString("Reset tool"));
        QVERIFY(session.undoTexts().mid(stepsBefore).contains("Apply and close tool"));

        // The next pane starts with the stored choices.
        std::unique_ptr<QWidget> next(session.crop->createToolPaneWidget(nullptr));
        QVERIFY(!next->findChild<QCheckBox*>("checkBoxShowGrid")->isChecked());
        QCOMPARE(next->findChild<QSlider*>()->value(), 100);
        session.crop->setShowGrid(true);
        QCOMPARE(gridLinesShown(session), 4);
    }
};

QObject* createCropItemsTests()
{
    return new TestCropItems;
}

#include "tst_cropItems.moc"
