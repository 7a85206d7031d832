#pragma once

#include "utilsDll/orvoNamespace.h"
#include "utilsDll/utilsDllExport.h"

#include <QEventLoop>
#include <QObject>

namespace ORVO_NAMESPACE {

// Turns the signal that ends an asynchronous operation into a blocking wait
// that keeps the calling thread's events flowing. Create it on the stack,
// connected to the signal, start the operation, then call startWaiting().
// The wait also ends, without success, when the sender is destroyed.
class UTILSDLL_EXPORT COperationCompletionWaiter : public QObject
{
    Q_OBJECT

public:
    // `signal` as QObject::connect takes it: SIGNAL(fileOpenCompleated()).
    COperationCompletionWaiter(QObject* sender, const char* signal, QObject* parent = nullptr);
    ~COperationCompletionWaiter() override;

    // Returns at once when the signal came already; otherwise runs a local
    // event loop until it comes or its sender is gone.
    void startWaiting();
    bool isOperationCompleted() const;

public slots:
    void onOperationCompleted();

protected:
    explicit COperationCompletionWaiter(QObject* parent);
    // Connects the sender's signal to the slot of this waiter that ends the
    // wait, and ends the wait as well when the sender goes away.
    void waitFor(QObject* sender, const char* signal, const char* slot);
    bool isSenderGone() const;

private:
    void endWaiting();

    bool m_completed = false;
    bool m_senderGone = false;
    QEventLoop m_loop;
};

// Waits for a signal that carries one bool and keeps it as the result.
class UTILSDLL_EXPORT COperationCompletionWaiterWithResult : public COperationCompletionWaiter
{
    Q_OBJECT

public:
    // `signal` as QObject::connect takes it: SIGNAL(fileSaveCompleated(bool)).
    COperationCompletionWaiterWithResult(QObject* sender, const char* signal, QObject* parent = nullptr);

    // The carried result; false (and an assertion line) before the signal came.
    bool isOperationSuccess() const;

public slots:
    void onOperationCompleted(bool success);

private:
    bool m_success = false;
};

} // namespace ORVO_NAMESPACE
