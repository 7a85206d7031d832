/*
 * A labelled slider bound to one named parameter. It is made of a QSlider, a line edit with up and
 * down buttons, and two spacers that pack the parts left or right. The slider works in slider
 * units, which are the parameter value times the factor; in one-decimal mode the edit shows slider
 * units divided by ten. initialize reads the RegExp and FocusOrder properties and the object name,
 * so these must be set before it runs. A friend slider on the same parameter mirrors this slider's
 * moves without emitting.
 */
#include "uiControls/slider.h"

#include "decimalValidator.h"
#include "utilsDll/logging.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char kRegExpProperty[] = "RegExp";
const char kFocusOrderProperty[] = "FocusOrder";
const char kFocusNumberProperty[] = "settingsFocusNumber";

// Eight sheets keyed 0 to 7: four looks for the edit container, then the hovered and plain looks
// of the up arrow and of the down arrow.
QMap<int, QString> defaultStyleSheets()
{
    return {
        {0, "#sliderLineEditWidget{background-color: #414141;border-width: 2px;"
            "border-image: url(:/icons/comboBoxFocusBorder.png) 2 2 2 2 stretch stretch;}"},
        {1, "#sliderLineEditWidget{background-color: transparent;}"},
        {2, "#sliderLineEditWidget{background-color: #414141;}"},
        {3, "#sliderLineEditWidget{background-color: transparent;}"},
        {4, "background: url(:/icons/settingsPanel/arrow-up-hovered.png) no-repeat bottom center;"},
        {5, "background: url(:/icons/settingsPanel/arrow-up.png) no-repeat bottom center;"},
        {6, "background: url(:/icons/settingsPanel/arrow-down-hovered.png) no-repeat top center;"},
        {7, "background: url(:/icons/settingsPanel/arrow-down.png) no-repeat top center;"},
    };
}

// Milliseconds from QElapsedTimer's reference point; this is the default clock for the
// double-press reset.
qint64 monotonicMilliseconds()
{
    QElapsedTimer timer;
    timer.start();
    return timer.msecsSinceReference();
}

QToolButton* arrowButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // With auto-repeat, a held button keeps emitting clicked and so keeps stepping. NoFocus means
    // a click leaves the focus where it was.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CSlider::CSlider(QWidget* parent)
    : QWidget(parent), m_clock(monotonicMilliseconds), m_styleSheets(defaultStyleSheets())
{
    buildParts();
}

CSlider::~CSlider() = default;

void CSlider::buildParts()
{
    setFocusPolicy(Qt::NoFocus);

    m_label = new QLabel(this);
    m_label->setObjectName("sliderLabel");

    m_slider = new QSlider(Qt::Horizontal, this);
    // fitTitle subtracts these fixed widths of the slider and the edit container to find the room
    // left for the label.
    m_slider->setFixedSize(120, 14);

    m_editContainer = new QWidget(this);
    m_editContainer->setObjectName("sliderLineEditWidget");
    m_editContainer->setFixedSize(47, 22);
    m_edit = new QLineEdit(m_editContainer);
    m_edit->setFixedSize(33, 18);
    m_upButton = arrowButton(m_editContainer, "sliderUpButton");
    m_downButton = arrowButton(m_editContainer, "sliderDownButton");

    auto* arrows = new QVBoxLayout;
    arrows->addWidget(m_upButton);
    arrows->addWidget(m_downButton);
    auto* editLayout = new QHBoxLayout(m_editContainer);
    editLayout->setSpacing(0);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->addWidget(m_edit);
    editLayout->addLayout(arrows);

    // Packed to the right until setAlignment says otherwise.
    m_leftSpacer = new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_rightSpacer = new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(m_leftSpacer);
    layout->addWidget(m_label);
    layout->addWidget(m_slider);
    layout->addWidget(m_editContainer);
    layout->addItem(m_rightSpacer);

    // Presses, the wheel, keys and hovers on these four parts all pass through eventFilter.
    m_slider->installEventFilter(this);
    m_edit->installEventFilter(this);
    m_upButton->installEventFilter(this);
    m_downButton->installEventFilter(this);

    connect(m_upButton, &QToolButton::clicked, this, &CSlider::onUp);
    connect(m_downButton, &QToolButton::clicked, this, &CSlider::onDown);
    connect(m_slider, &QSlider::valueChanged, this, &CSlider::onSliderChanged);
    connect(m_slider, &QSlider::sliderPressed, this, &CSlider::onSliderPressed);
    connect(m_slider, &QSlider::sliderReleased, this, &CSlider::onSliderReleased);
    // Typed text is applied only on Return.
    connect(m_edit, &QLineEdit::returnPressed, this, &CSlider::onTextEdited);
}

