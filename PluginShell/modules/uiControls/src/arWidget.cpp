/*
 * An aspect-ratio picker built on a QComboBox with an ARModel. Choosing the Add Custom row makes
 * the box editable with an AREdit. Enter on a ratio that is already listed selects that row. An
 * unlisted ratio is not taken by the filter, so the InsertAfterCurrent policy can insert it right
 * after Add Custom, where ARModel accepts it. m_lastIndex keeps the last row other than Add Custom
 * so an entry can fall back to it. User choices emit aspectRatioChanged and programmatic ones emit
 * autoAspectRatioChanged.
 */
#include "uiControls/arWidget.h"

#include "uiControls/arDelegate.h"
#include "uiControls/arEdit.h"
#include "uiControls/comboEntryObserver.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>

ARWidget::ARWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_comboBox = new QComboBox(this);
    // During an entry the current row is Add Custom, so inserting after it lands on ARModel's
    // first custom row.
    m_comboBox->setInsertPolicy(QComboBox::InsertAfterCurrent);
    m_comboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_comboBox->setFrame(true);
    m_comboBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_comboBox->setMaxVisibleItems(16);
    m_comboBox->setItemDelegate(new ARDelegate(m_comboBox));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_comboBox);

    connect(m_comboBox.data(), QOverload<int>::of(&QComboBox::activated), this, &ARWidget::onActivated);
    connect(m_comboBox.data(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ARWidget::onCurrentIndexChanged);
    new CComboEntryObserver(m_comboBox, this);
}

void ARWidget::setAspectRatios(const QList<ARRatio>& ratios, bool customSection, int maximumCustomCount, int current)
{
    // The new model is installed before the old one is deleted, so the combo box never holds a
    // deleted model; the QPointer turns the delete into a no-op if the old model is already gone.
    QPointer<ARModel> previous = m_model;
    m_model = new ARModel(m_comboBox, ratios, customSection, maximumCustomCount);
    m_comboBox->setModel(m_model);
    delete previous;
    // current is checked against the given ratios only, not against the custom rows.
    if (current >= 0 && current < ratios.size())
        m_comboBox->setCurrentIndex(current);
}

double ARWidget::currentAspectRatio() const
{
    if (!m_comboBox || !m_model)
        return -1.0;
    const int row = m_comboBox->currentIndex();
    if (row == -1)
        return -1.0;
    // While Add Custom is current during an entry, the ratio of the last real row is reported.
    return m_model->ratioAt(row == m_model->addCustomRow() ? m_lastIndex : row);
}

int ARWidget::currentAspectRatioIndex() const
{
    const int row = m_comboBox ? m_comboBox->currentIndex() : -1;
    if (row < 0)
        return 1;
    if (m_model && row == m_model->addCustomRow())
        return m_lastIndex;
    return row;
}

void ARWidget::setCurrentAspectRatioIndex(int row)
{
    m_lastIndex = row;
    if (m_comboBox)
        m_comboBox->setCurrentIndex(row);
    applyIndex(row, false);
}

void ARWidget::blockComboSignals(bool block)
{
    if (m_comboBox)
        m_comboBox->blockSignals(block);
}

void ARWidget::applyFocusOrder()
{
    // A FocusOrder that is not a number becomes 0.
    const QString order = property("FocusOrder").toString();
    if (!order.isEmpty() && m_comboBox)
        m_comboBox->setProperty("settingsFocusNumber", order.toInt(nullptr, 10));
}

void ARWidget::setCurrentAspectRatio(qreal value)
{
    // A ratio that is not found leaves the selection unchanged.
    const int row = m_model ? m_model->findRatio(value) : -1;
    if (row < 0)
        return;
    m_lastIndex = row;
    m_comboBox->setCurrentIndex(row);
}

void ARWidget::setCurrentAspectRatioAndEmitSignal(qreal value)
{
    setCurrentAspectRatio(value);
    // Emits whatever ratio is current, even when the value was not found.
    emit aspectRatioChanged(currentAspectRatio());
}

void ARWidget::onActivated(int row)
{
    applyIndex(row, true);
}

void ARWidget::onCurrentIndexChanged(int row)
{
    // Add Custom is never remembered, so m_lastIndex is the row to return to after an entry.
    if (!m_model || row != m_model->addCustomRow())
        m_lastIndex = row;
}

void ARWidget::applyIndex(int row, bool byUser)
{
    if (!m_comboBox || !m_model)
        return;
    // The Add Custom row opens an entry instead of selecting a ratio.
    if (row >= 0 && row == m_model->addCustomRow()) {
        startCustomEntry();
        return;
    }
    {
        // Blocked so that leaving edit mode and changing the index do not run
        // onCurrentIndexChanged; callers set m_lastIndex themselves.
        const QSignalBlocker blocker(m_comboBox);
        if (m_comboBox->isEditable())
            m_comboBox->setEditable(false);
        m_comboBox->setCurrentIndex(row);
    }
    const double ratio = m_model->ratioAt(row);
    if (byUser)
        emit aspectRatioChanged(ratio);
    else
        emit autoAspectRatioChanged(ratio);
}

void ARWidget::startCustomEntry()
{
    // Signals are blocked so that switching to editable emits nothing to this widget.
    const QSignalBlocker blocker(m_comboBox);
    m_comboBox->setEditable(true);
    auto* entry = new AREdit(m_comboBox);
    entry->setContextMenuPolicy(Qt::NoContextMenu);
    // The combo box takes ownership of the edit.
    m_comboBox->setLineEdit(entry);
    entry->showPrompt();
    // The filter catches Enter and focus loss until endCustomEntry removes it.
    m_comboBox->installEventFilter(this);
}

bool ARWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_comboBox)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter is consumed only when the typed ratio is already listed; otherwise it goes on to
        // the combo box.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selectTypedRatio())
            return true;
    } else if (event->type() == QEvent::FocusOut) {
        // Here any focus loss ends the entry.
        endCustomEntry(static_cast<QFocusEvent*>(event)->reason());
    }
    return QWidget::eventFilter(watched, event);
}

bool ARWidget::selectTypedRatio()
{
    if (!m_comboBox->lineEdit() || !m_model)
        return false;
    // Example: typing 1920/1080 finds a listed 16/9 row, since findRatioText reduces the text
    // first.
    const int row = m_model->findRatioText(m_comboBox->lineEdit()->text());
    if (row < 0)
        return false;
    m_lastIndex = row;
    applyIndex(row, true);
    return true;
}

void ARWidget::endCustomEntry(Qt::FocusReason reason)
{
    {
        const QSignalBlocker blocker(this);
        // Returns to m_lastIndex; blocking this widget's signals keeps aspectRatioChanged from
        // firing.
        applyIndex(m_lastIndex, true);
    }
    m_comboBox->removeEventFilter(this);
    // Focus that left for an unspecified reason is given back to the combo box.
    if (reason == Qt::OtherFocusReason)
        m_comboBox->setFocus();
}
