#pragma once

#include "utilsDll/orvoNamespace.h"
#include "utilsDll/utilsDllExport.h"

#include <QFileDialog>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>
#include <QVariantList>

namespace ORVO_NAMESPACE {

// The file dialogs of the system. While a test script runs nothing is shown:
// each dialog hands out, once, the answer the script set for it in advance,
// and a dialog without one fails the test, naming the dialog by its caption.
class UTILSDLL_EXPORT CNativeDialogs : public QObject
{
    Q_OBJECT

public:
    static QSharedPointer<CNativeDialogs> getInstance();
    ~CNativeDialogs() override;

    Q_INVOKABLE void setOpenFileName(const QString& fileName);
    Q_INVOKABLE void setSaveFileName(const QString& fileName);
    Q_INVOKABLE void setExistingDirectory(const QString& folder);
    Q_INVOKABLE void setOpenFileNames(const QVariantList& fileNames);

    // The options argument is accepted for callers' convenience and not passed on.
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                            QString* selectedFilter = nullptr, QFileDialog::Options options = {});
    QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& folder,
                                 const QString& filter, QString* selectedFilter = nullptr,
                                 QFileDialog::Options options = {});
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter,
                            QString* selectedFilter = nullptr, QFileDialog::Options options = {});
    QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& folder,
                                 QFileDialog::Options options = {});

    static QSharedPointer<CNativeDialogs> s_spInstance;

private:
    CNativeDialogs() = default;

    QString m_openFileName;
    QString m_saveFileName;
    QString m_existingDirectory;
    QStringList m_openFileNames;
};

} // namespace ORVO_NAMESPACE
