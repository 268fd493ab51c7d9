#include "platform/editor.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <sstream>
#include <string>

#include "platform/machine.h"
#include "platform/paths.h"
#include "platform/signals.h"

namespace faunarc::platform {
namespace {

bool is_on_path(const std::string& command) {
    std::istringstream directories(environment_variable("PATH").value_or(""));
    for (std::string directory; std::getline(directories, directory, ':');) {
        if (::access((std::filesystem::path(directory) / command).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

// A blank command would make the shell run the comment itself.
std::optional<std::string> command_in(const std::string& variable) {
    std::optional<std::string> command = environment_variable(variable);
    return command && command->find_first_not_of(" \t\n") != std::string::npos ? command
                                                                               : std::nullopt;
}

std::string editor_command() {
    const std::string usual = command_in("VISUAL").value_or(command_in("EDITOR").value_or("vi"));
    return command_in("KVRSED").value_or(is_on_path("TED") ? "TED" : usual);
}

/// Gives a signal another handler for as long as it lives.
class SignalOverride {
public:
    SignalOverride(int signal, void (*handler)(int)) : signal_(signal) {
        struct sigaction action {};
        action.sa_handler = handler;
        ::sigaction(signal_, &action, &former_);
    }
    SignalOverride(const SignalOverride&) = delete;
    SignalOverride& operator=(const SignalOverride&) = delete;
    ~SignalOverride() { ::sigaction(signal_, &former_, nullptr); }

private:
    int signal_;
    struct sigaction former_ {};
};

[[noreturn]] void become_shell(const std::string& script, const std::string& argument) {
    if (!machine().terminal.is_interactive()) {
        // The keys that are still in the pipe are ours.
        ::dup2(::open("/dev/null", O_RDONLY | O_CLOEXEC), STDIN_FILENO);
    }
    ::execl("/bin/sh", "sh", "-c", script.c_str(), "sh", argument.c_str(), nullptr);
    ::_exit(127);
}

bool succeeds(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
        if (ending_signal() != 0) {
            ::kill(child, SIGTERM);
        }
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The path travels as the shell's own argument, so nothing in it is ever expanded.
bool run_command(const std::string& command, const std::string& path) {
    // While the editor runs, the keys that send signals are the editor's business.
    const SignalOverride interrupt(SIGINT, [](int /*signal*/) {});
    const SignalOverride quit(SIGQUIT, [](int /*signal*/) {});
    const SuspendsAtOnce suspend;

    const std::string script = command + " \"$1\"";
    const pid_t child = ::fork();
    if (child == 0) {
        become_shell(script, path);
    }
    return child > 0 && succeeds(child);
}

}  // namespace

bool run_editor(std::string_view file_name) {
    bool succeeded = false;
    machine().terminal.lend(
        [&] { succeeded = run_command(editor_command(), host_path(file_name)); });
    return succeeded;
}

}  // namespace faunarc::platform
