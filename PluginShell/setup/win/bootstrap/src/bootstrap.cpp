/*
 * Runs as a bootstrapper with two modes. In pack mode it checks the paths and packs its own
 * program together with 32-bit and 64-bit installers into an output container. Otherwise it
 * extracts one installer part, picked by the option or by the machine's bitness, under a progress
 * display. In run-and-clean-up mode it may then ask about an upgrade, start the setup and wait for
 * it, and finally remove what it extracted. Errors go through reportError and give exit code 1.
 */
#include "bootstrap.h"

#include "cancellation.h"
#include "containerReader.h"
#include "containerWriter.h"
#include "installationRecord.h"
#include "languageTexts.h"
#include "options.h"
#include "progress.h"
#include "setupRun.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace bootstrap {

namespace {

const char kCaption[] = "Orvo Lumaro 2";

// A failing uname counts as 32-bit; only an x86_64 or aarch64 machine name gives 64.
int machineBitness()
{
    utsname name{};
    if (::uname(&name) != 0)
        return 32;
    const std::string machine = name.machine;
    return machine == "x86_64" || machine == "aarch64" ? 64 : 32;
}

// Also the same file under another name: packing over the running program
// would destroy what is being read.
bool isSameFile(const std::string& first, const std::string& second)
{
    // Otherwise both paths must stat successfully, so an output file that does not exist yet is
    // never the same file as the input.
    if (first == second)
        return true;
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev
           && a.st_ino == b.st_ino;
}

// Each failing check replaces the message of the one before.
std::string packModeError(const Options& options, const std::string& inputPath)
{
    // Because later checks overwrite earlier ones, the output checks win. For example, with
    // neither a 32-bit path nor an output path given, only the missing output is reported.
    std::string error;
    if (inputPath.empty())
        error = "Path to input installer can not be extracted";
    if (options.setup32Path.empty())
        error = "Path to 32-bit installer must be specified in the pack mode";
    if (options.setup64Path.empty())
        error = "Path to 64-bit installer must be specified in the pack mode";
    // The same-file comparison only runs once an output path is given.
    if (options.outputPath.empty())
        error = "Path to output installer must be specified in the pack mode";
    else if (isSameFile(options.outputPath, inputPath))
        error = "Path to output installer must not be equal to the original one in the pack mode";
    return error;
}

// In console mode the message goes to stdout with a leading blank line and is flushed; otherwise
// it goes to stderr.
void reportError(const std::string& error, bool console)
{
    if (console) {
        std::printf("\nBootstrapper: %s\n", error.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "Error: %s\n", error.c_str());
    }
}

// The answer is read from the standard input, so a script can give it.
bool askUpgrade(const std::string& question)
{
    std::printf("%s: %s [y/N] ", kCaption, question.c_str());
    std::fflush(stdout);
    std::string answer;
    std::getline(std::cin, answer);
    // Drops all whitespace and lowercases the rest, so " Y e s " counts as yes. An empty line or
    // end of input gives an empty word, which means no.
    std::string word;
    for (char c : answer) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            word.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return word == "y" || word == "yes";
}

// Looks for the question in the given language, then in the user's default language, and finally
// in English.
std::string upgradeQuestion(int language)
{
    if (const std::optional<std::string> question = findUpgradeQuestion(language))
        return *question;
    if (const std::optional<std::string> question = findUpgradeQuestion(userDefaultLanguage()))
        return *question;
    return *findUpgradeQuestion(kEnglishLanguage);
}

// An empty process with an empty error means the user declined the upgrade; an empty process with
// an error means the setup could not be started.
struct SetupLaunch
{
    std::optional<pid_t> process;
    std::string error;
};

SetupLaunch launchSetup(const Options& options, int bitness, const Extraction& extraction)
{
    const InstallationRecord record = InstallationRecord::read(installationRecordPath());
    std::optional<std::string> languageArgument;
    // The stored installer language is passed on to the setup and also picks the question's
    // language. std::atoi gives 0 for text that is not a number.
    if (record.isProductInstalled(bitness)) {
        int language = userDefaultLanguage();
        if (const std::optional<std::string> stored = record.installerLanguage()) {
            languageArgument = stored;
            language = std::atoi(stored->c_str());
        }
        if (!askUpgrade(upgradeQuestion(language)))
            return {};
    }
    const std::vector<std::string> arguments = setupArgumentVector(
        extraction.extractedPath, options.setupArguments, languageArgument, extraction.resellerId);
    SetupLaunch launch;
    launch.process = startSetup(arguments);
    if (!launch.process)
        launch.error = "Error executing process " + extraction.extractedPath;
    return launch;
}

// The file is unlinked before the folder because rmdir only removes an empty directory.
void removeExtracted(const Extraction& extraction)
{
    if (!extraction.extractedPath.empty())
        ::unlink(extraction.extractedPath.c_str());
    if (!extraction.privateFolder.empty())
        ::rmdir(extraction.privateFolder.c_str());
}

PartChoice chosenPart(PartChoice asked, int bitness)
{
    if (asked != PartChoice::Automatic)
        return asked;
    return bitness == 64 ? PartChoice::Setup64 : PartChoice::Setup32;
}

} // namespace

int runBootstrap(const std::vector<std::string>& arguments)
{
    const Options options = parseOptions(arguments);
    const std::string ownPath = ownProgramPath();
    if (options.pack) {
        const std::string error = packModeError(options, ownPath);
        if (!error.empty()) {
            reportError(error, options.console);
            return 1;
        }
    }
    const PartChoice part = chosenPart(options.part, machineBitness());
    watchForCancel();

    std::string error;
    Extraction extraction;
    std::optional<pid_t> setup;
    {
        Progress progress(unpackingText(userDefaultLanguage()));
        if (options.pack) {
            error = packContainer({ownPath, options.setup32Path, options.setup64Path, options.outputPath,
                                   options.resellerId},
                                  progress);
        } else {
            extraction = extractPart(part, options.extractionPath, progress);
            error = extraction.error;
        }
    }
    // The bitness follows the chosen part and not the machine, so an explicit 32-bit part on a
    // 64-bit machine counts as 32.
    const int setupBitness = part == PartChoice::Setup64 ? 64 : 32;
    // Pack mode leaves extractedPath empty, so only a successful extraction that was not cancelled
    // can start the setup.
    if (!extraction.extractedPath.empty() && error.empty() && options.runAndCleanUp && !cancelRequested()) {
        const SetupLaunch launch = launchSetup(options, setupBitness, extraction);
        setup = launch.process;
        error = launch.error;
    }
    // A nonzero exit status from the setup deletes the download cache for that bitness.
    if (setup && waitForSetup(*setup) != 0)
        deleteDownloadCache(setupBitness);

    int exitCode = 0;
    if (!error.empty()) {
        reportError(error, options.console);
        exitCode = 1;
    }
    // In run-and-clean-up mode the extracted files are removed even after an error or a cancel;
    // otherwise the path is printed only on clean success.
    if (options.runAndCleanUp)
        removeExtracted(extraction);
    else if (!extraction.extractedPath.empty() && error.empty() && !cancelRequested())
        std::printf("Extracted: %s\n", extraction.extractedPath.c_str());
    return exitCode;
}

} // namespace bootstrap
