// Figures of the program a user runs: the real lmrv2 started offscreen on the 24-megapixel camera
// picture, as a fresh user with a HOME of its own, driving the session of programSession.js. The
// program's log says when each preview reached the after scene, the session's report when the
// horizon slider moved, both on the system clock:
//
//     program_first_preview_ms   from just before `lmrv2 picture` is started to the first preview
//                                in the after scene
//     program_change_ms          a slider move to the first preview in the after scene after it
//                                (the median of the session's moves, each made once the program
//                                was idle)
//     program_drag_previews      previews shown in the after scene during a 1.5 s drag of the
//                                slider (75 steps 20 ms apart, from the first step to the release)
//     program_drag_last_is_final 1 when the last preview shown after the drag is of its last value:
//                                the same as the one the program renders when asked again once
//                                idle (sizes of the preview and of the picture it stands for)
//
// Each is the median of kRuns runs of the program; the last one is 1 only when it is in every
// run. The program sizes its own threads: --threads does not reach it, the CPU affinity the
// bench runs with (taskset) does.

#include "BenchPictures.h"
#include "BenchRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kRuns = 3;
// A run that saves nothing ends with this code.
constexpr int kNothingSavedExitCode = 3;
constexpr const char* kPreviewLine = "Preview shown in the after scene: ";

long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

struct Preview {
    long long ms;
    std::string what; // its size and the size of the picture it stands for
};

// What one run of the program showed and did.
struct Session {
    long long startedMs = 0;
    std::vector<Preview> previews;
    std::vector<long long> moves;
    long long dragStart = 0;
    long long dragEnd = 0;
    long long finalAsked = 0;
};

std::string textOf(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Milliseconds since the epoch of a log line's UTC time stamp ("2026-07-14T10:11:12.345Z").
bool stampOf(const std::string& line, long long* ms)
{
    std::tm parts{};
    int millis = 0;
    if (std::sscanf(line.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3dZ", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                    &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &millis) != 7)
        return false;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    *ms = static_cast<long long>(timegm(&parts)) * 1000 + millis;
    return true;
}

std::vector<Preview> previewsInLog(const fs::path& home)
{
    std::vector<Preview> previews;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home)) {
        if (entry.path().filename() != "OrvoLogger.log")
            continue;
        std::istringstream log(textOf(entry.path()));
        std::string line;
        while (std::getline(log, line)) {
            const std::size_t at = line.find(kPreviewLine);
            Preview preview;
            if (at != std::string::npos && stampOf(line, &preview.ms)) {
                preview.what = line.substr(at + std::strlen(kPreviewLine));
                previews.push_back(preview);
            }
        }
    }
    return previews;
}

// Reads the session's report into `session`; false when the session did not pass.
bool readReport(const fs::path& report, Session* session)
{
    std::istringstream lines(textOf(report));
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        last = line;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "move") {
            long long ms = 0;
            words >> ms;
            session->moves.push_back(ms);
        } else if (word == "drag") {
            words >> session->dragStart >> session->dragEnd;
        } else if (word == "final") {
            words >> session->finalAsked;
        }
    }
    return last == "PASS";
}

// The environment of a fresh user whose HOME and XDG folders are under `sandbox`.
std::vector<std::string> sandboxEnvironment(const fs::path& sandbox)
{
    const std::vector<std::pair<std::string, std::string>> own{
        {"HOME", (sandbox / "home").string()},
        {"XDG_CONFIG_HOME", (sandbox / "config").string()},
        {"XDG_DATA_HOME", (sandbox / "data").string()},
        {"XDG_CACHE_HOME", (sandbox / "cache").string()},
        {"XDG_CONFIG_DIRS", (sandbox / "etc-xdg").string()},
        {"XDG_RUNTIME_DIR", (sandbox / "runtime").string()},
        {"TMPDIR", (sandbox / "tmp").string()},
        {"QT_QPA_PLATFORM", "offscreen"},
        {"LMRV_SCRIPT_PASS_LINGER_MS", "0"},
    };
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (std::none_of(own.begin(), own.end(), [&](const auto& pair) { return pair.first == name; }))
            environment.push_back(entry);
    }
    for (const auto& [name, value] : own) {
        fs::create_directories(value);
        environment.push_back(name + "=" + value);
    }
    ::chmod((sandbox / "runtime").c_str(), 0700);
    return environment;
}

// The session script as the program's harness reads it: the folders, the shared prelude, the
// session.
fs::path writeScript(const fs::path& folder)
{
    const fs::path script = folder / "programSession.js";
    std::ofstream out(script, std::ios::binary);
    out << "var testDir = \"" << folder.string() << "\";\nvar binDir = \""
        << fs::path(ENGINE_BENCH_PROGRAM).parent_path().string() << "\";\n"
        << textOf(ENGINE_BENCH_SESSION_PRELUDE) << textOf(ENGINE_BENCH_SESSION_SCRIPT);
    return script;
}

