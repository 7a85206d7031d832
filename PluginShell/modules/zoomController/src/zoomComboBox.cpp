/*
 * Implements the zoom box and its validator. Each list row carries its zoom in kZoomRole, with 0
 * for fit. The editable field takes a number with or without " %", up to the controller's maximum.
 * A chosen row or a finished edit becomes a zoom, is shown as text and is emitted as zoomChanged.
 * The controller's own changes come back through onZoomChanged, which shows them with signals
 * blocked, so nothing loops. The fit zoom and the minimum are read from the zoom controller
 * singleton whenever they are needed.
 */
#include "baseImageView/viewFonts.h"
#include "zoomController/zoomController.h"
#include "zoomController/zoomWidgets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

namespace {

// Removes every percent sign and space, so "150 %" and "15 0%" both give "150".
QString withoutPercentAndBlanks(QString text)
{
    text.remove('%');
    text.remove(' ');
    return text;
}

QString percentText(int zoom)
{
    return QString::number(zoom) + " %";
}

} // namespace

// Checks the stripped text, so "150 %" is Acceptable in the range 1 to 200.
QValidator::State CIntValidator::validate(QString& input, int& pos) const
{
    QString number = withoutPercentAndBlanks(input);
    const State state = QIntValidator::validate(number, pos);
    // Qt 5 lets a number above the range through as unfinished while it has
    // no more digits than the top; the keystroke that goes past 200 is refused.
    bool isNumber = false;
    const int value = number.toInt(&isNumber);
    if (state == Intermediate && isNumber && value > top())
        return Invalid;
    return state;
}

// m_lastText starts as the fit text, which is put back if the field is left unfinished before any
// zoom was shown.
CZoomComboBox::CZoomComboBox(QWidget* parent)
    : QComboBox(parent), m_fitText(tr("Fit to view")), m_lastText(m_fitText), m_validator(new CIntValidator(this))
{
    setObjectName("zoomCombo");
    QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    policy.setHeightForWidth(sizePolicy().hasHeightForWidth());
    setSizePolicy(policy);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setFrame(true);
    setCompleter(nullptr);
    installEventFilter(this);

    QFont font = viewFont();
    font.setPointSize(12);
    // The width fits "Fit to view" in a 12 point view font plus 30 pixels and is both minimum and
    // maximum, so the box never changes width.
    const int width = QFontMetrics(font).horizontalAdvance(m_fitText) + 30;
    setMinimumSize(width, 0);
    setMaximumSize(width, QWIDGETSIZE_MAX);

    // Starts with every preset row; onMinZoomChanged drops some once a fit zoom is known.
    setRows(true, true, true);
    m_validator->setRange(1, CZoomController::kMaxZoom);
    lineEdit()->setValidator(m_validator);

    // Both a chosen row and an index change lead to onZoomComboChanged, which turns the row into a
    // zoom.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &CZoomComboBox::onZoomComboChanged);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CZoomComboBox::onZoomComboChanged);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &CZoomComboBox::onZoomComboTextChanged);
}

// Builds a new model on every call: the fit row with zoom 0, the optional 25, 50 and 75 rows, then
// 100 and 200 in every case.
void CZoomComboBox::setRows(bool withQuarter, bool withHalf, bool withThreeQuarters)
{
    auto* rows = new QStandardItemModel(this);
    const auto addRow = [rows](const QString& text, int zoom) {
        auto* row = new QStandardItem(text);
        row->setEditable(false);
        row->setData(zoom, kZoomRole);
        rows->appendRow(row);
    };
    addRow(m_fitText, 0);
    if (withQuarter)
        addRow(percentText(25), 25);
    if (withHalf)
        addRow(percentText(50), 50);
    if (withThreeQuarters)
        addRow(percentText(75), 75);
    addRow(percentText(100), 100);
    addRow(percentText(200), 200);
    // The combo box deletes the list it replaces, which is its child.
    setModel(rows);
}

