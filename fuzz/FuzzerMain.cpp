// The entry points of a libFuzzer program built from one fuzz target.

#include "FuzzTarget.h"

#include <QGuiApplication>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Some readers are Qt objects and want an application, and state blobs
    // carry the tool panes' icons, which only a GUI application decodes;
    // nothing is shown. The fuzzer's own options stay its.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    if (!FuzzTarget::only())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzTarget::only()(data, size);
    return 0;
}
