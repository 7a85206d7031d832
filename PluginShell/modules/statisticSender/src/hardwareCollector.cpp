/*
 * Gathers one hardware record from a shared description, either on the caller's thread or on a
 * worker thread, and keeps it until reset. start() does nothing once a record is ready or while a
 * worker runs. The asynchronous path gives the description to a thread whose QThread::finished
 * signal reaches onFinished(), which copies the record, deletes the worker and emits finished.
 * reset() stops any worker and clears the record, so the next start() collects again from the new
 * description.
 */
#include "statisticSender/hardwareCollector.h"

#include "statisticSender/linuxHardwareInfo.h"

#include <QThread>

// Builds one record on a thread of its own.
class HardwareCollectorThread : public QThread
{
public:
    explicit HardwareCollectorThread(QSharedPointer<IHardwareInfo> info) : m_info(std::move(info)) {}

    SHardwareInfo hardwareInfo() const { return m_record; }

protected:
    void run() override { m_record = buildHardwareInfo(m_info); }

private:
    // Shared, so the description outlives a collector that starts over.
    QSharedPointer<IHardwareInfo> m_info;
    SHardwareInfo m_record;
};

struct HardwareCollector::Private
{
    QSharedPointer<IHardwareInfo> info;
    bool ready = false;
    SHardwareInfo record;
    // Set while a collection runs.
    HardwareCollectorThread* worker = nullptr;
};

// collect() must run first because the getters read what it gathered; each getter is then copied
// once into a fresh record.
SHardwareInfo buildHardwareInfo(const QSharedPointer<IHardwareInfo>& info)
{
    info->collect();
    SHardwareInfo record;
    record.platform = info->platform();
    record.version = info->version();
    record.architecture = info->architecture();
    record.language = info->language();
    record.cpuModel = info->cpuModel();
    record.cpuSpeed = info->cpuSpeed();
    record.cpuCount = info->cpuCount();
    record.memorySize = info->memorySize();
    record.swapSize = info->swapSize();
    record.isOpenCLAvailable = info->isOpenCLAvailable();
    record.gpuList = info->gpuList();
    record.displayList = info->displayList();
    return record;
}

HardwareCollector::HardwareCollector() : d(new Private)
{
    d->info = QSharedPointer<CLinuxHardwareInfo>::create();
}

HardwareCollector::~HardwareCollector()
{
    dropWorker();
}

void HardwareCollector::dropWorker()
{
    if (!d->worker)
        return;
    d->worker->disconnect(this);
    // Blocks until run() returns, so the thread is never deleted while it is still writing its
    // record.
    d->worker->wait();
    delete d->worker;
    d->worker = nullptr;
}

void HardwareCollector::start(bool synchronous)
{
    if (d->ready || d->worker)
        return;
    if (synchronous) {
        d->record = buildHardwareInfo(d->info);
        d->ready = true;
        emit finished();
        return;
    }
    d->worker = new HardwareCollectorThread(d->info);
    // finished is emitted on the worker thread, so the slot runs later in this object's own
    // thread.
    connect(d->worker, &QThread::finished, this, &HardwareCollector::onFinished);
    d->worker->start();
}

bool HardwareCollector::isReady() const
{
    return d->ready;
}

SHardwareInfo HardwareCollector::hardwareInfo() const
{
    return d->record;
}

void HardwareCollector::reset(QSharedPointer<IHardwareInfo> info)
{
    dropWorker();
    d->info = std::move(info);
    d->ready = false;
    d->record = SHardwareInfo();
}

void HardwareCollector::onFinished()
{
    // A call that arrives after reset() or destruction has dropped the worker does nothing.
    if (!d->worker)
        return;
    d->record = d->worker->hardwareInfo();
    d->ready = true;
    dropWorker();
    emit finished();
}
