// The horizon tool end to end: a line laid along a slanted feature of a
// real picture, applied through the host and rendered by our engine; the
// expectation is the feature's own slope, not the code's formulas.

#include "horizonFixture.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtMath>

namespace {

const QSize kPicture(640, 480);
const double kSlopeDegrees = 5;

// The ends of the feature: its right end higher by 5 degrees.
QPointF featureStart()
{
    return QPointF(160, 300);
}

QPointF featureEnd()
{
    return featureStart() + QPointF(320, -320 * std::tan(qDegreesToRadians(kSlopeDegrees)));
}

double degreesOf(const QLineF& line)
{
    return qRadiansToDegrees(std::atan2(-line.dy(), line.dx()));
}

} // namespace

class TestHorizonEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;

private slots:
    void initTestCase()
    {
        QImage picture(kPicture, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(featureStart(), featureEnd());
        painter.end();
        QVERIFY(picture.save(m_folder.filePath("slanted.jpg"), "JPG", 95));
    }

    void init() { QVERIFY(openAndPreview(*engineApplication()->engine(), m_folder.filePath("slanted.jpg"))); }

    // Both ends laid on the feature in the pair of views, then Apply: the
    // feature comes out level, each move costing at most two renders.
    void theLineComesOutLevel()
    {
        HorizonFixture fixture;
        QVERIFY(fixture.scenesShown);
        CProcessEngine* engine = engineApplication()->engine();
        QCOMPARE(engine->getOriginalImageSize(), kPicture);
        QCOMPARE(qAbs(degreesOf(QLineF(featureStart(), featureEnd())) - kSlopeDegrees) < 1e-9, true);
        QVERIFY(fixture.act(UserActivity::SpecificCorrectionActivated, "HorizontalCorrection"));
        QVERIFY(fixture.module->isCurrentSceneItemsBefore());

        QSignalSpy renders(engine, &CProcessEngine::loResResultImageProcessed);
        for (const auto& [node, end] : {std::make_pair(fixture.before()->leftTop, featureStart()),
                                        std::make_pair(fixture.before()->rightTop, featureEnd())}) {
            renders.clear();
            node->setPosByScript(end);
            QVERIFY(waitUntilIdle(*engine));
            QVERIFY2(renders.count() <= 2, qPrintable(QString("%1 renders").arg(renders.count())));
        }
        QVERIFY2(qAbs(fixture.module->rotationAngle() - kSlopeDegrees) < 0.05,
                 qPrintable(QString::number(fixture.module->rotationAngle())));

        CHorizonToolPane* pane = fixture.toolPane();
        QTest::mouseClick(pane->findChild<QPushButton*>("applyButton"), Qt::LeftButton);
        QVERIFY(waitUntilIdle(*engine));
        QCOMPARE(fixture.host->currentCorrectionId(), CorrectionId::Empty);
        QVERIFY(fixture.module->moduleActivity());
        QCOMPARE(fixture.undo->undoStack()->undoText(), QString("Apply and close tool"));

        const QVector<QPointF> out = engine->mapPoints({featureStart(), featureEnd()}, 0);
        const double level = degreesOf(QLineF(out[0], out[1]));
        QVERIFY2(qAbs(level) < 0.05, qPrintable(QString("%1 degrees").arg(level)));
        QVERIFY(qAbs(engineStoredParameter("KeystoningHorizon").AsDouble() - fixture.module->rotationAngle()) < 1e-6);
    }
};

QObject* createHorizonEndToEndTests()
{
    return new TestHorizonEndToEnd;
}

#include "tst_horizonEndToEnd.moc"
