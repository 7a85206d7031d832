// The window's point commands for test scripts: a script finds a perspective
// node or a crop handle by its object name, reads where it stands and moves
// it as a drag of the user would.

#include "mainWindow.h"

#include "baseImageView/baseGraphicsScene.h"
#include "qzBaseCorrection/rectangleNode.h"
#include "qzCropCorrection/cropPoint.h"
#include "utilsDll/scripting.h"

#include <QCryptographicHash>
#include <QGraphicsView>
#include <QImage>

#include <cmath>

namespace {

struct ScriptPoint
{
    CRectangleNode* node = nullptr;
    CCropPoint* cropHandle = nullptr;

    bool found() const { return node || cropHandle; }
    QPointF position() const { return node ? node->pos() : cropHandle->pos(); }
};

template <class Item>
Item* itemNamed(QGraphicsScene* scene, const QString& name)
{
    if (!scene)
        return nullptr;
    for (QGraphicsItem* item : scene->items()) {
        auto* named = dynamic_cast<Item*>(item);
        if (named && named->objectName() == name)
            return named;
    }
    return nullptr;
}

ScriptPoint findScriptPointOn(QGraphicsScene* scene, const QString& name)
{
    ScriptPoint point;
    point.node = itemNamed<CRectangleNode>(scene, name);
    if (!point.node)
        point.cropHandle = itemNamed<CCropPoint>(scene, name);
    return point;
}

// Nodes of the after picture have names beginning "After"; crop handles live
// only on the after picture.
ScriptPoint findScriptPoint(QGraphicsScene* before, QGraphicsScene* after, const QString& name)
{
    ScriptPoint point;
    point.node = itemNamed<CRectangleNode>(name.startsWith(QLatin1String("After")) ? after : before, name);
    if (!point.node)
        point.cropHandle = itemNamed<CCropPoint>(after, name);
    return point;
}

QScriptValue scriptPosition(const QPointF& position)
{
    QScriptValue value = ORVO_lmrv2::CScripting::getInstance()->getEngine()->newObject();
    value.setProperty(QStringLiteral("x"), position.x());
    value.setProperty(QStringLiteral("y"), position.y());
    return value;
}

} // namespace

QScriptValue CMainWindow::getPointPosition(const QString& name)
{
    const ScriptPoint point = findScriptPoint(m_beforeScene, m_afterScene, name);
    if (!point.found())
        return QScriptValue();
    return scriptPosition(point.position());
}

QScriptValue CMainWindow::getPointInView(const QString& viewName, const QString& name)
{
    auto* view = findChild<QGraphicsView*>(viewName);
    const ScriptPoint point = findScriptPointOn(view ? view->scene() : nullptr, name);
    if (!point.found())
        return QScriptValue();
    return scriptPosition(view->mapFromScene(point.position()));
}

QString CMainWindow::afterPreviewDigest()
{
    const QImage shown = m_afterScene ? m_afterScene->shownPreview() : QImage();
    if (shown.isNull())
        return QString();
    QCryptographicHash digest(QCryptographicHash::Sha1);
    const int rowBytes = shown.width() * shown.depth() / 8;
    for (int y = 0; y < shown.height(); ++y)
        digest.addData(reinterpret_cast<const char*>(shown.constScanLine(y)), rowBytes);
    return QString::fromLatin1(digest.result().toHex());
}

bool CMainWindow::movePoint(const QString& name, int x, int y)
{
    const ScriptPoint point = findScriptPoint(m_beforeScene, m_afterScene, name);
    if (point.node)
        point.node->setPosByScript(QPointF(x, y));
    else if (point.cropHandle)
        point.cropHandle->moveByScript(QPointF(x, y));
    return point.found();
}

// The fractions are of the picture file's size, so a script states a point of
// the picture whatever size the engine shows it at.
bool CMainWindow::movePointNormalized(const QString& name, const QString& picturePath, float nx, float ny)
{
    const QImage picture(picturePath);
    if (picture.isNull())
        return false;
    const float x = float(picture.width()) * nx;
    const float y = float(picture.height()) * ny;
    return movePoint(name, int(std::lround(x)), int(std::lround(y)));
}

QScriptValue CMainWindow::getScenePointAt(const QString& viewName, int x, int y)
{
    auto* view = findChild<QGraphicsView*>(viewName);
    return view ? scriptPosition(view->mapToScene(QPoint(x, y))) : QScriptValue();
}
