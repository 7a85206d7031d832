// The harness's slots that scripts use to look at the interface, files,
// pictures and settings.

#include "utilsDll/scripting.h"

#include "utilsDll/drawingUtils.h"
#include "utilsDll/settings.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QAbstractSlider>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {

// Files are read and compared in blocks of this many bytes, so neither file is ever held whole in
// memory; a pair of 1300-byte files is compared as 512, 512 and 276 bytes.
const qint64 kFileCompareBlockSize = 512;

// Searches the widget's children recursively by object name. A null widget or an empty name gives
// null, because findChild with an empty name would match the first child of that type.
template <class Child>
Child* findNamedChild(QWidget* widget, const QString& name)
{
    if (!widget || name.isEmpty())
        return nullptr;
    return widget->findChild<Child*>(name);
}

// A state of the named child of type Child, else of the named child action,
// else false.
template <class Child>
bool itemState(QWidget* widget, const QString& name, bool (Child::*childState)() const,
               bool (QAction::*actionState)() const)
{
    // A widget wins over an action of the same name, and a missing item reads as false just like
    // an item in that state, so callers cannot tell the two apart.
    if (Child* child = findNamedChild<Child>(widget, name))
        return (child->*childState)();
    if (QAction* action = findNamedChild<QAction>(widget, name))
        return (action->*actionState)();
    return false;
}

// The named child that takes the mouse: a scroll area's viewport for a scroll area.
QWidget* mouseTarget(QWidget* widget, const QString& name)
{
    // A scroll area takes mouse and wheel input through its viewport, so events sent to the area
    // itself would not reach the scrolled content.
    QWidget* target = findNamedChild<QWidget>(widget, name);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target))
        return area->viewport();
    return target;
}

// Sent to the widget itself: a platform without a real mouse turns no cursor
// move into an event.
void sendLeftButton(QWidget* target, QEvent::Type type, const QPoint& position, Qt::MouseButtons held)
{
    // Qt gives a move event no button of its own, only the held set; press and release name the
    // left button as the one that changed.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Positions are in the target's own coordinates, and the global position is derived from them,
    // so handlers that read either one see the same point.
    QMouseEvent event(type, position, target->mapToGlobal(position), button, held, Qt::NoModifier);
    // sendEvent delivers synchronously, so the handler has run when the call returns and the
    // events of one gesture arrive in order.
    QApplication::sendEvent(target, &event);
}

} // namespace