void CSlider::initialize(const SSliderParams& params)
{
    setMinimumHeight(30);
    setMaximumHeight(30);
    m_title = params.title;
    fitTitle();
    m_defaultValue = params.defaultValue;
    m_oneDecimal = params.oneDecimal;
    ASSERT_X(params.factor > 0, "a slider factor must be above 0");
    m_factor = params.factor;
    m_slider->setSingleStep(params.singleStep);
    // These limits come from the parameter range times the factor, so a factor of 10 turns the
    // range 0 to 25 into 0 to 250.
    m_slider->setMaximum(toSliderUnits(params.maximum));
    m_slider->setMinimum(toSliderUnits(params.minimum));
    // The page step is a twentieth of the range, so 0 to 1000 gives 50 and any range under 20
    // units gives 0.
    m_slider->setPageStep((m_slider->maximum() - m_slider->minimum()) / 20);
    m_slider->setObjectName(objectName() + "_Slider");
    // Must come after the range is set, because the validator reads the slider's limits.
    installValidator();
    // Set silently, so initialisation reports no change.
    setValue(params.defaultValue, false);
    applyFocusOrder();
}

// The title stays on one line when it fits or has no space. Otherwise it breaks at the space
// nearest the middle, and a tie goes to the earlier space. Example: "Blur radius size" has 16
// characters and middle 8. The spaces are at 4 and 11, and 11 − 8 = 3 is less than 8 − 4 = 4, so
// the text becomes "Blur radius" over "size".
void CSlider::fitTitle()
{
    const int spacing = layout()->spacing();
    // Two gaps of layout spacing separate the label, the slider and the edit container.
    const int room = width() - m_slider->width() - m_editContainer->width() - 2 * spacing;
    const int middle = m_title.size() / 2;
    const int before = m_title.lastIndexOf(' ', middle);
    const int after = m_title.indexOf(' ', middle);
    int breakAt = before;
    if (after >= 0 && (before < 0 || after - middle < middle - before))
        breakAt = after;
    if (breakAt < 0 || m_label->fontMetrics().horizontalAdvance(m_title) <= room) {
        m_label->setText(m_title);
        return;
    }
    m_label->setText(m_title.left(breakAt) + '\n' + m_title.mid(breakAt + 1));
}

void CSlider::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Refitted on every resize, because the available room depends on the width.
    fitTitle();
}

// Integer mode accepts whole slider units between the limits. One-decimal mode uses the RegExp
// property when it is set, and otherwise a CDecimalValidator given the limits divided by ten, so
// limits 0 and 250 become 0.0 and 25.0.
void CSlider::installValidator()
{
    const int low = m_slider->minimum();
    const int high = m_slider->maximum();
    QValidator* validator = nullptr;
    if (!m_oneDecimal) {
        validator = new QIntValidator(low, high, this);
    } else {
        const QVariant pattern = property(kRegExpProperty);
        if (pattern.isValid())
            validator = new QRegExpValidator(QRegExp(pattern.toString(), Qt::CaseSensitive, QRegExp::RegExp), this);
        else
            validator = new CDecimalValidator(low / 10.0, high / 10.0, 1, this);
    }
    m_edit->setValidator(validator);
}

// FocusOrder reads as "slider,edit": "3,4" gives the slider settingsFocusNumber 3 and the edit 4.
// A string without exactly two parts asserts and sets nothing, and a part that is not a number
// becomes 0.
void CSlider::applyFocusOrder()
{
    const QString order = property(kFocusOrderProperty).toString();
    if (order.isEmpty())
        return;
    const QStringList parts = order.split(',', Qt::KeepEmptyParts);
    ASSERT_X(parts.size() == 2, "FocusOrder holds two numbers separated by a comma");
    if (parts.size() != 2)
        return;
    m_slider->setProperty(kFocusNumberProperty, parts.at(0).toInt(nullptr, 10));
    m_edit->setProperty(kFocusNumberProperty, parts.at(1).toInt(nullptr, 10));
}

void CSlider::setParameterName(const QString& name)
{
    m_parameterName = name;
}

