/*
 * Wraps an AppendCombo whose model has an append row. Picking that row makes the box editable with
 * an AppendComboEdit. Enter on acceptable text asks the owner, through requetToAppendData, whether
 * to add the text and with what data. Picking any other row emits currentValueChanged with that
 * row's text and data. m_lastIndex holds the last real row shown, and the widget returns to it
 * when an entry ends by Enter, by focus loss or by the edit being destroyed. The owner must call
 * setModel before any item call.
 */
#include "uiControls/appendComboWidget.h"

#include "uiControls/appendComboParts.h"
#include "uiControls/comboEntryObserver.h"
#include "utilsDll/logging.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSignalBlocker>

AppendComboWidget::AppendComboWidget(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    m_comboBox = new AppendCombo(this);
    m_comboBox->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    m_comboBox->setFrame(true);
    m_comboBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_comboBox->setItemDelegate(new AppendComboDelegate(m_comboBox));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_comboBox);

    connect(m_comboBox.data(), QOverload<int>::of(&QComboBox::activated), this, &AppendComboWidget::onActivated);
    connect(m_comboBox.data(), QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AppendComboWidget::onCurrentIndexChanged);
    // The observer is owned by this widget and turns editing off on mouse presses away from the
    // entry or the open list.
    new CComboEntryObserver(m_comboBox, this);
}

AppendComboWidget::~AppendComboWidget()
{
    // The edit dies with the combo box after this object is gone: nothing left to report to.
    if (m_edit)
        disconnect(m_edit.data(), &QObject::destroyed, this, &AppendComboWidget::onObjectDestroyed);
}

void AppendComboWidget::setModel(AppendComboModel* model)
{
    m_model = model;
    m_comboBox->setModel(model);
    // NoInsert keeps the combo box from adding typed text itself, so rows are added through the
    // model by appendTypedText or appendData.
    m_comboBox->setInsertPolicy(QComboBox::NoInsert);
}

bool AppendComboWidget::hasModel() const
{
    // Besides asserting, this returns false without a model, so the item calls do nothing and the
    // getters return -1 or empty values.
    ASSERT_X(m_model, "the owner sets the model first");
    return m_model;
}

void AppendComboWidget::setItems(const QMap<QString, QVariant>& items)
{
    if (hasModel())
        m_model->setItems(items);
}

void AppendComboWidget::clearItems()
{
    if (hasModel())
        m_model->clearItems();
}

void AppendComboWidget::pinItem(int row)
{
    if (hasModel())
        m_model->pinToTop(row);
}

QStringList AppendComboWidget::itemTexts() const
{
    return hasModel() ? m_model->itemTexts() : QStringList();
}

int AppendComboWidget::itemsCount() const
{
    return hasModel() ? m_model->itemsCount() : -1;
}

int AppendComboWidget::findText(const QString& text) const
{
    return hasModel() ? m_model->findText(text) : -1;
}

QVariant AppendComboWidget::valueData(int row) const
{
    return hasModel() ? m_model->itemAt(row).data : QVariant();
}

bool AppendComboWidget::appendData(const QString& text, const QVariant& data)
{
    // A text that is already listed is refused unless duplicates are enabled; the result tells the
    // caller whether a row was added.
    const bool allowed = m_model && (m_model->findText(text) == -1 || m_comboBox->duplicatesEnabled());
    ASSERT_X(allowed, "the text is listed already");
    if (allowed)
        m_model->appendData(text, data);
    return allowed;
}

void AppendComboWidget::setCurrentText(const QString& text)
{
    const int row = findText(text);
    ASSERT_X(row != -1, "no row has that text");
    if (row == -1)
        return;
    // m_lastIndex is set before the index so that the remembered row is right even while combo
    // signals are blocked and onCurrentIndexChanged does not run.
    m_lastIndex = row;
    m_comboBox->setCurrentIndex(row);
}

void AppendComboWidget::setPromptText(const QString& text)
{
    m_promptText = text;
}

void AppendComboWidget::setEntryPattern(const QString& pattern)
{
    m_entryPattern = pattern;
}

int AppendComboWidget::currentIndex() const
{
    return m_comboBox->currentIndex();
}

void AppendComboWidget::setCurrentIndex(int row)
{
    m_comboBox->setCurrentIndex(row);
}

QString AppendComboWidget::itemText(int row) const
{
    return m_comboBox->itemText(row);
}

void AppendComboWidget::setDuplicatesEnabled(bool enabled)
{
    m_comboBox->setDuplicatesEnabled(enabled);
}

void AppendComboWidget::setMaxVisibleItems(int count)
{
    m_comboBox->setMaxVisibleItems(count);
}

void AppendComboWidget::setTextElideMode(Qt::TextElideMode mode)
{
    m_comboBox->view()->setTextElideMode(mode);
}

