/*
 * A 39-pixel-high bar with a Show grid box, a mask opacity slider, and Reset and Apply buttons,
 * whose signals are connected to the pane's showGrid, setShowGrid, backgroundOpacityChanged, reset
 * and apply members. Each toggle of the grid box is written to the settings under
 * cropPanelShowGrid, and restoreShowGridSetting reads it back into the box.
 */
#include "qzCropCorrection/cropToolPane.h"

#include "qzCropCorrection/cropOverlayOpacitySlider.h"
#include "utilsDll/settings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

const char kShowGridKey[] = "cropPanelShowGrid";

} // namespace

CCropToolPane::CCropToolPane(QWidget* parent, ICorrectionModuleHost* host, const QString& moduleId)
    : CBaseCorrectionToolPane(parent, host, moduleId)
{
    buildForm();
    // Qt calls slots in connection order, so showGrid runs before setShowGrid saves the value.
    connect(m_showGridBox, &QCheckBox::toggled, this, &CCropToolPane::showGrid);
    connect(m_showGridBox, &QCheckBox::toggled, this, &CCropToolPane::setShowGrid);
    connect(m_applyButton, &QPushButton::clicked, this, &CCropToolPane::apply);
    connect(m_resetButton, &QPushButton::clicked, this, &CCropToolPane::reset);
    // The slider's values go straight to backgroundOpacityChanged without being stored.
    connect(m_opacitySlider, &CropOverlayOpacitySlider::valueChanged, this, &CCropToolPane::backgroundOpacityChanged);
}

void CCropToolPane::buildForm()
{
    setObjectName(QStringLiteral("CCropToolPane"));
    resize(803, 39);
    // The fixed height overrides the height given to resize above.
    setFixedHeight(39);
    setFrameShadow(QFrame::Sunken);
    setWindowTitle(tr("Form"));

    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(6);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->setContentsMargins(0, 0, 9, 0);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("correctionIcon"));
    icon->setFixedSize(35, 35);
    icon->setPixmap(QPixmap(QStringLiteral(":/icons/crop/crop-no-border.png")));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("verticalLine"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    layout->addWidget(line);
    layout->addItem(new QSpacerItem(12, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    m_showGridBox = new QCheckBox(tr("Show grid"), this);
    m_showGridBox->setObjectName(QStringLiteral("checkBoxShowGrid"));
    // Right-to-left direction puts the text to the left of the box.
    m_showGridBox->setLayoutDirection(Qt::RightToLeft);
    // This is checked before the connects exist, so it saves nothing. It also makes true the
    // default restoreShowGridSetting uses when no value is stored.
    m_showGridBox->setChecked(true);
    layout->addWidget(m_showGridBox);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    auto* opacityLabel = new QLabel(tr("Mask opacity"), this);
    opacityLabel->setObjectName(QStringLiteral("label"));
    layout->addWidget(opacityLabel);
    m_opacitySlider = new CropOverlayOpacitySlider(this);
    m_opacitySlider->setObjectName(QStringLiteral("slBackgroundOpacity"));
    layout->addWidget(m_opacitySlider);
    layout->addItem(new QSpacerItem(12, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_resetButton = new QPushButton(tr("Reset"), this);
    m_resetButton->setObjectName(QStringLiteral("resetButton"));
    m_applyButton = new QPushButton(tr("Apply"), this);
    m_applyButton->setObjectName(QStringLiteral("applyButton"));
    // Reset is added before Apply, so it sits to Apply's left.
    for (QPushButton* button : {m_resetButton.data(), m_applyButton.data()}) {
        button->setMinimumHeight(25);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
}

void CCropToolPane::setShowGrid(bool show)
{
    // When called from the box's own toggle, the value already matches, so setChecked emits
    // nothing and there is no loop. Called from elsewhere with a new value, toggled fires and this
    // runs once more, saving the same value again.
    if (m_showGridBox)
        m_showGridBox->setChecked(show);
    // The value is saved even when the box does not exist.
    ORVO_lmrv2::CSettings().setValue(kShowGridKey, show);
}

void CCropToolPane::restoreShowGridSetting()
{
    if (!m_showGridBox)
        return;
    // A stored value that differs from the box emits toggled, which runs both connections and
    // saves the value again.
    m_showGridBox->setChecked(ORVO_lmrv2::CSettings().value(kShowGridKey, m_showGridBox->isChecked()).toBool());
}
