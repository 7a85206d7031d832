// The colours of the handles' lines and the tool pane over the picture.

#include "qzKeystoningCorrection/keystoningCorrection.h"

#include "qzKeystoningCorrection/keystoningToolPane.h"
#include "utilsDll/logging.h"
#include "utilsDll/settings.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QLayout>

namespace {

// Settings keys holding the two colour names, and the resource folder holding the pane pictures.
const char kToolColorKey[] = "OrvoEdgePenColor";
const char kHorizontalLinesColorKey[] = "KC_SETTINGS_KEY_HORIZONTAL_LINE_COLOR";
const char kPanePicturesFolder[] = ":/icons/perspective/";

// Colours are kept in the settings as names; an absent key gives the fallback's name, so an unset
// tool colour reads back as Qt::blue.
QColor storedColor(const char* key, Qt::GlobalColor fallback)
{
    ORVO_lmrv2::CSettings settings;
    return QColor(settings.value(key, QColor(fallback).name()).toString());
}

// QColor::name writes #rrggbb, so any alpha is lost on the way into the settings.
void storeColor(const char* key, const QColor& color)
{
    ORVO_lmrv2::CSettings settings;
    settings.setValue(key, color.name());
}

// NoTool and any unknown number give an empty name.
QString panePicture(int toolType)
{
    switch (toolType) {
    case CKeystoningCorrection::HorizontalTool:
        return QStringLiteral("perspective-horizontal-pane.png");
    case CKeystoningCorrection::VerticalTool:
        return QStringLiteral("perspective-vertical-pane.png");
    case CKeystoningCorrection::RectangleTool:
        return QStringLiteral("perspective-vertic-horiz-pane.png");
    case CKeystoningCorrection::EightPointsTool:
        return QStringLiteral("perspective-8-points-pane.png");
    default:
        return QString();
    }
}

} // namespace

QColor CKeystoningCorrection::toolColor() const
{
    return storedColor(kToolColorKey, Qt::blue);
}

QColor CKeystoningCorrection::horizontalLinesColor() const
{
    return storedColor(kHorizontalLinesColorKey, Qt::red);
}

// The vertical lines of the eight-point tool share the four-handle tools' colour.
void CKeystoningCorrection::setToolColor(QColor color)
{
    // Both sets take the colour for their four-handle edges and as the eight-point tool's vertical
    // lines, keeping the stored horizontal colour.
    storeColor(kToolColorKey, color);
    for (CCorrectionItems* items : {beforeItems(), afterItems()}) {
        items->setEdgesColor(color);
        items->set8PointsLinesColors(color, horizontalLinesColor());
    }
    updateCurrentScene();
}

void CKeystoningCorrection::setHorizontalLinesColor(QColor color)
{
    // Storing first matters: the loop reads horizontalLinesColor back from the settings, so
    // storing afterwards would paint the previous colour.
    storeColor(kHorizontalLinesColorKey, color);
    for (CCorrectionItems* items : {beforeItems(), afterItems()})
        items->set8PointsLinesColors(toolColor(), horizontalLinesColor());
    updateCurrentScene();
}

QPixmap CKeystoningCorrection::toolPanePixmap() const
{
    // Without a tool the name is empty and the path is the folder alone, which loads no picture.
    const QString picture = panePicture(m_toolType);
    ASSERT_X(!picture.isEmpty(), "the tool pane is shown without a tool");
    return QPixmap(kPanePicturesFolder + picture);
}

// Only one pane is ever wired to the module: the previous one goes at once.
QWidget* CKeystoningCorrection::createToolPaneWidget(QWidget* parent)
{
    // The QPointer becomes null once a pane is destroyed, so only a live previous pane is unwired
    // in both directions and deleted.
    if (m_toolPane) {
        m_toolPane->disconnect(this);
        disconnect(m_toolPane);
        delete m_toolPane;
    }
    auto* pane = new CKeystoningToolPane(parent, this);
    m_toolPane = pane;
    // Page 1 carries the eight-point tool's two colour pickers, page 0 the single colour of the
    // other tools.
    pane->setToolPage(m_toolType == EightPointsTool ? 1 : 0);
    pane->setCorrectionIcon(toolPanePixmap());
    pane->setToolColorSwatches(toolColor());
    pane->setHorizontalColorSwatch(horizontalLinesColor());
    connect(pane, &CKeystoningToolPane::onColorChanged, this, &CKeystoningCorrection::setToolColor);
    connect(pane, &CKeystoningToolPane::horizontalColorChanged, this, &CKeystoningCorrection::setHorizontalLinesColor);
    connect(this, &CKeystoningCorrection::setPreviewButtonEnabled, pane, &CKeystoningToolPane::onSetPreviewButtonEnabled);
    connect(this, &CKeystoningCorrection::setPreviewButtonVisible, pane, &CKeystoningToolPane::onSetPreviewButtonVisible);
    connect(this, &CKeystoningCorrection::serializeToolPaneData, pane, &CKeystoningToolPane::onSerializeToolPaneData);
    connect(this, &CKeystoningCorrection::deserializeToolPaneData, pane,
            &CKeystoningToolPane::onDeserializeToolPaneData);
    connect(pane, &CKeystoningToolPane::preview, this, &CKeystoningCorrection::applyManuallyPartially);
    // A new pane starts with Preview disabled until a handle moves, and shows Preview only while
    // the after set is current, as in single mode.
    emit setPreviewButtonEnabled(false);
    emit setPreviewButtonVisible(isCurrentSceneItemsAfter());
    return pane;
}

void CKeystoningCorrection::updateToolPaneIcon(QLayout* layout)
{
    if (!layout)
        return;
    // The pane is expected as the layout's only item; an empty layout or some other widget there
    // leaves the picture unchanged.
    ASSERT_X(layout->count() == 1, "the tool area holds one pane");
    auto* pane = layout->count() > 0 ? qobject_cast<CKeystoningToolPane*>(layout->itemAt(0)->widget()) : nullptr;
    ASSERT_X_RETURN(pane, "the tool area holds the perspective pane");
    pane->setCorrectionIcon(toolPanePixmap());
}
