// What the statistics request carries.

#include "statisticSender/statisticSender.h"

#include "languageSupport/languageManager.h"
#include "statisticSender/hardwareCollector.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

namespace {

// Prepended to every plugin field name, including the host list and its entries.
const char kPluginPrefix[] = "ZRT_";

// Each helper appends one typed element with the given name. Insertion order is the order the
// request carries.
void addStringField(QtSoapStruct& target, const QString& name, const QString& value)
{
    target.insert(QtSoapType::text(QtSoapQName(name), value));
}

void addIntField(QtSoapStruct& target, const QString& name, int value)
{
    target.insert(QtSoapType::integer(QtSoapQName(name), value));
}

void addDoubleField(QtSoapStruct& target, const QString& name, double value)
{
    target.insert(QtSoapType::real(QtSoapQName(name), value));
}

void addBoolField(QtSoapStruct& target, const QString& name, bool value)
{
    target.insert(QtSoapType::boolean(QtSoapQName(name), value));
}

using HostVersions = QList<QPair<QString, QString>>;

void addPhotoshopVersions(const ORVO_lmrv2::SInstalledComponents& installed, HostVersions& hosts)
{
    // Each flag set in installed adds one pair with the same host name and that variant's label,
    // in the order of this list.
    const QList<QPair<bool, const char*>> variants = {
        {installed.cs3x32, "CS3 32bit"},        {installed.cs4x32, "CS4 32 bit"},
        {installed.cs4x64, "CS4 64 bit"},       {installed.cs5x32, "CS5 32 bit"},
        {installed.cs5x64, "CS5 64 bit"},       {installed.cs6x32, "CS6 32 bit"},
        {installed.cs6x64, "CS6 64 bit"},       {installed.ccx32, "CC 32 bit"},
        {installed.ccx64, "CC 64 bit"},         {installed.cc2014x32, "CC 2014 32 bit"},
        {installed.cc2014x64, "CC 2014 64 bit"}};
    for (const auto& variant : variants) {
        if (variant.first)
            hosts << qMakePair(QStringLiteral("Photoshop"), QString(variant.second));
    }
}

void addLightroomVersion(const ORVO_lmrv2::SInstalledComponents& installed, HostVersions& hosts)
{
    // One entry carries the whole version text; empty text adds none.
    if (!installed.lightroomVersions.isEmpty())
        hosts << qMakePair(QStringLiteral("Lightroom"), installed.lightroomVersions);
}

void addPhotoshopElementsVersions(const ORVO_lmrv2::SInstalledComponents& installed, HostVersions& hosts)
{
    // Same pattern as above, with a different host name and four flags.
    const QList<QPair<bool, const char*>> variants = {
        {installed.el9, "PSE9"}, {installed.el10, "PSE10"}, {installed.el11, "PSE11"}, {installed.el12, "PSE12"}};
    for (const auto& variant : variants) {
        if (variant.first)
            hosts << qMakePair(QStringLiteral("PSE"), QString(variant.second));
    }
}

} // namespace

void CStatisticSender::addProductInfo(QtSoapMessage& message, const QString& version)
{
    QtSoapStruct product(QtSoapQName(QStringLiteral("productInfo")));
    // This part's revision is fixed at 2, unlike the revision passed in to the other parts.
    addIntField(product, QStringLiteral("revision"), 2);
    addStringField(product, QStringLiteral("ORVO_Product_Name"), ORVO_lmrv2::kProductName);
    addStringField(product, QStringLiteral("ORVO_Product_Version"), version);
    // Always reported as enabled, because sendRequest() returns earlier when consent is off.
    addBoolField(product, QStringLiteral("ORVO_Feedback_Enabled"), true);
    message.addMethodArgument(product);
}

void CStatisticSender::addSystemInfo(QtSoapMessage& message, int revision)
{
    // A copy of the shared record. Before collection finishes it is a default record;
    // sendStatistic() avoids that by waiting, but a direct sendRequest() does not wait.
    const SHardwareInfo info = SingleThreadSingleton<HardwareCollector>::instance().hardwareInfo();
    QtSoapStruct system(QtSoapQName(QStringLiteral("systemInfo")));
    addIntField(system, QStringLiteral("revision"), revision);
    addStringField(system, QStringLiteral("SYS_Platform"), info.platform);
    addStringField(system, QStringLiteral("SYS_Version"), info.version);
    addStringField(system, QStringLiteral("SYS_Architecture"), info.architecture);
    addStringField(system, QStringLiteral("SYS_Language"), info.language);
    addStringField(system, QStringLiteral("SYS_CPU_Model"), info.cpuModel);
    addDoubleField(system, QStringLiteral("SYS_CPU_Speed"), info.cpuSpeed);
    addIntField(system, QStringLiteral("SYS_CPU_Count"), info.cpuCount);
    addIntField(system, QStringLiteral("SYS_Memory_Size"), info.memorySize);
    addIntField(system, QStringLiteral("SYS_Swap_Size"), info.swapSize);
    addBoolField(system, QStringLiteral("SYS_OpenCL_Available"), info.isOpenCLAvailable);
    // An empty list leaves the element out entirely rather than sending an empty one.
    if (!info.gpuList.isEmpty()) {
        QtSoapStruct gpus(QtSoapQName(QStringLiteral("SYS_GPU_List")));
        for (const GPUInfo& gpu : info.gpuList) {
            QtSoapStruct entry(QtSoapQName(QStringLiteral("GPUInfo")));
            // Every entry repeats the revision of its parent part.
            addIntField(entry, QStringLiteral("revision"), revision);
            addStringField(entry, QStringLiteral("SYS_GPU_Model"), gpu.model);
            addStringField(entry, QStringLiteral("SYS_GPU_OpenCL_Version"), gpu.openCLVersion);
            addIntField(entry, QStringLiteral("SYS_GPU_Memory"), gpu.memory);
            addIntField(entry, QStringLiteral("SYS_GPU_PerfRank"), gpu.perfRank);
            gpus.insert(entry);
        }
        system.insert(gpus);
    }
    if (!info.displayList.isEmpty()) {
        QtSoapStruct displays(QtSoapQName(QStringLiteral("SYS_Display_List")));
        for (const DisplayInfo& display : info.displayList) {
            QtSoapStruct entry(QtSoapQName(QStringLiteral("DisplayInfo")));
            addIntField(entry, QStringLiteral("revision"), revision);
            addStringField(entry, QStringLiteral("SYS_Display_Model"), display.model);
            addIntField(entry, QStringLiteral("SYS_Display_Width"), display.width);
            addIntField(entry, QStringLiteral("SYS_Display_Height"), display.height);
            addDoubleField(entry, QStringLiteral("SYS_Display_Resolution"), display.resolution);
            displays.insert(entry);
        }
        system.insert(displays);
    }
    message.addMethodArgument(system);
}

