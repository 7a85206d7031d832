// A render that goes on writing into the rows it has already handed to the GUI thread: the slot
// that receives the hand-over through a queued connection reads a count the worker still
// writes, with nothing ordering the two. The thread-sanitizer build must report this race with
// the suppressions our test runs use, so that none of them hides a race in a queued slot; the
// test registered beside this file expects the report and its exit code.
//
// The hand-over itself is made as the engine makes it (the receiver takes the sender's lock
// before it delivers a queued call), so the report can only be about the race.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <mutex>
#include <thread>

namespace {

struct RenderedRows
{
    int count = 0;
};

// What the worker sends to the GUI thread, received there through a queued connection to itself.
class RowResults : public QObject
{
    Q_OBJECT

public:
    // The worker's side: emits `rowsRendered` while holding the lock the GUI thread takes.
    void send(int count)
    {
        const std::lock_guard<std::mutex> sending(m_sending);
        emit rowsRendered(count);
    }

signals:
    void rowsRendered(int count);

protected:
    bool event(QEvent* event) override
    {
        {
            // Taken before the event is read at all: a queued call was made inside the sender's emit.
            const std::lock_guard<std::mutex> sent(m_sending);
        }
        return QObject::event(event);
    }

private:
    std::mutex m_sending;
};

class RowView
{
public:
    explicit RowView(const RenderedRows* rows) : m_rows(rows) {}
    int shown() const { return m_shown; }

    void showRenderedRows(int sent)
    {
        // The race: the worker may be writing `count` right now.
        m_shown = m_rows->count + sent;
    }

private:
    const RenderedRows* m_rows;
    int m_shown = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    RenderedRows rows;
    RowResults results;
    RowView view(&rows);
    QObject::connect(
        &results, &RowResults::rowsRendered, &results,
        [&view](int count) {
            view.showRenderedRows(count);
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    std::thread worker([&] {
        rows.count = 16;
        results.send(16);
        rows.count = 32;
    });
    const int ended = application.exec();
    worker.join();
    return ended == 0 && view.shown() > 0 ? 0 : 1;
}

#include "queuedSlotRace.moc"
