#pragma once

#include "uiControls/uiControlInterface.h"
#include "undo/serializableUiImpl.h"

#include <QAbstractScrollArea>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QResizeEvent;
class QSlider;
class QSpacerItem;
class QToolButton;
class QWheelEvent;

// What a settings panel tells a slider about its parameter.
struct SSliderParams
{
    QString title;
    int minimum = 0;
    int maximum = 0;
    int defaultValue = 0;
    int singleStep = 0;
    // The edit shows slider units as tenths with one decimal digit.
    bool oneDecimal = false;
    // Slider units per parameter unit; must be above 0.
    double factor = 1.0;
};

// A caption, a horizontal slider and a numeric edit with up and down arrows
// that edit one integer engine parameter. Every value change is reported by
// parameterChanged; changes made by the user's hand are reported once more by
// valueChangedManually, which is what panels record undo steps for.
class CSlider : public QWidget, public IUIControlIntarface, public SerializableUiImpl
{
    Q_OBJECT
    Q_INTERFACES(IUIControlIntarface ISerializableInterface ISerializableUiInterface SerializableUiImpl)

public:
    // Milliseconds on a monotonic clock; tests hand in their own.
    using Clock = std::function<qint64()>;

    explicit CSlider(QWidget* parent = nullptr);
    ~CSlider() override;

    void initialize(const SSliderParams& params);

    void setParameterName(const QString& name) override;
    QString parameterName() const override;
    void resetToDefault() override;

    // Links a second slider of the same parameter: it follows this one's
    // moves silently, and program-set values are passed on to it.
    void setFriendSlider(CSlider* other);
    // 1 packs the parts to the left, 2 to the right.
    void setAlignment(int alignment);
    // Exactly eight sheets, keys 0 to 7 (see the constructor).
    void setStateStyleSheets(const QMap<int, QString>& sheets);
    void setLabelMaximumWidth(int width);
    // The area that the wheel scrolls while the slider is not armed.
    void setScrollArea(QAbstractScrollArea* area);
    bool isOneDecimal() const;
    void setClock(Clock clock);

    // In parameter units; a value outside the range is ignored.
    void setValue(int value, bool emitSignal);
    int value() const;

    void setVisible(bool visible) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QByteArray serializeUI() override;
    void deserializeUI(const QByteArray& state) override;
    QObject* getQObject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    void parameterChanged(QString parameter, int val);
    void valueChangedManually(QString engineParameter, QString id);

public slots:
    // Sends the current value again, changed or not.
    void actualizeValue();
    void onSliderPressed();
    void onSliderReleased();
    void onFriendlySliderValueChanged(int value);
    void onSliderChanged(int val);
    void onTextChanged(const QString& text);
    void onTextEdited();
    void onDown();
    void onUp();

private:
    enum StyleState {
        EditFocused = 0,
        EditUnfocused = 1,
        EditHovered = 2,
        EditLeft = 3,
        UpHovered = 4,
        UpLeft = 5,
        DownHovered = 6,
        DownLeft = 7,
    };

    void buildParts();
    void applyFocusOrder();
    void installValidator();
    // Shows the caption on one line, or on two (broken at the space nearest
    // its middle) when one line would not fit beside the slider and edit.
    void fitTitle();

    int toSliderUnits(int parameterValue) const;
    int toParameterUnits(int sliderUnits) const;
    double usableFactor() const;
    QString textFor(int position) const;
    QLocale numberLocale() const;

    // One step by the user's hand, reported even at the end of the range.
    void stepManually(int delta);
    void reportManualChange();
    void markAsLastManual();

    bool filterSliderEvent(QEvent* event);
    bool filterEditEvent(QEvent* event);
    void filterButtonEvent(QToolButton* button, QEvent* event);
    void wheelOverSlider(QWheelEvent* event);
    void applyStyle(QWidget* target, StyleState state);

    double m_factor = 1.0;
    bool m_visible = true;
    QPointer<QAbstractScrollArea> m_scrollArea;
    bool m_armed = false;
    Clock m_clock;
    // Unset until the handle was released once: a first press is never a double press.
    std::optional<qint64> m_releasedAt;
    QString m_parameterName;
    QString m_title;
    QSlider* m_slider = nullptr;
    QLabel* m_label = nullptr;
    QLineEdit* m_edit = nullptr;
    QToolButton* m_upButton = nullptr;
    QToolButton* m_downButton = nullptr;
    QWidget* m_editContainer = nullptr;
    int m_defaultValue = 0;
    bool m_oneDecimal = false;
    QSpacerItem* m_leftSpacer = nullptr;
    QSpacerItem* m_rightSpacer = nullptr;
    QMap<int, QString> m_styleSheets;
    QPointer<CSlider> m_friend;
    int m_valueAtPress = -1;
};
