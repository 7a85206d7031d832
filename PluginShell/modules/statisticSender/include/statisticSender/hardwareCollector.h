#pragma once

#include "statisticSender/hardwareInfo.h"
#include "utilsDll/singleton.h"

#include <QObject>
#include <QSharedPointer>

#include <memory>

// Collects a description of the machine once per run, on a thread of its
// own, and hands out copies of it once it is ready. Reached as
// SingleThreadSingleton<HardwareCollector>::instance(), first on the GUI thread.
class HardwareCollector : public QObject, public SingleThreadSingleton<HardwareCollector>
{
    Q_OBJECT

public:
    // Starts one collection unless the record is ready or being collected;
    // a synchronous one runs on the calling thread.
    void start(bool synchronous);
    bool isReady() const;
    // The default record until the collection has ended.
    SHardwareInfo hardwareInfo() const;
    // Starts over, not ready, with another source of the description: how
    // tests describe a machine of their own.
    void reset(QSharedPointer<IHardwareInfo> info);

signals:
    void finished();

public slots:
    void onFinished();

private:
    friend class SingleThreadSingleton<HardwareCollector>;
    HardwareCollector();
    ~HardwareCollector() override;
    void dropWorker();

    struct Private;
    std::unique_ptr<Private> d;
};

// Collects, then reads every getter into a fresh record.
SHardwareInfo buildHardwareInfo(const QSharedPointer<IHardwareInfo>& info);
