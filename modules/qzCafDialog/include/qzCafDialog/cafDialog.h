#pragma once

#include "baseDialogs/baseDialog.h"
#include "downloadManager/downloadManager.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class CCafBackuper;
class CCafItem;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// Lets the user choose the calibration module of the open picture among the
// candidates, downloads or updates the chosen one, and hands its id back
// through the result text. When exactly one current module is installed and
// none can be updated, the dialog answers at once without showing itself.
class CCafDialog : public ORVO_lmrv2::CBaseDialog
{
    Q_OBJECT

public:
    enum Mode { ChooseMode = 0, UpdateMode = 1, InstalledMode = 2 };

    CCafDialog(const QStringList& candidates, QString* resultText, QWidget* parent);
    ~CCafDialog() override;

    int mode() const;
    // The mode the candidates give: each is installed and current, to be
    // updated (out of date, or another version installed), or neither.
    static int modeFor(const QStringList& candidates);

public slots:
    int exec() override;
    QString buttonText();
    int cafCount();
    QString cafName(int row);
    QString cafID(int row);
    int cafState(int row);
    bool isChecked(int row);
    void clickCaf(int row);
    void clickOK();
    void onItemSelected(CCafItem* item);
    void onPushButtonPressed();
    void onDownloaded();
    void onDownloadError(const QString& id, CDowloadManager::DownloadError error);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The form's texts, translated in the form's own context.
    static QString formText(const char* text);
    static QFrame* separatorLine(QWidget* parent, const char* name);
    void buildForm();
    void addRows(const QStringList& candidates);
    void fitScrollArea();
    CCafItem* itemAt(int row) const;
    // Starts the row's download; false when it was refused.
    bool startDownload(CCafItem* item);
    void showCritical(const QString& text);

    QLabel* m_header = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_link = nullptr;
    QPushButton* m_button = nullptr;
    QList<CCafItem*> m_items;
    QString* m_resultText;
    CDowloadManager* m_downloader = nullptr;
    bool m_downloading = false;
    int m_mode = ChooseMode;
    QPointer<CCafBackuper> m_backuper;
};
