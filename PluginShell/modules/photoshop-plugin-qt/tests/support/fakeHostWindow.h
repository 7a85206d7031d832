#pragma once

// A host window for tests: it records what the adapter does to it.

#include "hostWindow.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <memory>

struct HostWindowRecord
{
    bool adopted = false;
    // The windows held above the host window, by object name.
    QStringList heldAbove;
    bool enabled = true;
    int disables = 0;
    int activations = 0;
    int raises = 0;
    // The native window the host reports as focused, and the one last given the focus.
    quintptr focusedWindow = 0;
    QList<quintptr> focusGiven;
};

class FakeHostWindow : public IHostWindow
{
public:
    static constexpr quintptr kHandle = 0x4a11;

    FakeHostWindow(std::shared_ptr<HostWindowRecord> record, QRect covering)
        : m_record(std::move(record)), m_covering(covering)
    {
    }

    quintptr nativeHandle() const override { return kHandle; }
    void adopt(QWidget&) override { m_record->adopted = true; }
    QRect coveringGeometry() const override { return m_covering; }
    void holdAbove(QWidget& window) override { m_record->heldAbove.append(window.objectName()); }
    void setEnabled(bool enabled) override
    {
        if (!enabled)
            ++m_record->disables;
        m_record->enabled = enabled;
    }
    void activate() override { ++m_record->activations; }
    void bringToTop() override { ++m_record->raises; }
    quintptr focusedWindow() const override { return m_record->focusedWindow; }
    void giveFocus(quintptr window) override { m_record->focusGiven.append(window); }

private:
    std::shared_ptr<HostWindowRecord> m_record;
    QRect m_covering;
};

// Makes every adapter built while it lives find a FakeHostWindow over `record`.
class FakeHostWindowScope
{
public:
    explicit FakeHostWindowScope(std::shared_ptr<HostWindowRecord> record, QRect covering = QRect(0, 0, 1024, 768))
    {
        CHostWindows::setFinder([record, covering] { return std::make_unique<FakeHostWindow>(record, covering); });
    }
    ~FakeHostWindowScope() { CHostWindows::setFinder(nullptr); }

    FakeHostWindowScope(const FakeHostWindowScope&) = delete;
    FakeHostWindowScope& operator=(const FakeHostWindowScope&) = delete;
};