void CStatisticSender::addExtraInfo(QtSoapMessage&, int) {}

void CStatisticSender::addPluginInfo(QtSoapMessage& message, int revision)
{
    ORVO_lmrv2::CSettings settings;
    // Builds the same keys as key() in the sender, UsageStatistic/statistic.<name>, and reads zero
    // when a key is absent.
    auto counter = [&settings](const char* name) {
        return readCounter(settings, QStringLiteral("UsageStatistic/statistic.") + name);
    };
    // For example, field("Total_Launches") gives kPluginPrefix followed by Total_Launches.
    auto field = [](const char* name) { return kPluginPrefix + QString(name); };

    QtSoapStruct plugin(QtSoapQName(QStringLiteral("pluginInfo")));
    addIntField(plugin, QStringLiteral("revision"), revision);
    addStringField(plugin, field("App_Language"), ORVO_lmrv2::CLanguageManager::instance()->currentLanguageAbbrv());
    // The two arrays are index-aligned: launches[i] is sent under launchFields[i].
    const int launches[] = {counter("lr_launch_count"), counter("ps_launch_count"), counter("aperture_launch_count"),
                            counter("single_launch_count")};
    const char* launchFields[] = {"Lightroom_Launches", "Photoshop_Launches", "Aperture_Launches",
                                  "Standalone_Launches"};
    for (int index = 0; index < 4; ++index)
        addIntField(plugin, field(launchFields[index]), launches[index]);
    // Sums the four mode counters only; the 32- and 64-bit counters are sent separately. With lr
    // at 3 and the rest at 0, the total is 3.
    addIntField(plugin, field("Total_Launches"), launches[0] + launches[1] + launches[2] + launches[3]);

    const char* crashModes[] = {"LR", "PS", "AP", "Standalone"};
    const char* crashFields[] = {"Lightroom_Crashes", "Photoshop_Crashes", "Aperture_Crashes", "Standalone_Crashes"};
    int totalCrashes = 0;
    for (int index = 0; index < 4; ++index) {
        // Read per mode through crashCounterForPlugin, with the same four labels that
        // resetCounters() clears.
        const int crashes = ORVO_lmrv2::crashCounterForPlugin(crashModes[index]);
        totalCrashes += crashes;
        addIntField(plugin, field(crashFields[index]), crashes);
    }
    addIntField(plugin, field("Total_Crashes"), totalCrashes);
    addIntField(plugin, field("32bits_Launches"), counter("32_launch_count"));
    addIntField(plugin, field("64bits_Launches"), counter("64_launch_count"));
    addIntField(plugin, field("Lightroom_Processed"), counter("lr_image_count"));
    addIntField(plugin, field("Photoshop_Processed"), counter("ps_image_count"));
    addIntField(plugin, field("Aperture_Processed"), counter("aperture_image_count"));
    addIntField(plugin, field("Standalone_Processed"), counter("single_image_count"));

    // Filled by GetInstalledComponents; the three helpers then append their entries in a fixed
    // order.
    ORVO_lmrv2::SInstalledComponents installed;
    ORVO_lmrv2::GetInstalledComponents(installed);
    HostVersions hosts;
    addPhotoshopVersions(installed, hosts);
    addLightroomVersion(installed, hosts);
    addPhotoshopElementsVersions(installed, hosts);
    QtSoapStruct hostList(QtSoapQName(field("Host_Version_List")));
    // Each host pair becomes one entry with name and version members.
    for (const auto& host : hosts) {
        QtSoapStruct entry(QtSoapQName(field("HostInfo")));
        addStringField(entry, QStringLiteral("name"), host.first);
        addStringField(entry, QStringLiteral("version"), host.second);
        hostList.insert(entry);
    }
    // Unlike the system lists, the host list is inserted even when it is empty.
    plugin.insert(hostList);
    message.addMethodArgument(plugin);
}
