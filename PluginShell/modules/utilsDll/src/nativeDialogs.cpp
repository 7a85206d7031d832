/*
 * Routes the program's file and folder dialogs either to the real Qt dialogs or, while a test
 * script runs, to answers the script has set beforehand. Each setter stores one preset answer. In
 * scripting mode the matching getter takes that preset out through takePreset, so every dialog the
 * script triggers needs its own preset, set before the action that opens it. Outside scripting
 * mode the presets are ignored and the Qt static dialog is shown.
 */
#include "utilsDll/nativeDialogs.h"

#include "utilsDll/logging.h"
#include "utilsDll/scripting.h"

namespace {

bool scriptIsRunning()
{
    // Scripting mode is on exactly when the scripting singleton holds a non-empty script text.
    return ORVO_lmrv2::CScripting::getInstance()->isScriptingMode();
}

// Hands out a scripted answer once; a missing one fails the test, naming
// the dialog that found no answer.
template <class Answer>
Answer takePreset(Answer& preset, const char* kind, const QString& caption)
{
    // An empty preset asserts and reports the failure; CScripting::fail ends the process, so the
    // swap below only runs with a real answer.
    if (preset.isEmpty()) {
        ASSERT(false);
        ORVO_lmrv2::CScripting::getInstance()->fail(
            QStringLiteral("%1 have't got predefined value: [%2]").arg(QLatin1String(kind), caption));
    }
    Answer answer;
    // The swap moves the preset into the result and leaves the member empty: after
    // setOpenFileName("a.png"), a first getOpenFileName returns "a.png" and a second one fails.
    answer.swap(preset);
    return answer;
}

} // namespace

namespace ORVO_lmrv2 {

QSharedPointer<CNativeDialogs> CNativeDialogs::s_spInstance;

// The instance is created on the first call and kept afterwards, so every caller shares the same
// presets.
QSharedPointer<CNativeDialogs> CNativeDialogs::getInstance()
{
    if (!s_spInstance)
        s_spInstance.reset(new CNativeDialogs());
    return s_spInstance;
}

CNativeDialogs::~CNativeDialogs() = default;

void CNativeDialogs::setOpenFileName(const QString& fileName)
{
    m_openFileName = fileName;
}

void CNativeDialogs::setSaveFileName(const QString& fileName)
{
    m_saveFileName = fileName;
}

void CNativeDialogs::setExistingDirectory(const QString& folder)
{
    m_existingDirectory = folder;
}

void CNativeDialogs::setOpenFileNames(const QVariantList& fileNames)
{
    // This replaces rather than appends, dropping any unconsumed names; each script value is
    // converted with toString.
    m_openFileNames.clear();
    for (const QVariant& fileName : fileNames)
        m_openFileNames.append(fileName.toString());
}

QString CNativeDialogs::getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter, QString* selectedFilter, QFileDialog::Options)
{
    if (scriptIsRunning())
        return takePreset(m_openFileName, "getOpenFileName", caption);
    // The options argument is not passed on, so the Qt dialog uses its default options.
    return QFileDialog::getOpenFileName(parent, caption, folder, filter, selectedFilter);
}

QStringList CNativeDialogs::getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                             const QString& filter, QString* selectedFilter, QFileDialog::Options)
{
    if (scriptIsRunning())
        return takePreset(m_openFileNames, "getOpenFileNames", caption);
    return QFileDialog::getOpenFileNames(parent, caption, folder, filter, selectedFilter);
}

QString CNativeDialogs::getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                        const QString& filter, QString* selectedFilter, QFileDialog::Options)
{
    if (scriptIsRunning())
        return takePreset(m_saveFileName, "getSaveFileName", caption);
    return QFileDialog::getSaveFileName(parent, caption, folder, filter, selectedFilter);
}

QString CNativeDialogs::getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder,
                                             QFileDialog::Options)
{
    if (scriptIsRunning())
        return takePreset(m_existingDirectory, "getExistingDirectory", caption);
    // ShowDirsOnly is used whatever options the caller gave.
    return QFileDialog::getExistingDirectory(parent, caption, folder, QFileDialog::ShowDirsOnly);
}

} // namespace ORVO_lmrv2
