#pragma once

#include <QFrame>

class CUndoCommand;
class ICorrectionModuleHost;

// The base of the tool panes shown over the picture while a tool is open:
// Apply and Reset report their activity to the host, then record a step.
class CBaseCorrectionToolPane : public QFrame
{
    Q_OBJECT

public:
    CBaseCorrectionToolPane(QWidget* parent, ICorrectionModuleHost* host, const QString& moduleId);

signals:
    void preview();
    void onColorChanged(QColor color);
    void onCreateUndoCommand(QString text);
    void onPushUndoCommand(CUndoCommand* command);

public slots:
    void apply();
    void reset();

protected:
    ICorrectionModuleHost* host() const { return m_host; }
    QString moduleId() const { return m_moduleId; }

private:
    QString m_moduleId;
    ICorrectionModuleHost* m_host;
};