QString CSlider::parameterName() const
{
    ASSERT_X(!m_parameterName.isEmpty(), "the slider is bound to no parameter");
    return m_parameterName;
}

void CSlider::resetToDefault()
{
    // Signals stay on, so onSliderChanged updates the edit and emits parameterChanged.
    m_slider->setValue(toSliderUnits(m_defaultValue));
}

// Only one friend is allowed. It must share the parameter, the factor and the decimal mode,
// because raw slider positions are copied between the two unchanged.
void CSlider::setFriendSlider(CSlider* other)
{
    ASSERT_X(!m_friend, "the slider already has a friend");
    ASSERT_X(other && other->m_parameterName == m_parameterName, "friends edit one parameter");
    ASSERT_X(other && other->m_factor == m_factor, "friends share the factor");
    ASSERT_X(other && other->m_oneDecimal == m_oneDecimal, "friends share the decimal mode");
    if (!other)
        return;
    m_friend = other;
    // The link is one-way: this slider follows the other's moves. Following in both directions
    // needs a call on each slider.
    connect(other->m_slider, &QSlider::valueChanged, this, &CSlider::onFriendlySliderValueChanged);
}

void CSlider::setAlignment(int alignment)
{
    QSpacerItem* expanding = nullptr;
    QSpacerItem* fixed = nullptr;
    // 1 lets the right spacer expand, which packs the parts to the left; 2 lets the left spacer
    // expand, which packs them to the right; any other value changes nothing.
    if (alignment == 1) {
        expanding = m_rightSpacer;
        fixed = m_leftSpacer;
    } else if (alignment == 2) {
        expanding = m_leftSpacer;
        fixed = m_rightSpacer;
    } else {
        return;
    }
    expanding->changeSize(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    fixed->changeSize(0, 20, QSizePolicy::Fixed, QSizePolicy::Fixed);
    // changeSize does not relayout by itself; invalidate makes the layout recompute its geometry.
    layout()->invalidate();
}

void CSlider::setStateStyleSheets(const QMap<int, QString>& sheets)
{
    ASSERT_X(sheets.size() == 8, "a slider has eight state style sheets");
    // Any count other than eight leaves the current sheets in place.
    if (sheets.size() != 8)
        return;
    m_styleSheets = sheets;
    // New sheets show only at the next hover or focus change that calls applyStyle.
    update();
}

void CSlider::setLabelMaximumWidth(int width)
{
    m_label->setMaximumWidth(width);
}

void CSlider::setScrollArea(QAbstractScrollArea* area)
{
    // When the slider is not armed, the wheel scrolls this area's vertical bar.
    m_scrollArea = area;
}

bool CSlider::isOneDecimal() const
{
    return m_oneDecimal;
}

void CSlider::setClock(Clock clock)
{
    // Replaces the millisecond source that onSliderPressed and onSliderReleased read.
    m_clock = std::move(clock);
}

void CSlider::setValue(int value, bool emitSignal)
{
    // Compared before converting, so a value far outside the range cannot overflow.
    const double scaled = std::trunc(value * usableFactor());
    // An out-of-range value is dropped, leaving both the slider and the edit unchanged.
    if (scaled < m_slider->minimum() || scaled > m_slider->maximum())
        return;
    const int position = static_cast<int>(scaled);
    // If the position is unchanged, only the edit text is repaired, and nothing is emitted.
    if (position == m_slider->value()) {
        if (m_edit->text() != textFor(position))
            m_edit->setText(textFor(position));
        return;
    }
    // A blocker given null blocks nothing, so with emitSignal true the change reaches
    // onSliderChanged and any friend's connection.
    const QSignalBlocker sliderBlocker(emitSignal ? nullptr : m_slider);
    const QSignalBlocker editBlocker(emitSignal ? nullptr : m_edit);
    m_slider->setValue(position);
    m_edit->setText(textFor(position));
    // A silent set is handed on to the friend, because the friend's connection never sees a
    // blocked signal. For mutual friends, this value check and the early return on an unchanged
    // position stop the two calling each other forever.
    if (!emitSignal && m_friend && m_friend->value() != value)
        m_friend->setValue(value, false);
}

int CSlider::value() const
{
    // Truncated back to parameter units, so with factor 10 a slider position of 57 reads as 5.
    return toParameterUnits(m_slider->value());
}

void CSlider::setVisible(bool visible)
{
    // A true Hidden property keeps the slider hidden whatever visibility is asked for. m_visible
    // records the state that serializeUI saves.
    if (!property("Hidden").toBool()) {
        QWidget::setVisible(visible);
        m_visible = visible;
        return;
    }
    if (m_visible) {
        QWidget::setVisible(false);
        m_visible = false;
    }
}

QByteArray CSlider::serializeUI()
{
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    // The value in parameter units, then the visibility flag; deserializeUI reads them in this
    // order.
    stream << qint32(value()) << m_visible;
    return state;
}

void CSlider::deserializeUI(const QByteArray& state)
{
    QDataStream stream(state);
    qint32 storedValue = 0;
    bool visible = true;
    stream >> storedValue;
    // The value is restored silently, so loading a state emits nothing from this call.
    setValue(storedValue, false);
    stream >> visible;
    setVisible(visible);
}

QObject* CSlider::getQObject()
{
    return this;
}

void CSlider::actualizeValue()
{
    // Emits the current value even though nothing has moved.
    emit parameterChanged(m_parameterName, value());
}

void CSlider::onFriendlySliderValueChanged(int value)
{
    // Raw positions are copied as they are, which is why friends must share a factor. Both
    // sliders' signals are blocked, so nothing is emitted and nothing echoes back.
    if (m_slider->value() == value)
        return;
    const QSignalBlocker sliderBlocker(m_slider);
    const QSignalBlocker editBlocker(m_edit);
    m_slider->setValue(value);
    m_edit->setText(textFor(value));
}

// Every unblocked slider move arrives here, whether from code or by hand. The edit's text is
// updated under a blocker, then the value is reported in parameter units.
void CSlider::onSliderChanged(int val)
{
    {
        const QSignalBlocker editBlocker(m_edit);
        m_edit->setText(textFor(val));
    }
    emit parameterChanged(m_parameterName, toParameterUnits(val));
}

void CSlider::onTextChanged(const QString& text)
{
    int position = 0;
    if (m_oneDecimal) {
        double typed = readDecimal(text);
        // Bounded first: the range limits what the slider takes anyway, and a
        // huge number must not overflow the conversion.
        typed = qBound(m_slider->minimum() / 10.0, typed, m_slider->maximum() / 10.0);
        {
            const QSignalBlocker editBlocker(m_edit);
            // The edit is rewritten with the bounded one-decimal text, so a typed 40 on limits 0
            // to 250 shows 25.0 and moves the slider to 250.
            m_edit->setText(numberLocale().toString(typed, 'f', 1));
        }
        position = static_cast<int>(std::trunc(typed * 10.0));
    } else {
        // Integer text is read as it is; text that fails to parse gives 0, and QSlider clamps any
        // out-of-range position.
        position = text.toInt(nullptr, 10);
    }
    // Signals stay on, so onSliderChanged emits parameterChanged.
    m_slider->setValue(position);
}

void CSlider::onTextEdited()
{
    // Pressing Return on unchanged text does nothing. Otherwise the text is applied and reported
    // once as a manual change.
    if (m_edit->text() == textFor(m_slider->value()))
        return;
    onTextChanged(m_edit->text());
    reportManualChange();
}

void CSlider::onDown()
{
    stepManually(-1);
}

void CSlider::onUp()
{
    stepManually(1);
}

int CSlider::toSliderUnits(int parameterValue) const
{
    // Both conversions truncate toward zero, so a round trip can lose value: factor 0.3 maps 5 to
    // 1, and 1 back to 3.
    return static_cast<int>(std::trunc(parameterValue * usableFactor()));
}

int CSlider::toParameterUnits(int sliderUnits) const
{
    return static_cast<int>(std::trunc(sliderUnits / usableFactor()));
}

double CSlider::usableFactor() const
{
    // A factor that is not above 0 is reported at initialisation; the slider
    // then works in parameter units rather than dividing by zero.
    return m_factor > 0 ? m_factor : 1.0;
}

QString CSlider::textFor(int position) const
{
    // Integer mode shows the position itself; one-decimal mode shows position 125 as 12.5, in the
    // widget's locale.
    if (!m_oneDecimal)
        return QString("%1").arg(position);
    return numberLocale().toString(position / 10.0, 'f', 1);
}

QLocale CSlider::numberLocale() const
{
    // Without group separators, so that every text the edit shows reads back.
    QLocale numbers = locale();
    numbers.setNumberOptions(numbers.numberOptions() | QLocale::OmitGroupSeparator);
    return numbers;
}
