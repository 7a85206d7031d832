#pragma once

#include "qzBaseCorrection/baseKeystoningCorrection.h"

#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QVariant>

class CKeystoningToolPane;

// The perspective correction: four tools (vertical, horizontal, rectangle,
// eight points) whose handles, on the before and the after picture, become
// the engine's keystoning points and parameters. It keeps the last values of
// its panel's sliders, so switching it off and on again brings them back,
// and it drives its tool pane over the picture.
class CKeystoningCorrection : public CBaseKeystoningCorrection
{
    Q_OBJECT

public:
    // The tools, as the tool type numbers them.
    enum ToolType
    {
        NoTool = 0,
        HorizontalTool = 1,
        VerticalTool = 2,
        RectangleTool = 3,
        EightPointsTool = 4
    };

    CKeystoningCorrection(const LinePointPixmaps* pixmaps, int order);
    ~CKeystoningCorrection() override;

    QByteArray serialize() override;
    // With imageProcessingNeeded the handles and slider values wait for the
    // engine's next render; the tool and the on/off flag come back at once.
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;

    // A new pane takes the place of the previous one, which goes at once.
    QWidget* createToolPaneWidget(QWidget* parent) override;
    void updateToolPaneIcon(QLayout* layout) override;
    // The after picture alone: its handles apply on Preview or a Ctrl release.
    void setSingleMode() override;
    // The before/after pair: the before handles apply on every release.
    void setSplitedMode() override;
    void setModuleActivity(bool on) override;
    void activateSpecificCorrection(const QString& tool) override;
    void touchAdditionalControl(const QString& name) override;
    void resetForNewImage() override;
    void resetModule() override;
    void resetCurrentCorrection() override;
    void applyCorrection(bool* partially) override;
    QWidget* createSettingsWidget(QWidget* parent) override;
    bool isShownInSettingsWidget() override;
    QString moduleDisplayName() override;

    void sceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool controlPressed) override;

    // Sends the handles of the current tool to the engine.
    bool applyPartially() override;

    int toolType() const { return m_toolType; }
    // The panel's Up/Down, Left/Right or ratio slider was moved.
    void setChangedBySlider() { m_changedBySlider = true; }
    QColor toolColor() const;
    QColor horizontalLinesColor() const;
    // The current tool's picture for the tool pane; null without a tool.
    QPixmap toolPanePixmap() const;

signals:
    void resetModuleUI();
    void serializeToolPaneData(QMap<QString, QVariant>& state);
    void deserializeToolPaneData(QMap<QString, QVariant> state);
    void setPreviewButtonVisible(bool visible);

public slots:
    void setToolColor(QColor color);
    // The pane's Preview: the handles go to the engine and make one step.
    void applyManuallyPartially();
    // The engine rendered new output parameters: the after handles follow,
    // and a restore that waited for the render finishes.
    void transformOutParamsChanged();
    void setHorizontalLinesColor(QColor color);

protected:
    void doInitialize() override;

private:
    void activateTool(int type);
    // The quarter points of the set's scene and the eight-point tool's start.
    void resetItemsPositions(CCorrectionItems* items);
    // Original-picture coordinates from 0 to 1 of before-picture positions.
    QVector<QPointF> normalizePointsOnOriginalImage(const QVector<QPointF>& points);
    // The engine's changed-by flags, once something was changed.
    void sendChangedByFlags();
    void restoreFullState(const QByteArray& state) override;

    int m_toolType = NoTool;
    bool m_firstUsage = true;
    int m_upDown = 0;
    int m_leftRight = 0;
    int m_hvRatio = 0;
    int m_intensity = 100;
    QPointer<CKeystoningToolPane> m_toolPane;
    bool m_changedByTool = false;
    bool m_changedBySlider = false;
};
