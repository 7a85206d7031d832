#pragma once

#include <QComboBox>
#include <QIntValidator>
#include <QSlider>
#include <QString>

// The tool bar's zoom slider, from the smallest fit zoom to 200 %.
class CZoomSlider : public QSlider
{
    Q_OBJECT

public:
    explicit CZoomSlider(QWidget* parent = nullptr);

public slots:
    // Shows the zoom without telling anybody.
    void onZoomChanged(int zoom);
    // Adopts the zoom controller's minimum; a value below it moves up, and
    // that move is reported like the user's.
    void onMinZoomChanged();
};

// An integer validator that reads "150 %" as 150.
class CIntValidator : public QIntValidator
{
public:
    using QIntValidator::QIntValidator;

    State validate(QString& input, int& pos) const override;
};

// The tool bar's zoom box: "Fit to view" and a few percentages, or a typed
// number. Letter keys, which would be typed into it, reach the main window's
// commands through its signals instead.
class CZoomComboBox : public QComboBox
{
    Q_OBJECT

public:
    // The zoom each list row stands for; 0 for the fit zoom.
    static constexpr int kZoomRole = Qt::UserRole + 1;

    explicit CZoomComboBox(QWidget* parent = nullptr);

signals:
    void zoomChanged(int zoom);
    void fullScreenAction();
    void fastPreviewAction();
    void handToolAction();
    void toggleGridOverlayAction();
    void cropAction();
    void undoAction();
    void redoAction();

public slots:
    // The text put back when the edit is left unfinished.
    void setText(QString text);
    void onZoomComboChanged(int index);
    void onZoomComboTextChanged();
    void setZoomComboText(int zoom);
    void onZoomChanged(int zoom);
    // Rebuilds the list from the fit zoom: no percentage at or below it.
    void onMinZoomChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // A list of the fit text and the percentages above the fit zoom.
    void setRows(bool withQuarters, bool withHalf, bool withThreeQuarters);

    QString m_fitText;
    QString m_lastText;
    CIntValidator* m_validator;
};