// Runs the program once on `picture`; false, with the reason printed, when the session failed.
bool runProgram(const BenchContext& context, const std::string& picture, int run, Session* session)
{
    const fs::path sandbox = fs::path(context.workFolder) / ("program-run-" + std::to_string(run));
    const fs::path folder = sandbox / "session";
    fs::create_directories(folder);
    const fs::path script = writeScript(folder);
    std::vector<std::string> environment = sandboxEnvironment(sandbox);
    std::vector<std::string> arguments{ENGINE_BENCH_PROGRAM, "--script", script.string(), picture};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    // What the program prints goes to a file of the run, not among the figures.
    const fs::path output = sandbox / "output.txt";
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    session->startedMs = nowMs();
    const int spawned = ::posix_spawn(&child, ENGINE_BENCH_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::printf("# the program could not be started: %s\n", ENGINE_BENCH_PROGRAM);
        return false;
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const fs::path report = folder / "programSessionReport.txt";
    const bool passed = readReport(report, session);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != kNothingSavedExitCode || !passed) {
        std::printf("# the program's session failed (exit status %d); its report:\n%s\n", status,
                    textOf(report).c_str());
        return false;
    }
    session->previews = previewsInLog(sandbox / "home");
    fs::remove_all(sandbox);
    return true;
}

// The first preview shown at or after `ms`, or none.
const Preview* previewFrom(const Session& session, long long ms)
{
    for (const Preview& preview : session.previews)
        if (preview.ms >= ms)
            return &preview;
    return nullptr;
}

// The figures of one run; false, with the reason printed, when its log lacks a preview it needs.
struct RunFigures {
    double firstPreviewMs = 0;
    double changeMs = 0;
    double dragPreviews = 0;
    bool lastIsFinal = false;
};

bool figuresOf(const Session& session, RunFigures* figures)
{
    if (session.previews.empty() || session.moves.empty() || session.finalAsked == 0) {
        std::printf("# the program's log and report lack previews or moves\n");
        return false;
    }
    figures->firstPreviewMs = double(session.previews.front().ms - session.startedMs);
    std::vector<double> changes;
    for (long long moved : session.moves) {
        const Preview* preview = previewFrom(session, moved);
        if (!preview) {
            std::printf("# a slider move was never shown\n");
            return false;
        }
        changes.push_back(double(preview->ms - moved));
    }
    figures->changeMs = medianOf(changes);
    figures->dragPreviews = double(std::count_if(session.previews.begin(), session.previews.end(), [&](const Preview& p) {
        return p.ms >= session.dragStart && p.ms <= session.dragEnd;
    }));
    const Preview* asked = previewFrom(session, session.finalAsked);
    const auto beforeAsked = std::find_if(session.previews.rbegin(), session.previews.rend(),
                                          [&](const Preview& p) { return p.ms < session.finalAsked; });
    if (!asked || beforeAsked == session.previews.rend()) {
        std::printf("# the drag's last value was not shown\n");
        return false;
    }
    figures->lastIsFinal = beforeAsked->what == asked->what;
    return true;
}

const BenchGroup group("program", [](const BenchContext& context) {
    const std::string& picture = benchCameraJpeg(context);
    std::vector<double> firstPreviewMs;
    std::vector<double> changeMs;
    std::vector<double> dragPreviews;
    bool lastIsFinal = true;
    for (int run = 1; run <= kRuns; ++run) {
        Session session;
        RunFigures figures;
        if (!runProgram(context, picture, run, &session) || !figuresOf(session, &figures))
            return;
        std::printf("# program run %d: first preview %.0f ms, slider move %.0f ms, %.0f previews in the drag, "
                    "the last %s\n",
                    run, figures.firstPreviewMs, figures.changeMs, figures.dragPreviews,
                    figures.lastIsFinal ? "of its last value" : "not of its last value");
        firstPreviewMs.push_back(figures.firstPreviewMs);
        changeMs.push_back(figures.changeMs);
        dragPreviews.push_back(figures.dragPreviews);
        lastIsFinal = lastIsFinal && figures.lastIsFinal;
    }
    context.report("program_first_preview_ms", medianOf(firstPreviewMs));
    context.report("program_change_ms", medianOf(changeMs));
    context.report("program_drag_previews", medianOf(dragPreviews));
    context.report("program_drag_last_is_final", lastIsFinal ? 1 : 0);
});

} // namespace
