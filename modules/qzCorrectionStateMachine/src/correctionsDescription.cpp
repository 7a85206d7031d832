// Reading the description file of the state machine. Element names are
// compared in lower case, attribute values as written, element texts
// simplified; comments and white space between elements play no part, except
// that a module's first child must be its "actions" element.

#include "qzCorrectionStateMachine/correctionStateMachine.h"

#include "utilsDll/logging.h"

#include <QDomDocument>
#include <QFile>

namespace {

// Compared without regard to case, so "NONE" in a description also means no correction.
const QString kNoCorrection = QStringLiteral("none");

QString nameOf(const QDomNode& node)
{
    return node.nodeName().toLower();
}

QString textOf(const QDomElement& element)
{
    return element.text().simplified();
}

// Only element children are visited, so comments and text between them are skipped; each comes
// with its lower-cased name, so callers compare against lower-case literals only.
template <class Visit>
void forEachChildElement(const QDomElement& parent, Visit visit)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        visit(child, nameOf(child));
}

QString correctionIdOf(const QDomElement& element)
{
    const QString text = textOf(element);
    // The text is simplified first, so " none " and "Crop " read as no correction and "Crop".
    return text.compare(kNoCorrection, Qt::CaseInsensitive) == 0 ? CorrectionId::Empty : text;
}

// The shipped file writes both "true" and "True".
bool isOn(const QDomElement& element)
{
    // Any other text, "yes" included, reads as off rather than as an error.
    return textOf(element).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QVector<QString> readUserActivities(const QDomElement& element)
{
    QVector<QString> activities;
    // Children of other names are ignored without assertion; a repeated activity is simply listed
    // twice.
    forEachChildElement(element, [&](const QDomElement& child, const QString& name) {
        if (name == QLatin1String("useractivity"))
            activities.append(textOf(child));
    });
    return activities;
}

CCorrectionsAction::Conditions readConditions(const QDomElement& element)
{
    CCorrectionsAction::Conditions conditions;
    forEachChildElement(element, [&](const QDomElement& child, const QString& name) {
        // A later entry for the same module name replaces the earlier one in the map, and a later
        // currentCorrection replaces the earlier one.
        if (name == QLatin1String("moduleactivity"))
            conditions.moduleActivities.insert(child.attribute(QStringLiteral("name")), isOn(child));
        else if (name == QLatin1String("currentcorrection"))
            conditions.currentCorrection = correctionIdOf(child);
    });
    return conditions;
}

CCorrectionsAction::Changes readChanges(const QDomElement& element)
{
    CCorrectionsAction::Changes changes;
    forEachChildElement(element, [&](const QDomElement& child, const QString& name) {
        if (name == QLatin1String("moduleactivity")) {
            changes.moduleActivities.insert(child.attribute(QStringLiteral("name")), isOn(child));
        } else if (name == QLatin1String("currentcorrection")) {
            changes.currentCorrection = correctionIdOf(child);
        } else if (name == QLatin1String("moduleapply")) {
            const QString text = textOf(child);
            // An empty element, such as a self-closing one, asks for the correction current when
            // the activity came; writing the marker's own text does the same.
            changes.moduleApply = text.isEmpty() ? CCorrectionsAction::kApplyCurrentCorrection : text;
        }
    });
    return changes;
}

CCorrectionsAction readAction(const QDomElement& element)
{
    CCorrectionsAction action;
    // An unknown child asserts but the rest of the action is still read; a repeated child replaces
    // what the earlier one gave.
    forEachChildElement(element, [&](const QDomElement& child, const QString& name) {
        if (name == QLatin1String("useractivities"))
            action.userActivities = readUserActivities(child);
        else if (name == QLatin1String("conditions"))
            action.conditions = readConditions(child);
        else if (name == QLatin1String("changes"))
            action.changes = readChanges(child);
        else
            ASSERT(false);
    });
    // Kept, so the document order stays, but it can never answer.
    ASSERT(!action.userActivities.isEmpty());
    return action;
}

} // namespace

void CCorrectionStateMachine::load(const QString& descriptionPath)
{
    QFile file(descriptionPath);
    // Each failure here asserts once and returns with m_actions empty, so every later query
    // answers the default state.
    if (!file.open(QIODevice::ReadOnly)) {
        ASSERT(false);
        return;
    }
    QDomDocument document(QStringLiteral("CorrectionsStateMachine"));
    if (!document.setContent(&file)) {
        ASSERT(false);
        return;
    }
    const QDomElement root = document.documentElement();
    // The root's name is compared as written, unlike all names below it, so a root spelled
    // "Modules" is rejected.
    if (root.tagName() != QLatin1String("modules")) {
        ASSERT(false);
        return;
    }

    forEachChildElement(root, [&](const QDomElement& module, const QString& name) {
        // Other children of the root are skipped without assertion.
        if (name != QLatin1String("module"))
            return;
        // firstChild, not firstChildElement: a comment placed before the actions element is seen
        // here, and the whole module is skipped with an assertion.
        const QDomNode first = module.firstChild();
        if (!first.isElement() || nameOf(first) != QLatin1String("actions")) {
            ASSERT(false);
            return;
        }
        QVector<CCorrectionsAction> actions;
        // Children of actions other than action elements are ignored.
        forEachChildElement(first.toElement(), [&](const QDomElement& action, const QString& actionName) {
            if (actionName == QLatin1String("action"))
                actions.append(readAction(action));
        });
        // A later module with the same name replaces the actions of an earlier one.
        m_actions.insert(module.attribute(QStringLiteral("name")), actions);
    });
}
