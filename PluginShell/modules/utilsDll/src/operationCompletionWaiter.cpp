/*
 * Blocks the caller in a nested event loop until a chosen signal fires or its sender is destroyed.
 * waitFor connects the signal to a completion slot and the sender's destroyed signal to a handler;
 * both leave the loop through endWaiting. startWaiting skips the loop if either already happened,
 * so a signal emitted before the wait is not lost. The subclass also records the bool the signal
 * carries.
 */
#include "utilsDll/operationCompletionWaiter.h"

#include "utilsDll/logging.h"

namespace ORVO_lmrv2 {

COperationCompletionWaiter::COperationCompletionWaiter(QObject* sender, const char* signal, QObject* parent)
    : QObject(parent)
{
    // A slot without arguments can take a signal with any arguments.
    waitFor(sender, signal, SLOT(onOperationCompleted()));
}

COperationCompletionWaiter::COperationCompletionWaiter(QObject* parent) : QObject(parent) {}

COperationCompletionWaiter::~COperationCompletionWaiter() = default;

void COperationCompletionWaiter::waitFor(QObject* sender, const char* signal, const char* slot)
{
    ASSERT_X_RETURN(sender && signal, "a waiter needs a sender and a signal");
    connect(sender, signal, this, slot);
    // Without this, a sender destroyed before emitting would leave startWaiting blocked.
    connect(sender, &QObject::destroyed, this, [this] {
        m_senderGone = true;
        endWaiting();
    });
}

bool COperationCompletionWaiter::isSenderGone() const
{
    return m_senderGone;
}

void COperationCompletionWaiter::startWaiting()
{
    if (!m_completed && !m_senderGone)
        m_loop.exec(QEventLoop::AllEvents);
}

void COperationCompletionWaiter::onOperationCompleted()
{
    m_completed = true;
    endWaiting();
}

void COperationCompletionWaiter::endWaiting()
{
    // A completion that arrives before startWaiting only sets the flag, and startWaiting then
    // skips the loop.
    if (m_loop.isRunning())
        m_loop.exit(0);
}

bool COperationCompletionWaiter::isOperationCompleted() const
{
    return m_completed;
}

COperationCompletionWaiterWithResult::COperationCompletionWaiterWithResult(QObject* sender, const char* signal,
                                                                           QObject* parent)
    : COperationCompletionWaiter(parent)
{
    // The bool overload takes the signal's first argument as the success flag.
    waitFor(sender, signal, SLOT(onOperationCompleted(bool)));
}

void COperationCompletionWaiterWithResult::onOperationCompleted(bool success)
{
    m_success = success;
    COperationCompletionWaiter::onOperationCompleted();
}

bool COperationCompletionWaiterWithResult::isOperationSuccess() const
{
    // A sender that went away ended the wait without a result: no assertion.
    ASSERT(isOperationCompleted() || isSenderGone());
    // If the sender went away first, no signal set this, so it keeps its earlier value.
    return m_success;
}

} // namespace ORVO_lmrv2
