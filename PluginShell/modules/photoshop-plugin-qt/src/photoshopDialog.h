#pragma once

#include "utilsDll/orvoNamespace.h"

#include <QDialog>

#include <memory>

namespace Ui {
class PhotoshopDialog;
}

namespace ORVO_NAMESPACE {

// Keeps the image host waiting while the program runs. The user cannot close
// it: only the end of the program does.
class CPhotoshopDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPhotoshopDialog(QWidget* parent = nullptr);
    ~CPhotoshopDialog() override;

public slots:
    // Escape and the window's close request leave the dialog open.
    void reject() override;

private:
    std::unique_ptr<Ui::PhotoshopDialog> m_ui;
};

} // namespace ORVO_NAMESPACE
