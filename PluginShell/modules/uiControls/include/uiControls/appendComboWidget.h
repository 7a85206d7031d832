#pragma once

#include "uiControls/appendComboModel.h"

#include <QPointer>
#include <QWidget>

class AppendCombo;
class AppendComboEdit;

// A drop-down list of named values that the user extends through its last
// row: the owner is asked by requetToAppendData whether to take a typed text
// and with which data, and every chosen row is reported by currentValueChanged.
// The owner sets the model, the prompt and the entry pattern.
class AppendComboWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AppendComboWidget(QWidget* parent = nullptr);
    ~AppendComboWidget() override;

    void setModel(AppendComboModel* model);
    void setItems(const QMap<QString, QVariant>& items);
    void clearItems();
    void pinItem(int row);
    QStringList itemTexts() const;
    int itemsCount() const;
    int findText(const QString& text) const;
    QVariant valueData(int row) const;
    // False when the text is listed already and duplicates are not allowed.
    bool appendData(const QString& text, const QVariant& data);
    // Selects the row of the text without reporting it.
    void setCurrentText(const QString& text);
    void setPromptText(const QString& text);
    void setEntryPattern(const QString& pattern);

    int currentIndex() const;
    void setCurrentIndex(int row);
    QString itemText(int row) const;
    void setDuplicatesEnabled(bool enabled);
    void setMaxVisibleItems(int count);
    void setTextElideMode(Qt::TextElideMode mode);
    void blockComboSignals(bool block);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void requetToAppendData(QString text, bool& willBeAppend, QVariant& data);
    void currentValueChanged(QString text, QVariant data);

public slots:
    void setValueData(const QString& text, const QVariant& data);
    // While off, losing the focus does not end an entry.
    void onEnableEventFilter(bool enabled);
    void onObjectDestroyed(QObject* object);
    void onActivated(int row);
    void onCurrentIndexChanged(int row);

private:
    bool hasModel() const;
    void startEntry();
    void showRow(int row);
    void appendTypedText();
    void endEntry(Qt::FocusReason reason);

    QPointer<AppendCombo> m_comboBox;
    QPointer<AppendComboModel> m_model;
    int m_lastIndex = -1;
    QString m_promptText;
    QString m_entryPattern;
    bool m_focusOutEndsEntry = true;
    QPointer<AppendComboEdit> m_edit;
};
