#pragma once

#include <QWidget>

class CProgressBar;
class QLabel;
class QRadioButton;

// One row of the module choice dialog: a radio button, the module's
// description, its installation state and, while it downloads, its progress.
// The closing row ("None of the above", "Use current version") has no module
// id and no state label.
class CCafItem : public QWidget
{
    Q_OBJECT

public:
    enum State { Installed = 0, ToBeInstalled = 1, ToBeUpdated = 2 };

    CCafItem(const QString& id, const QString& text, bool closingRow, QWidget* parent);

    QString moduleId() const;
    QString text() const;
    int state() const;
    bool isChecked() const;
    void click();
    // Without telling the dialog.
    void setChecked(bool checked);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void itemSelected(CCafItem* item);

public slots:
    // The progress of the dialog's one download, shown in the checked row.
    void onProgressChanged(const QString& id, qint64 received, qint64 total);
    void hideProgress();
    void onButtonToggled(bool checked);

private:
    static int installationState(const QString& id);
    static QString stateText(int state);

    QRadioButton* m_radioButton = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_stateLabel = nullptr;
    QWidget* m_progressContainer = nullptr;
    CProgressBar* m_progressBar = nullptr;
    int m_state = ToBeInstalled;
    QString m_moduleId;
};
