/*
 * Drives the bar shown for the perspective tool. The constructor builds the form, routes the
 * Apply, Reset and Preview clicks to the pane's own slots, and filters mouse presses on the three
 * colour labels. A left press on a label opens a colour dialog; a chosen colour repaints the
 * matching swatches and is emitted as a signal. The Preview button starts hidden and disabled
 * until the matching slots show or enable it. Serialising writes the preview state, the icon and
 * the stack page to a map under three keys, and deserialising restores whichever of those keys are
 * present.
 */
#include "qzKeystoningCorrection/keystoningToolPane.h"

#include "keystoningToolPaneForm.h"
#include "qzKeystoningCorrection/keystoningCorrection.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Serialising and deserialising share these keys, so renaming one stops an earlier saved map from
// restoring that value.
const char kPreviewEnabledKey[] = "PreviewButtonEnabled";
const char kCorrectionIconKey[] = "correctionIcon";
const char kToolPageKey[] = "toolStackWidget";

// A solid 14 by 14 square, painted into the 17 by 17 picker labels.
QPixmap swatch(const QColor& color)
{
    QPixmap picture(14, 14);
    picture.fill(color);
    return picture;
}

// The cast is sound only because && checks the event type first.
bool isLeftPress(QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

} // namespace

// The form is a raw pointer, created in the initialiser list and deleted in the destructor.
CKeystoningToolPane::CKeystoningToolPane(QWidget* parent, CKeystoningCorrection* module)
    : CBaseCorrectionToolPane(parent, module->host(), module->id()), m_form(new KeystoningToolPaneForm)
{
    m_form->setupUi(this);
    connect(m_form->applyButton, &QPushButton::clicked, this, &CKeystoningToolPane::apply);
    connect(m_form->resetButton, &QPushButton::clicked, this, &CKeystoningToolPane::reset);
    connect(m_form->previewButton, &QPushButton::clicked, this, &CKeystoningToolPane::preview);
    // Labels emit no click signal, so the pane filters their mouse presses instead.
    for (QLabel* picker : {m_form->colorPicker, m_form->verticalColorPicker, m_form->horizontalColorPicker})
        picker->installEventFilter(this);
    m_form->previewButton->hide();
    m_form->previewButton->setEnabled(false);
}

CKeystoningToolPane::~CKeystoningToolPane()
{
    delete m_form;
}

// The form builds only two pages, 0 with four handles and 1 with eight points, so any other value
// leaves the page unchanged.
void CKeystoningToolPane::setToolPage(int page)
{
    if (page == 0 || page == 1)
        m_form->keystoningToolStackWidget->setCurrentIndex(page);
}

void CKeystoningToolPane::setCorrectionIcon(const QPixmap& picture)
{
    m_form->correctionIcon->setPixmap(picture);
}

// The single four-handle picker and the vertical-lines picker always share one colour.
void CKeystoningToolPane::setToolColorSwatches(const QColor& color)
{
    m_form->colorPicker->setPixmap(swatch(color));
    m_form->verticalColorPicker->setPixmap(swatch(color));
}

void CKeystoningToolPane::setHorizontalColorSwatch(const QColor& color)
{
    m_form->horizontalColorPicker->setPixmap(swatch(color));
}

// Returning true consumes the left press on a picker; every other event passes on untouched.
bool CKeystoningToolPane::eventFilter(QObject* watched, QEvent* event)
{
    if (!isLeftPress(event))
        return false;
    if (watched == m_form->colorPicker || watched == m_form->verticalColorPicker) {
        onToolColorPickerClicked();
        return true;
    }
    if (watched == m_form->horizontalColorPicker) {
        onHorizontalColorPickerClicked();
        return true;
    }
    return false;
}

// A cancelled dialog changes nothing.
void CKeystoningToolPane::onToolColorPickerClicked()
{
    // The swatches are repainted before the signal goes out, so listeners find the pane already
    // showing the new colour.
    const QColor color = chooseColor(this);
    if (!color.isValid())
        return;
    setToolColorSwatches(color);
    emit onColorChanged(color);
}

void CKeystoningToolPane::onHorizontalColorPickerClicked()
{
    const QColor color = chooseColor(this);
    if (!color.isValid())
        return;
    setHorizontalColorSwatch(color);
    emit horizontalColorChanged(color);
}

void CKeystoningToolPane::onSetPreviewButtonEnabled(bool enabled)
{
    m_form->previewButton->setEnabled(enabled);
}

void CKeystoningToolPane::onSetPreviewButtonVisible(bool visible)
{
    m_form->previewButton->setVisible(visible);
}

void CKeystoningToolPane::onSerializeToolPaneData(QMap<QString, QVariant>& state)
{
    state.insert(kPreviewEnabledKey, m_form->previewButton->isEnabled());
    // The pixmap is taken by value, so the map holds its own picture.
    state.insert(kCorrectionIconKey, m_form->correctionIcon->pixmap(Qt::ReturnByValue));
    state.insert(kToolPageKey, m_form->keystoningToolStackWidget->currentIndex());
}

// A key missing from the map leaves that control exactly as it was.
void CKeystoningToolPane::onDeserializeToolPaneData(QMap<QString, QVariant> state)
{
    if (state.contains(kPreviewEnabledKey))
        m_form->previewButton->setEnabled(state.value(kPreviewEnabledKey).toBool());
    if (state.contains(kCorrectionIconKey))
        m_form->correctionIcon->setPixmap(state.value(kCorrectionIconKey).value<QPixmap>());
    if (state.contains(kToolPageKey))
        m_form->keystoningToolStackWidget->setCurrentIndex(state.value(kToolPageKey).toInt());
}
