// korvane-batch: the entry point, which reads the command line and answers it: the help, the
// version, a usage error or a schedule run.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <variant>

#include "korvane_version.h"
#include "language.h"
#include "options.h"
#include "run.h"
#include "system_io.h"

namespace {

using namespace korvane::batch;
namespace sys = korvane::sys;

int show(std::string_view text) {
    sys::writeMessage(text, sys::kStdout);
    return std::fflush(stdout) == 0 ? kAllCompleted : kFailed;
}

struct Answer {
    int operator()(const RunOptions& run) const { return runBatch(run); }
    int operator()(ShowHelp) const { return show(helpText()); }
    int operator()(ShowVersion) const {
        return show(std::string(kToolName) + " " + std::string(korvane::kVersion) + "\n");
    }
    int operator()(const UsageError& error) const {
        return failWith(error.message + "\n" +
                        say(korvane::Message(KORVANE_TEXT("batch", "Try '%1 --help'."),
                                             {std::string(kToolName)})));
    }
};

}  // namespace

// Windows hands the arguments over whole only in UTF-16, to wmain.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
#else
int main(int argc, char** argv) {
#endif
    try {
        sys::useBinaryStandardStreams();
        speak(languageFor(sys::userLanguages()));
        sys::failOversizeWrites();
        sys::returnLargeFreedBlocks();
        return std::visit(Answer{}, parseCommandLine(sys::arguments(argc, argv)));
    } catch (const std::exception& e) {
        return failWith(e.what());
    }
}
