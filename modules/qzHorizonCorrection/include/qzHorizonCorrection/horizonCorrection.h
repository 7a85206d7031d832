#pragma once

#include "qzBaseCorrection/baseKeystoningCorrection.h"
#include "qzHorizonCorrection/horizonLineGeometry.h"

#include <QColor>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QVariant>

class CHorizonCorrectionItems;
class CHorizonToolPane;

// The horizon correction: the user lays a line over a feature that should be
// level (or plumb), or types or slides an angle, and the picture turns by
// that angle through the engine's "KeystoningHorizon". The line exists on the
// before and on the after picture; the one the user edits carries the other
// along through the engine's point mapping.
class CHorizonCorrection : public CBaseKeystoningCorrection
{
    Q_OBJECT

public:
    CHorizonCorrection(const LinePointPixmaps* pixmaps, int order);
    ~CHorizonCorrection() override;

    QByteArray serialize() override;
    // With imageProcessingNeeded the lines and angles wait for the engine's
    // next render; the tool and the on/off flag come back at once.
    void deserialize(const QByteArray& state, bool imageProcessingNeeded, const QString& undoText) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    QString id() override;

    // A new pane takes the place of the previous one, which goes at once.
    QWidget* createToolPaneWidget(QWidget* parent) override;
    void updateToolPaneIcon(QLayout* layout) override;
    void setSingleMode() override;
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

    // The line of each set stays inside its scene when it follows the other.
    void syncItemsPositions(CCorrectionItems* from, CCorrectionItems* to, int mode) override;
    void syncItemsPositionsByTransform(CCorrectionItems* from, CCorrectionItems* to,
                                       const QTransform& transform) override;
    void sceneItemMoved(const CRectangleNode* node, const CEdge* edge, bool controlPressed) override;

    // Sends the angle to the engine; true when the engine took new parameters.
    virtual bool applyToEngine();

    int correctionMode() const { return m_correctionMode; }
    int currentTool() const { return correctionMode(); }
    double rotationAngle() const { return m_rotationAngle; }
    double intermediateRotationAngle() const { return m_intermediateRotationAngle; }
    QColor toolColor() const;
    // The tool's picture for the pane; null without a tool.
    QPixmap toolIcon() const;

    // The angle of the set's line for the current tool, in degrees; mapped
    // undoes the engine's horizontal/vertical ratio first. None for a line
    // without length.
    std::optional<double> computeLineAngle(const CHorizonCorrectionItems* items, bool mapped);
    // The tool's line in the middle of the set's scene; the saved lines go.
    void placeDefaultLine(CHorizonCorrectionItems* items, int tool);
    void rotateLineAboutPoint(CHorizonCorrectionItems* items, const QPointF& centre, double degrees);

    CHorizonCorrectionItems* beforeLine() const;
    CHorizonCorrectionItems* afterLine() const;

signals:
    // The angle to one decimal, for the panel.
    void onRotationAngleWasChanged(double angle);
    void resetModuleUI();
    void serializeToolPaneData(QMap<QString, QVariant>& state);
    void deserializeToolPaneData(QMap<QString, QVariant> state);
    void setPreviewButtonVisible(bool visible);

public slots:
    void setToolColor(QColor color);
    // A typed or slid angle, in degrees.
    void setRotationAngle(double angle);
    bool applyPartially() override;
    // Preview: the angle measured on the after picture goes to the engine
    // when apply is true; one undo step either way.
    void applyManuallyPartially(bool apply);
    void applyManuallyPartially();
    // After each render the after line follows, is levelled on request, and
    // a residual slope of 2 degrees or more is folded into the angle.
    void transformOutParamsChanged();
    void relayoutTools();

protected:
    void doInitialize() override;

private:
    void setCorrectionMode(int tool);
    void activateTool(int tool);
    // The tool's default line on both sets and both angles back to 0.
    void restartTool(int tool);
    void clearChangeMarkers();
    void sendChangeMarkers();
    void restoreFullState(const QByteArray& state) override;
    void syncLine(CCorrectionItems* to, const QVector<QPointF>& points);
    // Both angles take the new one and it goes to the engine, unless it is
    // the angle already in force.
    void takeAngle(double angle);
    bool differsFromAngles(double angle) const;

    int m_correctionMode = NoHorizonTool;
    double m_rotationAngle = 0;
    double m_intermediateRotationAngle = 0;
    bool m_relayoutTool = false;
    bool m_resetTool = false;
    bool m_changedByTool = false;
    bool m_changedBySlider = false;
    QPointer<CHorizonToolPane> m_toolPane;
};
