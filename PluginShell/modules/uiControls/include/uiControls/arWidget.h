#pragma once

#include "uiControls/arModel.h"

#include <QPointer>
#include <QWidget>

class QComboBox;

// The drop-down list of the crop's aspect ratios, with an "Add Custom..."
// entry in which the user types a ratio of their own. A ratio chosen by the
// user is reported by aspectRatioChanged, one set by the program by
// autoAspectRatioChanged.
class ARWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ARWidget(QWidget* parent = nullptr);

    // A new list; selects `current` when it is one of the given ratios.
    void setAspectRatios(const QList<ARRatio>& ratios, bool customSection, int maximumCustomCount, int current);
    // During a custom entry, the ratio of the previous selection; -1.0 without one.
    double currentAspectRatio() const;
    // During a custom entry, the previous selection; 1 without a current row.
    int currentAspectRatioIndex() const;
    // Selects the row as the program, so autoAspectRatioChanged follows.
    void setCurrentAspectRatioIndex(int row);
    void blockComboSignals(bool block);
    // Copies the "FocusOrder" property to the combo box's "settingsFocusNumber".
    void applyFocusOrder();

    Q_INVOKABLE void setCurrentAspectRatio(qreal value);
    Q_INVOKABLE void setCurrentAspectRatioAndEmitSignal(qreal value);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void aspectRatioChanged(qreal ratio);
    void autoAspectRatioChanged(qreal ratio);

public slots:
    void onActivated(int row);
    void onCurrentIndexChanged(int row);

private:
    void applyIndex(int row, bool byUser);
    void startCustomEntry();
    // Return on a typed ratio that a row already holds selects that row.
    bool selectTypedRatio();
    void endCustomEntry(Qt::FocusReason reason);

    QPointer<QComboBox> m_comboBox;
    QPointer<ARModel> m_model;
    int m_lastIndex = -1;
};
