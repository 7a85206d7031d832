// The crop panel's controls and their layout.

#include "qzCropCorrection/cropSettings.h"

#include "uiControls/arModel.h"
#include "uiControls/arWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The panel's key in saved window states.
const char kCropSettingsGuid[] = "{88BE5161-EF54-4FFD-BA2A-4F40D3078E9D}";
// "Preserve" is selected when the panel is built.
const int kPreserveIndex = 1;
// Passed to setAspectRatios together with the fixed list and kPreserveIndex.
const int kMaximumCustomRatios = 5;

// kPreserveIndex relies on this order: "Preserve" must stay at index 1. The values -1 and 0 mark
// Unconstrained and Preserve. The entries are not sorted: 5/4 (1.25) comes before 5/2 (2.5). Only
// the two word entries are translated.
QList<ARRatio> cropRatios()
{
    return {{CCropSettings::tr("Unconstrained"), -1.0},
            {CCropSettings::tr("Preserve"), 0.0},
            {QStringLiteral("16/9"), 16.0 / 9.0},
            {QStringLiteral("5/4"), 1.25},
            {QStringLiteral("5/2"), 2.5},
            {QStringLiteral("2/1"), 2.0},
            {QStringLiteral("3/2"), 1.5},
            {QStringLiteral("4/3"), 4.0 / 3.0},
            {QStringLiteral("1/1"), 1.0}};
}

} // namespace

// Builds a column of three rows: the tool button, the options grid, and the constraint box. Every
// control is parented to this panel or to m_optionsContainer, so Qt deletes them with the panel.
// The constructor calls this before any connect or accessor use.
void CCropSettings::buildForm()
{
    // This is only the starting size; the layouts set below govern it afterwards.
    resize(357, 112);
    // The outside panel shows no button for additional options.
    setProperty("ShowHideController", false);
    // The key is stored as a QString property under the name "GUID".
    setProperty("GUID", QString::fromLatin1(kCropSettingsGuid));

    // Creating the layout with this as argument installs it as the panel's layout.
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setContentsMargins(0, 0, 0, 0);

    auto* toolRow = new QHBoxLayout;
    toolRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_cropTool = new QToolButton(this);
    m_cropTool->setObjectName(QStringLiteral("cropTool"));
    m_cropTool->setCheckable(true);
    m_cropTool->setFixedSize(39, 35);
    m_cropTool->setIconSize(QSize(39, 35));
    m_cropTool->setFocusPolicy(Qt::NoFocus);
    m_cropTool->setToolTip(tr("Crop (C)"));
    toolRow->addWidget(m_cropTool);
    toolRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(toolRow);

    // isAdditionalOptionsShown reports this container's visibility, and it holds the type and
    // ratio rows.
    m_optionsContainer = new QWidget(this);
    m_optionsContainer->setObjectName(QStringLiteral("widget"));
    auto* grid = new QGridLayout(m_optionsContainer);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Zeroes the left, top and right margins but keeps the grid's default bottom margin.
    grid->setContentsMargins(0, 0, 0, grid->contentsMargins().bottom());
    auto* typeLabel = new QLabel(tr("Correction"), m_optionsContainer);
    typeLabel->setObjectName(QStringLiteral("label"));
    typeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_correctionType = new QComboBox(m_optionsContainer);
    m_correctionType->setObjectName(QStringLiteral("comboBoxCorrectionType"));
    // The item order fixes the index meaning: 0 is Auto and 1 is Manual.
    // onCorrectionTypeChangedManually and modulesStateWasChanged both rely on it.
    m_correctionType->addItems({tr("Auto"), tr("Manual")});
    m_correctionType->setFocusPolicy(Qt::WheelFocus);
    m_correctionType->setProperty("settingsFocusNumber", QStringLiteral("26"));
    grid->addWidget(typeLabel, 0, 1);
    grid->addWidget(m_correctionType, 0, 2);
    auto* ratioLabel = new QLabel(tr("Aspect Ratio"), m_optionsContainer);
    ratioLabel->setObjectName(QStringLiteral("label_2"));
    m_aspectRatio = new ARWidget(m_optionsContainer);
    m_aspectRatio->setObjectName(QStringLiteral("comboBoxAspectRatio"));
    m_aspectRatio->setFocusPolicy(Qt::ClickFocus);
    m_aspectRatio->setProperty("FocusOrder", QStringLiteral("27"));
    m_aspectRatio->applyFocusOrder();
    // The spacer in column 0 of row 1 leaves column 0 room to grow.
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    grid->addWidget(ratioLabel, 1, 1);
    grid->addWidget(m_aspectRatio, 1, 2);
    grid->setColumnStretch(0, 1);
    // Spare width is split 1:5 between column 0 and column 2. For example, 60 spare pixels give 10
    // to the spacer column and 50 to the controls.
    grid->setColumnStretch(2, 5);
    column->addWidget(m_optionsContainer);

    auto* constrainRow = new QHBoxLayout;
    constrainRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    // The 6-pixel top margin separates the checkbox from the grid above.
    constrainRow->setContentsMargins(0, 6, 0, 0);
    m_constrainToImage = new QCheckBox(tr("Constrain to image"), this);
    m_constrainToImage->setObjectName(QStringLiteral("cbConstrainToImage"));
    m_constrainToImage->setFocusPolicy(Qt::NoFocus);
    constrainRow->addWidget(m_constrainToImage);
    constrainRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(constrainRow);
}

void CCropSettings::fillAspectRatios()
{
    // The true flag, the custom-ratio maximum and the preselected Preserve index go to the control
    // along with the list.
    m_aspectRatio->setAspectRatios(cropRatios(), true, kMaximumCustomRatios, kPreserveIndex);
}

// These accessors return the panel's own raw pointers. They are non-null once buildForm has run,
// which the constructor does.
QToolButton* CCropSettings::cropToolButton() const
{
    return m_cropTool;
}

QComboBox* CCropSettings::correctionTypeBox() const
{
    return m_correctionType;
}

ARWidget* CCropSettings::aspectRatioControl() const
{
    return m_aspectRatio;
}

QCheckBox* CCropSettings::constrainToImageBox() const
{
    return m_constrainToImage;
}
