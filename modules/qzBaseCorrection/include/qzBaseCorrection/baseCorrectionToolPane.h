#pragma once

#include <QColor>
#include <QFrame>

#include <functional>

class CUndoCommand;
class ICorrectionModuleHost;

// The base of the tool panes shown over the picture while a tool is open:
// Apply and Reset report their activity to the host, then record a step.
class CBaseCorrectionToolPane : public QFrame
{
    Q_OBJECT

public:
    CBaseCorrectionToolPane(QWidget* parent, ICorrectionModuleHost* host, const QString& moduleId);

    // What the colour dialog answers: the chosen colour, or an invalid one
    // when the user cancels.
    using ColorChooser = std::function<QColor(QWidget* parent)>;
    // A modal colour dialog over the parent, or the chooser tests set.
    static QColor chooseColor(QWidget* parent);
    // Tests answer the dialog in its place; an empty chooser brings the dialog back.
    static void setColorChooser(ColorChooser chooser);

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
