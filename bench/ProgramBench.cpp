// Figures of the program a user runs: the real lmrv2 started offscreen on the 24-megapixel camera
// picture, as a fresh user with a HOME of its own, driving the session of programSession.js. The
// program's log says when each preview reached the after scene and when the first one went to the
// screen, the session's report when the horizon slider moved and when the program saved, all on
// the system clock:
//
//     program_first_preview_ms   from just before `lmrv2 picture` is started to the first preview
//                                in the after scene
//     program_first_flush_ms     from the same start to the first flush of the window to the
//                                screen that shows that preview: what the user sees
//     program_change_ms          a slider move to the first preview in the after scene after it
//                                (the median of the session's moves, each made once the program
//                                was idle)
//     program_drag_previews      previews shown in the after scene during a 1.5 s drag of the
//                                slider (75 steps 20 ms apart, from the first step to the release)
//     program_drag_last_is_final 1 when the preview the after scene shows once the drag is over is
//                                of its last value: checked by its pixels, the same as those of the
//                                preview the program renders when asked again once idle
//     program_save_ms            Save As of the corrected picture (the options taken), from the
//                                action to the file written: the program renders and encodes the
//                                picture it holds, decoded already
//
// Each is the median of kRuns runs of the program; the drag's check is 1 only when it holds in
// every run. The program sizes its own threads from the cores it may run on: the CPU affinity the
// bench runs with (--threads, taskset) bounds them.

#include "BenchPictures.h"
#include "BenchRegistry.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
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

constexpr int kRuns = 5;
// A run ends with one of these codes: its picture saved over, or not.
constexpr int kSavedExitCode = 0;
constexpr int kNothingSavedExitCode = 3;
constexpr const char* kPreviewLine = "Preview shown in the after scene: ";
constexpr const char* kFlushLine = "First preview flushed to the screen";

long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// What one run of the program showed and did.
struct Session {
    long long startedMs = 0;
    // When each preview reached the after scene.
    std::vector<long long> previews;
    long long firstFlushMs = 0;
    std::vector<long long> moves;
    long long dragStart = 0;
    long long dragEnd = 0;
    std::string dragShown;
    std::string finalShown;
    long long saveStart = 0;
    long long saveEnd = 0;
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

// The previews and the first flush in the program's log, into `session`.
void readLog(const fs::path& home, Session* session)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home)) {
        if (entry.path().filename() != "OrvoLogger.log")
            continue;
        std::istringstream log(textOf(entry.path()));
        std::string line;
        long long ms = 0;
        while (std::getline(log, line)) {
            if (line.find(kPreviewLine) != std::string::npos && stampOf(line, &ms))
                session->previews.push_back(ms);
            else if (line.find(kFlushLine) != std::string::npos && session->firstFlushMs == 0 && stampOf(line, &ms))
                session->firstFlushMs = ms;
        }
    }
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
        } else if (word == "dragShown") {
            words >> session->dragShown;
        } else if (word == "finalShown") {
            words >> session->finalShown;
        } else if (word == "save") {
            words >> session->saveStart >> session->saveEnd;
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
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != kSavedExitCode && WEXITSTATUS(status) != kNothingSavedExitCode) || !passed) {
        std::printf("# the program's session failed (exit status %d); its report:\n%s\n", status,
                    textOf(report).c_str());
        return false;
    }
    readLog(sandbox / "home", session);
    fs::remove_all(sandbox);
    return true;
}

// When the first preview at or after `ms` was shown, or none.
const long long* previewFrom(const Session& session, long long ms)
{
    for (const long long& shown : session.previews)
        if (shown >= ms)
            return &shown;
    return nullptr;
}

// The figures of one run; false, with the reason printed, when its log or report lacks one.
struct RunFigures {
    double firstPreviewMs = 0;
    double firstFlushMs = 0;
    double changeMs = 0;
    double dragPreviews = 0;
    bool lastIsFinal = false;
    double saveMs = 0;
};

bool figuresOf(const Session& session, RunFigures* figures)
{
    if (session.previews.empty() || session.firstFlushMs == 0 || session.moves.empty() ||
        session.finalShown.empty() || session.saveEnd == 0) {
        std::printf("# the program's log and report lack previews, the first flush, moves or the save\n");
        return false;
    }
    figures->firstPreviewMs = double(session.previews.front() - session.startedMs);
    figures->firstFlushMs = double(session.firstFlushMs - session.startedMs);
    std::vector<double> changes;
    for (long long moved : session.moves) {
        const long long* shown = previewFrom(session, moved);
        if (!shown) {
            std::printf("# a slider move was never shown\n");
            return false;
        }
        changes.push_back(double(*shown - moved));
    }
    figures->changeMs = medianOf(changes);
    figures->dragPreviews = double(std::count_if(session.previews.begin(), session.previews.end(), [&](long long shown) {
        return shown >= session.dragStart && shown <= session.dragEnd;
    }));
    figures->lastIsFinal = session.dragShown == session.finalShown;
    figures->saveMs = double(session.saveEnd - session.saveStart);
    return true;
}

const BenchGroup group("program", [](const BenchContext& context) {
    const std::string& picture = benchCameraJpeg(context);
    std::vector<double> firstPreviewMs;
    std::vector<double> firstFlushMs;
    std::vector<double> changeMs;
    std::vector<double> dragPreviews;
    std::vector<double> saveMs;
    bool lastIsFinal = true;
    for (int run = 1; run <= kRuns; ++run) {
        Session session;
        RunFigures figures;
        if (!runProgram(context, picture, run, &session) || !figuresOf(session, &figures))
            return;
        std::printf("# program run %d: first preview %.0f ms (on the screen %.0f ms), slider move %.0f ms, "
                    "%.0f previews in the drag, the last %s by its pixels, save %.0f ms\n",
                    run, figures.firstPreviewMs, figures.firstFlushMs, figures.changeMs, figures.dragPreviews,
                    figures.lastIsFinal ? "of its last value" : "not of its last value", figures.saveMs);
        firstPreviewMs.push_back(figures.firstPreviewMs);
        firstFlushMs.push_back(figures.firstFlushMs);
        changeMs.push_back(figures.changeMs);
        dragPreviews.push_back(figures.dragPreviews);
        saveMs.push_back(figures.saveMs);
        lastIsFinal = lastIsFinal && figures.lastIsFinal;
    }
    context.report("program_first_preview_ms", medianOf(firstPreviewMs));
    context.report("program_first_flush_ms", medianOf(firstFlushMs));
    context.report("program_change_ms", medianOf(changeMs));
    context.report("program_drag_previews", medianOf(dragPreviews));
    context.report("program_drag_last_is_final", lastIsFinal ? 1 : 0);
    context.report("program_save_ms", medianOf(saveMs));
});

} // namespace