// Keeps whatever the field shows across the model swap. Signals are blocked so that replacing the
// rows does not count as a selection. For example, fit zoom 40 gives setRows(false, true, true):
// Fit, 50 %, 75 %, 100 %, 200 %.
void CZoomComboBox::onMinZoomChanged()
{
    const QString shown = lineEdit()->text();
    const bool wasBlocked = blockSignals(true);
    const int fit = CZoomController::instance()->fitZoom();
    setRows(fit < 25, fit < 50, fit < 75);
    setEditText(shown);
    blockSignals(wasBlocked);
}

// Index -1 detaches the text from any row. A zoom equal to the fit zoom shows as the fit text and
// any other as "N %". The text is also kept as m_lastText for the focus-out restore.
void CZoomComboBox::setZoomComboText(int zoom)
{
    const bool wasBlocked = blockSignals(true);
    setCurrentIndex(-1);
    m_lastText = zoom == CZoomController::instance()->fitZoom() ? m_fitText : percentText(zoom);
    setEditText(m_lastText);
    blockSignals(wasBlocked);
}

void CZoomComboBox::onZoomChanged(int zoom)
{
    setZoomComboText(zoom);
}

void CZoomComboBox::setText(QString text)
{
    m_lastText = text;
}

// Row 0 stores 0, which stands for the fit zoom the controller knows now. An invalid index, such
// as -1, is ignored.
void CZoomComboBox::onZoomComboChanged(int index)
{
    const QModelIndex row = model()->index(index, 0);
    if (!row.isValid())
        return;
    int zoom = row.data(kZoomRole).toInt();
    if (zoom == 0)
        zoom = CZoomController::instance()->fitZoom();
    setZoomComboText(zoom);
    emit zoomChanged(zoom);
}

// A number below the controller's minimum is raised to it; with a minimum of 33, a typed 10 gives
// 33.
void CZoomComboBox::onZoomComboTextChanged()
{
    int zoom = withoutPercentAndBlanks(currentText()).toInt();
    const int minimum = CZoomController::instance()->minZoom();
    if (zoom < minimum)
        zoom = minimum;
    setZoomComboText(zoom);
    emit zoomChanged(zoom);
}

bool CZoomComboBox::event(QEvent* event)
{
    // Leaving the window drops focus, which runs the focus-out restore in eventFilter.
    if (event->type() == QEvent::WindowDeactivate)
        clearFocus();
    return QComboBox::event(event);
}

bool CZoomComboBox::eventFilter(QObject* watched, QEvent* event)
{
    QLineEdit* edit = lineEdit();
    if (watched != this || !edit || !edit->isEnabled())
        return QComboBox::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && !edit->text().isEmpty()) {
        // The user types a new number into an empty field.
        m_lastText = edit->text();
        edit->clear();
    } else if (event->type() == QEvent::FocusOut) {
        QString text = edit->text();
        int pos = 0;
        // Text the validator does not accept, such as a half-typed entry or the field emptied on
        // focus-in, is replaced by the last good text.
        if (!edit->validator() || edit->validator()->validate(text, pos) != QValidator::Acceptable)
            edit->setText(m_lastText);
    }
    return QComboBox::eventFilter(watched, event);
}

// Every letter key from A to Z is swallowed and never typed. C, F, G, H and P emit their commands
// whatever the modifiers; Y and Z emit redo and undo only with Control. Other keys reach the combo
// box as usual.
void CZoomComboBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key < Qt::Key_A || key > Qt::Key_Z) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_C: emit cropAction(); break;
    case Qt::Key_F: emit fullScreenAction(); break;
    case Qt::Key_G: emit toggleGridOverlayAction(); break;
    case Qt::Key_H: emit handToolAction(); break;
    case Qt::Key_P: emit fastPreviewAction(); break;
    case Qt::Key_Y:
        if (control)
            emit redoAction();
        break;
    case Qt::Key_Z:
        if (control)
            emit undoAction();
        break;
    default: break;
    }
}

// Releases of letter keys are swallowed too, matching the presses.
void CZoomComboBox::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() < Qt::Key_A || event->key() > Qt::Key_Z)
        QComboBox::keyReleaseEvent(event);
}
