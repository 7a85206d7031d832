#pragma once

#include <QTableView>

class CRecentFilesModel;
class IRecentFilesProviderInterface;

// The start page's grid of recent pictures. A click on a picture asks the
// provider to open it; the last tile asks for another file.
class CRecentFilesWidget : public QTableView
{
    Q_OBJECT

public:
    explicit CRecentFilesWidget(QWidget* parent = nullptr);

    void setRecentFilesProvider(IRecentFilesProviderInterface* provider);

signals:
    void openOtherFile();

public slots:
    void onItemActivated(const QModelIndex& index);

protected:
    // The page is fresh each time it is shown.
    void showEvent(QShowEvent* event) override;

private:
    IRecentFilesProviderInterface* m_provider = nullptr;
    CRecentFilesModel* m_model = nullptr;
    // An open runs its own event loop: a second click meanwhile is ignored.
    bool m_opening = false;
};