void AppendComboWidget::blockComboSignals(bool block)
{
    m_comboBox->blockSignals(block);
}

void AppendComboWidget::setValueData(const QString& text, const QVariant& data)
{
    if (hasModel())
        m_model->setDataForText(text, data);
}

void AppendComboWidget::onEnableEventFilter(bool enabled)
{
    // Only the focus-out handling in eventFilter reads this flag; appendTypedText clears it for
    // the time it waits on the owner.
    m_focusOutEndsEntry = enabled;
}

void AppendComboWidget::onObjectDestroyed(QObject*)
{
    // Every entry ends with its edit destroyed: the row shown then is reported once more.
    onActivated(m_lastIndex);
}

void AppendComboWidget::onActivated(int row)
{
    if (!m_comboBox || !m_model)
        return;
    // Example: picking the append row starts an entry, while picking any other row goes to
    // showRow.
    if (row == m_model->appendRow())
        startEntry();
    else
        showRow(row);
}

void AppendComboWidget::onCurrentIndexChanged(int row)
{
    // The append row is never remembered, so m_lastIndex stays on the row to return to after an
    // entry.
    if (!m_model || row != m_model->appendRow())
        m_lastIndex = row;
}

void AppendComboWidget::startEntry()
{
    // Signals are blocked so that making the box editable and setting the edit send no index
    // change to onCurrentIndexChanged.
    const QSignalBlocker blocker(m_comboBox);
    m_comboBox->setEditable(true);
    m_edit = new AppendComboEdit(m_comboBox);
    // When the combo box drops the edit, onObjectDestroyed reports the remembered row.
    connect(m_edit.data(), &QObject::destroyed, this, &AppendComboWidget::onObjectDestroyed);
    m_edit->setPromptText(m_promptText);
    m_edit->setEntryPattern(m_entryPattern);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_comboBox->setLineEdit(m_edit);
    m_edit->showPrompt();
    // The filter on the combo box sees Enter presses and focus loss for the rest of the entry;
    // endEntry removes it.
    m_comboBox->installEventFilter(this);
}

void AppendComboWidget::showRow(int row)
{
    {
        // With signals blocked, leaving edit mode and selecting the row do not reach
        // onCurrentIndexChanged, so m_lastIndex is set by hand.
        const QSignalBlocker blocker(m_comboBox);
        if (m_comboBox->isEditable())
            m_comboBox->setEditable(false);
        m_lastIndex = row;
        m_comboBox->setCurrentIndex(row);
    }
    const AppendComboModel::Item item = m_model->itemAt(row);
    // This is emitted after the blocker scope ends; endEntry suppresses it by blocking this
    // widget's own signals.
    emit currentValueChanged(item.text, item.data);
}

bool AppendComboWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_comboBox)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on unacceptable text is not taken here.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_edit && m_edit->isTextAcceptable()) {
            appendTypedText();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && m_focusOutEndsEntry) {
        // Focus loss ends the entry only while m_focusOutEndsEntry is set, so focus moving to the
        // owner's own window does not end it.
        endEntry(static_cast<QFocusEvent*>(event)->reason());
    }
    return QWidget::eventFilter(watched, event);
}

void AppendComboWidget::appendTypedText()
{
    const QString text = m_edit->text();
    const int listed = m_model->findText(text);
    // Example: with duplicates off, a listed text only selects its row, while an unlisted text
    // asks the owner.
    if (listed == -1 || m_comboBox->duplicatesEnabled()) {
        bool willBeAppend = true;
        QVariant data;
        // The owner may ask the user in a window of its own, which takes the focus.
        m_focusOutEndsEntry = false;
        emit requetToAppendData(text, willBeAppend, data);
        m_focusOutEndsEntry = true;
        // If the owner clears willBeAppend, m_lastIndex is unchanged and the previous row is shown
        // again.
        if (willBeAppend) {
            m_model->appendData(text, data);
            // Without data of its own the new row is found by its text.
            m_lastIndex = data.isValid() ? m_model->findData(data) : m_model->findText(text);
        }
    } else {
        m_lastIndex = listed;
    }
    // Shows the chosen row, and showRow takes the box out of edit mode.
    onActivated(m_lastIndex);
}

void AppendComboWidget::endEntry(Qt::FocusReason reason)
{
    {
        // Blocking this widget's signals keeps currentValueChanged from firing for the row
        // restored on focus loss.
        const QSignalBlocker blocker(this);
        onActivated(m_lastIndex);
    }
    m_comboBox->removeEventFilter(this);
    // Focus that left for an unspecified reason is given back to the combo box.
    if (reason == Qt::OtherFocusReason)
        m_comboBox->setFocus();
}