namespace ORVO_lmrv2 {

// Both paths are checked for existence before either is loaded, so the log tells a missing file
// from an unreadable one; b is left untouched when a fails to load.
bool CScripting::loadPicturePair(const QString& pathA, const QString& pathB, QImage& a, QImage& b)
{
    for (const QString& path : {pathA, pathB}) {
        if (!QFile::exists(path)) {
            log(QString("Image [%1] doesn't exist!").arg(path));
            return false;
        }
    }
    a.load(pathA);
    if (a.isNull()) {
        log(QString("Loading image [%1] failed!").arg(pathA));
        return false;
    }
    b.load(pathB);
    if (b.isNull()) {
        log(QString("Loading image [%1] failed!").arg(pathB));
        return false;
    }
    return true;
}

// Only a result below the threshold gives true; how the difference is measured comes from
// compareImages. Any other outcome, and a failed load, gives false.
bool CScripting::isEqualImages(const QString& pathA, const QString& pathB, double threshold)
{
    QImage a;
    QImage b;
    if (!loadPicturePair(pathA, pathB, a, b))
        return false;
    double difference = 0;
    switch (compareImages(a, b, &difference, threshold)) {
    case imgCmpNullImage:
        log("Source image(-s) doesn't exist!");
        return false;
    case imgCmpSizeDiffers:
        log("Error, pictures must have identical dimensions!");
        return false;
    case imgCmpBelowThreshold:
        log(QString("The difference of the two pictures is %1 !").arg(difference));
        return true;
    case imgCmpNotBelowThreshold:
        log(QString("The difference of the two pictures is %1 !").arg(difference));
        return false;
    }
    // Reached only for a result value outside the four handled cases.
    return false;
}

// Compares dimensions only, each axis on its own: 100x50 against 103x50 with tolerance 2 fails on
// width and logs 3 and 0; a negative tolerance never matches.
bool CScripting::isEqualImagesBySize(const QString& pathA, const QString& pathB, int tolerance)
{
    QImage a;
    QImage b;
    if (!loadPicturePair(pathA, pathB, a, b))
        return false;
    const int widthDifference = qAbs(a.width() - b.width());
    const int heightDifference = qAbs(a.height() - b.height());
    if (widthDifference <= tolerance && heightDifference <= tolerance)
        return true;
    log(QString("The difference of the two pictures is %1 in width and %2 in height!")
            .arg(widthDifference)
            .arg(heightDifference));
    return false;
}

void CScripting::setLineEditText(QWidget* widget, const QString& name, const QString& text)
{
    if (QLineEdit* edit = findNamedChild<QLineEdit>(widget, name))
        edit->setText(text);
}

QString CScripting::getLineEditText(QWidget* widget, const QString& name)
{
    QLineEdit* edit = findNamedChild<QLineEdit>(widget, name);
    return edit ? edit->text() : QString();
}

// click() runs the button's signals synchronously; the repaint of the whole passed widget
// afterwards makes their visible effect show before the script goes on.
void CScripting::clickButton(QWidget* widget, const QString& name)
{
    if (QAbstractButton* button = findNamedChild<QAbstractButton>(widget, name)) {
        button->click();
        widget->repaint();
    }
}

// Press at the start, two moves with the left button held, then release at the end; the middle
// step is the midpoint, e.g. (10,20) to (30,60) passes (20,40), rounded for odd sums.
void CScripting::dragMouse(QWidget* widget, const QString& name, int fromX, int fromY, int toX, int toY)
{
    QWidget* target = mouseTarget(widget, name);
    if (!target)
        return;
    const QPoint from(fromX, fromY);
    const QPoint to(toX, toY);
    sendLeftButton(target, QEvent::MouseButtonPress, from, Qt::LeftButton);
    sendLeftButton(target, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendLeftButton(target, QEvent::MouseMove, to, Qt::LeftButton);
    // The held set is empty on release because no button is down once the gesture ends.
    sendLeftButton(target, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// Sends only the press; pairing it with releaseMouse is up to the script.
void CScripting::pressMouse(QWidget* widget, const QString& name, int x, int y)
{
    if (QWidget* target = mouseTarget(widget, name))
        sendLeftButton(target, QEvent::MouseButtonPress, QPoint(x, y), Qt::LeftButton);
}

void CScripting::releaseMouse(QWidget* widget, const QString& name, int x, int y)
{
    if (QWidget* target = mouseTarget(widget, name))
        sendLeftButton(target, QEvent::MouseButtonRelease, QPoint(x, y), Qt::NoButton);
}

// The events of a double click, in the order a platform sends them.
void CScripting::doubleClickMouse(QWidget* widget, const QString& name, int x, int y)
{
    QWidget* target = mouseTarget(widget, name);
    if (!target)
        return;
    const QPoint position(x, y);
    sendLeftButton(target, QEvent::MouseButtonPress, position, Qt::LeftButton);
    sendLeftButton(target, QEvent::MouseButtonRelease, position, Qt::NoButton);
    sendLeftButton(target, QEvent::MouseButtonDblClick, position, Qt::LeftButton);
    sendLeftButton(target, QEvent::MouseButtonRelease, position, Qt::NoButton);
}

// angleDelta is in eighths of a degree as Qt counts it, so 120 is one usual wheel step and a
// positive value scrolls away from the user; the pixel delta stays empty as for a plain mouse
// wheel.
void CScripting::turnWheel(QWidget* widget, const QString& name, int x, int y, int angleDelta)
{
    QWidget* target = mouseTarget(widget, name);
    if (!target)
        return;
    const QPointF position(x, y);
    QWheelEvent event(position, target->mapToGlobal(QPoint(x, y)), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

void CScripting::triggerAction(QWidget* widget, const QString& name)
{
    if (QAction* action = findNamedChild<QAction>(widget, name))
        action->trigger();
}

// A button is preferred over an action of the same name; Qt ignores setChecked on an item that is
// not checkable, so nothing changes then.
void CScripting::setItemChecked(QWidget* widget, const QString& name, bool checked)
{
    if (QAbstractButton* button = findNamedChild<QAbstractButton>(widget, name))
        button->setChecked(checked);
    else if (QAction* action = findNamedChild<QAction>(widget, name))
        action->setChecked(checked);
}

bool CScripting::isItemChecked(QWidget* widget, const QString& name)
{
    return itemState(widget, name, &QAbstractButton::isChecked, &QAction::isChecked);
}

bool CScripting::isItemEnabled(QWidget* widget, const QString& name)
{
    // Child is QWidget here, so a widget of any type with that name counts, not only buttons.
    return itemState(widget, name, &QWidget::isEnabled, &QAction::isEnabled);
}

bool CScripting::isItemVisible(QWidget* widget, const QString& name)
{
    // QWidget::isVisible is false while any ancestor is hidden, even if the item itself was shown.
    return itemState(widget, name, &QWidget::isVisible, &QAction::isVisible);
}

// setValue clamps to the slider's range; the undo signal goes out after the value has changed and
// carries only the name, and nothing happens when no slider has that name.
void CScripting::setSlider(QWidget* widget, const QString& name, int value)
{
    if (QAbstractSlider* slider = findNamedChild<QAbstractSlider>(widget, name)) {
        slider->setValue(value);
        emit createUndoCommandForSlider(name);
    }
}

int CScripting::getSliderValue(QWidget* widget, const QString& name)
{
    QAbstractSlider* slider = findNamedChild<QAbstractSlider>(widget, name);
    // A missing slider reads as 0, the same as a slider set to 0.
    return slider ? slider->value() : 0;
}

QObject* CScripting::getSubObject(QWidget* widget, const QString& name)
{
    // Unlike the other lookups there is no empty-name check here, so an empty name returns the
    // first QObject child found.
    return widget ? widget->findChild<QObject*>(name) : nullptr;
}

// A missing, unreadable or non-folder path gives 0, the same as an empty folder; only readable
// entries are counted, without "." and "..".
int CScripting::dirContentCount(const QString& folderPath, bool filesOnly)
{
    const QFileInfo folder(folderPath);
    if (!folder.isDir() || !folder.isReadable())
        return 0;
    // With filesOnly, folders are left out; Drives only adds entries where the platform lists
    // drives.
    const QDir::Filters kinds = filesOnly ? QDir::Files : QDir::AllEntries | QDir::Drives;
    return QDir(folderPath).entryList(kinds | QDir::Readable | QDir::NoDotAndDotDot).size();
}

// Empties the folder one level deep: rmdir removes only empty subfolders, so a subfolder with
// content stays, and nothing is reported either way.
void CScripting::clearDir(const QString& folderPath)
{
    const QFileInfo folderInfo(folderPath);
    if (!folderInfo.isDir() || !folderInfo.isReadable() || !folderInfo.isWritable())
        return;
    QDir folder(folderPath);
    // System is included so that entries such as broken links are listed and removed too.
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed as a link, never followed.
        if (entry.isDir() && !entry.isSymLink())
            folder.rmdir(entry.fileName());
        else
            folder.remove(entry.fileName());
    }
}

bool CScripting::removeFile(const QString& path)
{
    return QFile::remove(path);
}

bool CScripting::isFileExist(const QString& path)
{
    return QFile::exists(path);
}

// QFile::copy does not overwrite: an existing target makes it return false.
bool CScripting::copyFile(const QString& source, const QString& target)
{
    return QFile::copy(source, target);
}

// Sizes are compared before any content, and two empty files are equal since the loop never runs.
// A read that returns nothing before both ends counts as a mismatch, which stops the loop on a
// read error.
bool CScripting::isEqualFiles(const QString& pathA, const QString& pathB)
{
    if (pathA.isEmpty() || pathB.isEmpty())
        return false;
    QFile a(pathA);
    QFile b(pathB);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    if (a.size() != b.size())
        return false;
    // The loop runs while either file has data left; equal sizes keep both ends in step.
    while (!a.atEnd() || !b.atEnd()) {
        const QByteArray blockA = a.read(kFileCompareBlockSize);
        const QByteArray blockB = b.read(kFileCompareBlockSize);
        if (blockA != blockB || blockA.isEmpty())
            return false;
    }
    return true;
}

// Each setting call builds a new CSettings on the user-scope store, so no store object is held
// between script calls.
QVariant CScripting::getSettingValue(const QString& key)
{
    return CSettings().value(key);
}

bool CScripting::hasSettingKey(const QString& key)
{
    return CSettings().contains(key);
}

void CScripting::setSettingValue(const QString& key, const QVariant& value)
{
    CSettings().setValue(key, value);
}

void CScripting::removeSettingKey(const QString& key)
{
    CSettings().remove(key);
}

} // namespace ORVO_lmrv2
