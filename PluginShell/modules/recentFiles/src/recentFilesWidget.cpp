/*
 * Shows the recent-files model in a table view drawn by the tile delegate, with rows and columns
 * stretched to fill the page. setRecentFilesProvider must run first, because it creates the model,
 * and showEvent and onItemActivated return early without one. Each show reloads the list.
 * Activating a cell either emits openOtherFile or opens that file through the provider.
 */
#include "recentFiles/recentFilesWidget.h"

#include "recentFiles/recentFilesProviderInterface.h"
#include "recentFilesDelegate.h"
#include "recentFilesModel.h"

#include "utilsDll/logging.h"

#include <QCoreApplication>
#include <QHeaderView>

CRecentFilesWidget::CRecentFilesWidget(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new CRecentFilesDelegate(this));
    setStyleSheet(QStringLiteral("background-color: transparent;"));
    // Without hover events on the viewport the delegate never sees the mouse-over state and draws
    // no frame.
    viewport()->setAttribute(Qt::WA_Hover);
}

void CRecentFilesWidget::setRecentFilesProvider(IRecentFilesProviderInterface* provider)
{
    m_provider = provider;
    m_model = new CRecentFilesModel(provider, this);
    setModel(m_model);
    connect(this, &QAbstractItemView::activated, this, &CRecentFilesWidget::onItemActivated);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

void CRecentFilesWidget::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    ASSERT_X_RETURN(m_model, "no model");
    m_model->reloadData();
}

void CRecentFilesWidget::onItemActivated(const QModelIndex& index)
{
    ASSERT_X_RETURN(m_model, "no model");
    // processEvents below can deliver another activation while a file opens; this flag makes the
    // widget ignore it.
    if (m_opening)
        return;
    const int cell = index.row() * m_model->columnCount() + index.column();
    if (cell >= CRecentFilesModel::openOtherFileCell()) {
        emit openOtherFile();
        return;
    }
    const QString path = index.data(CRecentFilesModel::kPathRole).toString();
    if (path.isEmpty())
        return;

    m_opening = true;
    setCursor(Qt::WaitCursor);
    // Lets the wait cursor appear before openRecentFile blocks.
    QCoreApplication::processEvents();
    m_provider->openRecentFile(path);
    setCursor(Qt::ArrowCursor);
    QCoreApplication::processEvents();
    m_opening = false;
    // Still shown: the open failed and the page stayed up.
    if (isVisible())
        m_model->reloadData();
}
