/*
 * Builds one shell line that enters a folder, changes the environment, starts the executable and
 * sends its two output streams to files. std::system waits for that line to end, so the files are
 * complete when they are read back into a CommandRun. Folder, arguments and environment changes
 * pass through Quoted, so the shell neither splits nor expands them.
 */
#include "e2e/Command.h"

#include "support/TestWorld.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace pw::e2e {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so a quote closes the string, adds an
        // escaped one and reopens it: it's becomes 'it'\''s'.
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string ReadFile(const fs::path& file) {
    return ReadAll(file);
}

fs::path FreshFolder(const std::string& name) {
    // The process id keeps test processes running side by side out of each other's folders.
    fs::path dir = fs::temp_directory_path() / ("pw_cmd_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    test::RemoveAtExit(dir.string());
    return dir;
}

CommandRun RunPanelworks(const std::vector<std::string>& args, const fs::path& dir,
                         const std::vector<std::string>& environment) {
    std::ostringstream cmd;
    cmd << "cd " << Quoted(dir.string()) << " && env";
    // env takes its removals before its assignments.
    for (const std::string& change : environment) {
        if (change.find('=') == std::string::npos) {
            cmd << " -u " << Quoted(change);
        }
    }
    for (const std::string& change : environment) {
        if (change.find('=') != std::string::npos) {
            cmd << " " << Quoted(change);
        }
    }
    cmd << " " << Quoted(std::string(PW_BINARY_DIR) + "/panelworks");
    for (const std::string& a : args) {
        cmd << " " << Quoted(a);
    }
    // dir has to be absolute: the shell opens these paths after its cd, ReadAll from the test's
    // own folder.
    const fs::path out = dir / "cmd_stdout.txt";
    const fs::path err = dir / "cmd_stderr.txt";
    cmd << " > " << Quoted(out.string()) << " 2> " << Quoted(err.string());
    CommandRun run;
    int status = std::system(cmd.str().c_str());
    // std::system gives a wait status, not the exit code; -1 stands for a shell that did not exit
    // normally.
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Out = ReadAll(out);
    run.Err = ReadAll(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

} // namespace pw::e2e
