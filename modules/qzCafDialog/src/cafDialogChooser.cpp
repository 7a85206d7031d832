/*
 * Opens two modal questions: the module choice, parented to the application's main window, and the
 * search for an image's original file, parented to the active window.
 */
#include "qzCafDialog/cafDialogChooser.h"

#include "qzCafDialog/cafDialog.h"
#include "qzCafDialog/fileSelectionForExifDialog.h"

#include "baseStandaloneApplication/applicationInterface.h"
#include "baseStandaloneApplication/mainWindowInterface.h"
#include "utilsDll/logging.h"

#include <QApplication>

// Returns 0 without showing anything when the application object is no IApplicationInterface;
// otherwise it returns the dialog's exec result.
int CCafDialogChooser::chooseModule(const QStringList& candidates, QString* chosen)
{
    auto* application = qobject_cast<IApplicationInterface*>(QCoreApplication::instance());
    ASSERT_X_RETURN_VALUE(application, "no application object", 0);
    CCafDialog dialog(candidates, chosen, application->getMainWindow());
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

bool CCafDialogChooser::chooseOriginalFile(const OrvoImagePtr& picture)
{
    CFileSelectionForExifDialog dialog(picture, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}
