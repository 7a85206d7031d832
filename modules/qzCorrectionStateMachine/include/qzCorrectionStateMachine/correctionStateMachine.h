#pragma once

#include "qzCorrectionStateMachine/correctionsAction.h"

#include <QMap>
#include <QObject>
#include <QVector>

// Answers, for a user activity reported for a module, the new on/off value of
// every module, the new current correction and the module to apply first.
// The rules are read once, at construction, from the description file; the
// module host owns one and carries its answers out.
class CCorrectionStateMachine : public QObject
{
    Q_OBJECT

public:
    static const QString kDescriptionPath;

    // Tests read descriptions of their own; the program always reads the bundle's.
    explicit CCorrectionStateMachine(const QString& descriptionPath = kDescriptionPath);

    // One satisfied action wins; only when none is satisfied does a single
    // unconditional one win; anything else answers the default state.
    SCorrectionsState findNewState(const SCorrectionsState& state, const QString& moduleId,
                                   const QString& userActivity) const;

private:
    void load(const QString& descriptionPath);

    // Module name of the description to that module's actions, in document order.
    QMap<QString, QVector<CCorrectionsAction>> m_actions;
};
