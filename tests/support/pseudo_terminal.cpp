/*
 * Runs a command on a pseudo-terminal, types at it as a user would and keeps the screen that its
 * output draws, which libvterm works out. Nothing reads the line in the background: output reaches
 * the emulator as wait_until goes round, so a test must wait for something before it looks at the
 * screen. What the processes are doing is read from /proc, which ties the code to Linux. The child
 * leads the session by which its jobs are found, while shell_ may move on to an inner shell. The
 * emulator's answers to requests stay in its own buffer and never reach the program.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/scripted_terminal.h"

namespace faunarc::test {
namespace {

// The width is fixed, as rows are read and styled over these 80 columns; resize changes the rows
// alone.
constexpr int columns = 80;

// Only a test that fails waits this long.
constexpr std::chrono::seconds patience(60);

// Whether the process waits with no time limit, as a program does for a key or for room to
// write, but never between the rows of a listing; or is stopped, or gone.
bool waits_for_ever(pid_t process) {
    std::ifstream call("/proc/" + std::to_string(process) + "/syscall");
    std::string number;
    // A process may end between being listed and being looked at. Counting it as waiting keeps it
    // from holding up wait_until_idle.
    if (!(call >> number)) {
        return true;
    }
    if (number == "running") {
        return false;
    }
    // For "-1" fewer values follow than for a call; the zeros stand for those missing, and the
    // default case then decides.
    std::array<unsigned long long, 6> arguments{};
    for (auto& argument : arguments) {
        call >> std::hex >> argument;
    }
    switch (std::stol(number)) {
    case SYS_pselect6:
        // The fifth argument is the address of the time limit, and a null address means none. For
        // ppoll the same holds of the third.
        return arguments[4] == 0;
    case SYS_ppoll:
        return arguments[2] == 0;
#ifdef SYS_poll
    case SYS_poll:
        // Here the limit is an int of milliseconds, negative for none. The file may show -1 as
        // 0xffffffff, which is positive in 64 bits, so it is cut back to an int first.
        return static_cast<int>(arguments[2]) < 0;
#endif
    case SYS_nanosleep:
    case SYS_clock_nanosleep:
        return false;
    default:
        // A blocking read or a wait for a child ends up here, but so does "-1", a process outside
        // any call. That is why wait_until_idle asks is_held_up as well.
        return true;
    }
}

// The process as the system shows it, with its group and session.
struct Seen {
    Process process;
    pid_t group;
    pid_t session;
};

std::optional<Seen> seen(const std::filesystem::path& folder) {
    // pid (name) state parent group session ...
    std::ifstream status(folder / "stat");
    std::string fields_text;
    // Entries of /proc that are no processes have no such line, so jobs can pass every entry
    // through here; a process that has just ended gives nothing too.
    if (!std::getline(status, fields_text) || fields_text.rfind(')') == std::string::npos) {
        return std::nullopt;
    }
    const auto name_starts = fields_text.find('(') + 1;
    // A name may itself hold blanks and brackets, so it ends at the last bracket, not the first.
    // From "123 (my (x) y) S 1 123 123" the name is "my (x) y", and the fields start at S.
    const auto name_ends = fields_text.rfind(')');
    std::istringstream fields(fields_text.substr(name_ends + 1));
    Seen found{
        {std::stoi(fields_text), fields_text.substr(name_starts, name_ends - name_starts), '?'},
        0,
        0};
    pid_t parent = 0;
    fields >> found.process.state >> parent >> found.group >> found.session;
    return found;
}

std::filesystem::path folder_of(pid_t process) {
    return "/proc/" + std::to_string(process);
}

// How often the process has given up its processor to wait: the count grows only once it has run
// and waits again.
long waits_so_far(pid_t process) {
    std::ifstream status(folder_of(process) / "status");
    constexpr std::string_view label = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(label)) {
            return std::stol(line.substr(label.size()));
        }
    }
    // Less than any real count, so a process that has gone never seems to have waited again.
    return -1;
}

// Whether the process is on its way without running: held up in the system, as while a page of its
// program is read from a busy disk, or outside any call while a fault of its memory is served. It
// waits for nothing that a test brings about.
bool is_held_up(pid_t process) {
    std::ifstream call(folder_of(process) / "syscall");
    std::string number;
    const std::optional<Seen> now = seen(folder_of(process));
    // A stopped process may show -1 as well, though it is not on its way, so its state is tested
    // before the call.
    return now && now->process.state != 'T' &&
           (now->process.state == 'D' || (call >> number && number == "-1"));
}

// Whether the process is stopped and off its processor, so that its count of waits is final.
bool is_stopped_for_good(pid_t process) {
    std::ifstream call(folder_of(process) / "syscall");
    std::string first;
    const std::optional<Seen> now = seen(folder_of(process));
    // A process is marked as stopped shortly before it leaves the processor, and leaving still
    // adds to its count. While the file says "running", that has yet to happen.
    return now && now->process.state == 'T' && call >> first && first != "running";
}

}  // namespace

// The test keeps the program's end open too. The settings can then be read after the program has
// ended, and reading this end does not fail for want of anyone at the other.
Line::Line() {
    // Both ends are then marked to close on exec. If the program inherited a copy of this end,
    // closing ours would not hang up the line.
    EXPECT_EQ(::openpty(&ours_, &theirs_, nullptr, nullptr, nullptr), 0);
    ::fcntl(ours_, F_SETFD, FD_CLOEXEC);
    ::fcntl(theirs_, F_SETFD, FD_CLOEXEC);
    found_settings_ = settings();
}

Line::~Line() {
    hang_up();
    ::close(theirs_);
}

std::string Line::device() const {
    return ::ptsname(ours_);
}

void Line::send(const std::string& bytes) const {
    EXPECT_EQ(::write(ours_, bytes.data(), bytes.size()), std::ssize(bytes));
}

std::string Line::receive() const {
    pollfd request{.fd = ours_, .events = POLLIN};
    std::string bytes(65536, '\0');
    // The wait of at most 20 ms paces the loops that call this. After a hang-up the descriptor is
    // -1, which poll passes over, so the result is empty after the same wait.
    const ssize_t count =
        ::poll(&request, 1, 20) > 0 ? ::read(ours_, bytes.data(), bytes.size()) : 0;
    // A failed read gives -1, taken here as no bytes.
    return bytes.erase(std::max<ssize_t>(count, 0));
}

void Line::resize(int rows, int width) const {
    // The system tells the foreground group of a changed size with SIGWINCH, so nothing else need
    // be sent.
    const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(width)};
    ::ioctl(ours_, TIOCSWINSZ, &size);
}

void Line::hang_up() {
    ::close(std::exchange(ours_, -1));
}

bool Line::is_connected() const {
    return ours_ >= 0;
}

int Line::unread() const {
    // Stays 0 if the request fails, as it does after a hang-up.
    int count = 0;
    ::ioctl(ours_, FIONREAD, &count);
    return count;
}

int Line::unread_keys() const {
    // While the line is in canonical mode, the system counts only finished lines here.
    int count = 0;
    ::ioctl(theirs_, FIONREAD, &count);
    return count;
}

void Line::fill() const {
    // Without O_NONBLOCK the write that finds the line full would block the test itself. The flag
    // belongs to this opening of the device; the program has its own and is not affected.
    const int flags = ::fcntl(theirs_, F_GETFL);
    ::fcntl(theirs_, F_SETFL, flags | O_NONBLOCK);
    const std::string nothing(4096, '\0');
    while (::write(theirs_, nothing.data(), nothing.size()) > 0) {
    }
    ::fcntl(theirs_, F_SETFL, flags);
}

void Line::stop_output() const {
    // The hold is on the terminal, not on the descriptor, so it stops the program's output as well
    // as what the test writes at this end.
    EXPECT_EQ(::tcflow(theirs_, TCOOFF), 0);
}

void Line::resume_output() const {
    EXPECT_EQ(::tcflow(theirs_, TCOON), 0);
}

bool Line::is_as_found() const {
    return settings() == found_settings_;
}

void Line::take_settings_as_found() {
    found_settings_ = settings();
}

void Line::write_over(const std::string& bytes) const {
    EXPECT_EQ(::write(theirs_, bytes.data(), bytes.size()), std::ssize(bytes));
}

pid_t Line::foreground() const {
    // Asked through our end, because the system answers at the other end only to processes that
    // have it as their controlling terminal, and the test is not one.
    return ::tcgetpgrp(ours_);
}

std::string Line::settings() const {
    termios now{};
    ::tcgetattr(theirs_, &now);
    // Mode flags and control characters joined into one string, so that a single comparison covers
    // them. The line's speed is not among them.
    return testing::PrintToString(std::array{now.c_iflag, now.c_oflag, now.c_lflag, now.c_cflag}) +
           std::string(std::begin(now.c_cc), std::end(now.c_cc));
}

PseudoTerminal::PseudoTerminal(const std::string& command, int rows)
    : emulator_(vterm_new(rows, columns)), screen_(vterm_obtain_screen(emulator_)) {
    // The emulator keeps the address of this table, not a copy, so the table has to outlive the
    // constructor. The address of the object is kept in the same way.
    static const VTermScreenCallbacks callbacks{
        .settermprop = [](VTermProp property, VTermValue* value, void* user) {
            auto& self = *static_cast<PseudoTerminal*>(user);
            if (property == VTERM_PROP_ALTSCREEN) {
                self.alternate_screen_ = value->boolean != 0;
            } else if (property == VTERM_PROP_CURSORVISIBLE) {
                self.cursor_visible_ = value->boolean != 0;
            }
            return 1;
        }};
    vterm_set_utf8(emulator_, 1);
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without this the emulator has no second buffer, and a program's switch to the alternate
    // screen would go unnoticed.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
    // Set before the fork, so that the program finds the right size at its first look.
    line.resize(rows, columns);

    const std::string device = line.device();
    // With exec the command takes the place of sh, so child_ is the process of the program itself:
    // signals and the exit status are its own. This holds for a simple command.
    const std::string script = "exec " + command;
    child_ = ::fork();
    // login_tty starts a new session with the device as its controlling terminal. The session's
    // number is therefore the child's, by which jobs finds what runs there.
    if (child_ == 0) {
        ::login_tty(::open(device.c_str(), O_RDWR));
        // Ignored signals stay ignored across exec, so without this the program would take over
        // whatever the runner of the tests ignores.
        for (const int number : {SIGINT, SIGTSTP, SIGTTIN, SIGTTOU}) {
            std::signal(number, SIG_DFL);
        }
        ::setenv("TERM", "xterm", 1);  // As the emulator understands it, whatever runs the tests.
        ::execl("/bin/sh", "sh", "-c", script.c_str(), nullptr);
        ::_exit(127);
    }
    shell_ = child_;
}

PseudoTerminal::~PseudoTerminal() {
    // Once the child has been waited for, child_ is 0, and a kill of process 0 would strike the
    // test's own group.
    if (child_ != 0) {
        signal(SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
    vterm_free(emulator_);
}

void PseudoTerminal::type(const std::string& script) const {
    line.send(bytes_for(script));
}

void PseudoTerminal::resize(int rows) {
    // The emulator changes first, so that what the program redraws on hearing of the new size
    // meets a screen of that size.
    vterm_set_size(emulator_, rows, columns);
    line.resize(rows, columns);
}

// Reaches the child alone, not its group or the jobs under it.
void PseudoTerminal::signal(int number) const {
    ::kill(child_, number);
}

void PseudoTerminal::freeze() const {
    signal(SIGSTOP);
    int status = 0;
    // WUNTRACED makes this return once the stop has taken effect, not merely been asked for. It
    // also returns if the program ended instead, which the next check tells apart.
    EXPECT_EQ(::waitpid(child_, &status, WUNTRACED), child_);
    EXPECT_TRUE(WIFSTOPPED(status));
}

void PseudoTerminal::thaw() const {
    signal(SIGCONT);
}

testing::AssertionResult PseudoTerminal::wait_for(const std::string& wanted) {
    // Rows come without their trailing blanks and each ends in a newline, so the wanted text must
    // not count on blanks at the end of a row.
    return wait_until([&] { return text().find(wanted) != std::string::npos; }) << wanted;
}

testing::AssertionResult PseudoTerminal::wait_until(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The condition is tested before any output is taken in, so one that holds already returns at
    // once and leaves the screen as it was.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // The sentence is left open: each caller adds what it waited for.
            return testing::AssertionFailure() << '\n' << text() << "waited in vain for ";
        }
        take_output();
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult PseudoTerminal::wait_until_idle() {
    const auto all_wait = [&] {
        // jobs leaves out the child and the shell, so both are added by number; only the number is
        // used here.
        std::vector<Process> all = jobs();
        all.push_back({child_, "", '?'});
        all.push_back({shell_, "", '?'});
        return std::ranges::all_of(all, [](const Process& one) {
            return waits_for_ever(one.pid) && !is_held_up(one.pid);
        });
    };
    // A program that waits for room to write would show unread output.
    return wait_until([&] { return !take_output() && unread() == 0 && all_wait(); });
}

int PseudoTerminal::wait_for_end() {
    const int status =
        exit_status([this](const auto& ended) { return static_cast<bool>(wait_until(ended)); });
    // After a hang-up the answer that take_all_sent waits for could not come.
    if (line.is_connected()) {
        EXPECT_TRUE(take_all_sent());
    }
    return status;
}

int PseudoTerminal::wait_for_end_unread() {
    // wait_until would take in the output, so this has a loop of its own, with poll on no
    // descriptors as a sleep of 10 ms.
    return exit_status([](const auto& ended) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        bool over = ended();
        for (; !over && std::chrono::steady_clock::now() < deadline; over = ended()) {
            ::poll(nullptr, 0, 10);
        }
        return over;
    });
}

int PseudoTerminal::exit_status(const std::function<bool(const std::function<bool()>&)>& wait) {
    int status = 0;
    // The test that finds the child ended also collects its status, so it can succeed only once,
    // and a wait must stop at the first success.
    if (!wait([&] { return ::waitpid(child_, &status, WNOHANG) == child_; })) {
        return -1;
    }
    // Marks the child as collected, since its number may be given to another process. When the
    // wait fails child_ is kept, and the destructor kills it.
    child_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int PseudoTerminal::unread() const {
    return line.unread();
}

int PseudoTerminal::cursor_row() const {
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(emulator_), &position);
    return position.row + 1;
}

std::vector<Process> PseudoTerminal::jobs() const {
    std::vector<Process> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::optional<Seen> one = seen(entry.path());
        // A shell gives each job its own group, but they all stay in the session. Ended processes
        // that nobody has collected yet still have entries, hence the tests for Z and X.
        if (one && one->session == child_ && one->process.pid != child_ &&
            one->process.pid != shell_ && one->process.state != 'Z' && one->process.state != 'X') {
            found.push_back(one->process);
        }
    }
    return found;
}

std::optional<Process> PseudoTerminal::job(const std::string& program) const {
    for (const Process& process : jobs()) {
        // The system keeps only the first 15 characters of a name, so a longer one would not
        // match.
        if (process.name == program) {
            return process;
        }
    }
    return std::nullopt;
}

pid_t PseudoTerminal::group_of(pid_t process) {
    const std::optional<Seen> now = seen(folder_of(process));
    return now ? now->group : -1;
}

testing::AssertionResult PseudoTerminal::continue_job(pid_t process,
                                                      const std::function<void()>& continuation) {
    if (auto stopped = wait_until([&] { return is_stopped_for_good(process); }); !stopped) {
        return stopped << "the program to stop";
    }
    // Read only once the stop is complete; otherwise the stop itself could add to the count and
    // pass for a run.
    const long before = waits_so_far(process);
    continuation();
    return wait_until([&] {
               const std::optional<Seen> now = seen(folder_of(process));
               // The count shows that it has run, and 'S' that it waits now. One that stopped
               // again at once would raise the count too, but show 'T'.
               return now && now->process.state == 'S' && waits_so_far(process) > before;
           })
           << "the program to run on and wait again";
}

bool PseudoTerminal::waits_a_while(pid_t process) {
    const std::optional<Seen> now = seen(folder_of(process));
    std::ifstream call(folder_of(process) / "syscall");
    std::string first;
    // waits_for_ever is false for a running process as well, so that case is ruled out first.
    return now && now->process.state == 'S' && call >> first && first != "running" &&
           !waits_for_ever(process);
}

testing::AssertionResult PseudoTerminal::wait_for_a_look(pid_t process) {
    // A look that was under way may have begun before the call: the one after it has not.
    const long before = waits_so_far(process);
    // From a count of 7, the wait that makes it 8 may close a look begun earlier, so 9 is needed.
    return wait_until([&] { return waits_so_far(process) > before + 1 && waits_a_while(process); })
           << "the program to look at the terminal";
}

testing::AssertionResult PseudoTerminal::hold_after_failed_read(
    pid_t process, int error, const std::function<void()>& cause,
    const std::function<void()>& meanwhile) {
    // Seizing does not stop the process, so the interrupt follows. The option marks stops at
    // system calls with 0x80, which keeps them apart from a real SIGTRAP.
    if (::ptrace(PTRACE_SEIZE, process, nullptr, PTRACE_O_TRACESYSGOOD) != 0 ||
        ::ptrace(PTRACE_INTERRUPT, process, nullptr, nullptr) != 0) {
        return testing::AssertionFailure() << "the program cannot be traced";
    }
    int status = 0;
    ::waitpid(process, &status, __WALL);
    // The process is stopped here, so it cannot run past the failing read before the loop watches
    // it.
    cause();
    // Each call is seen as it begins and as it ends; a signal on its way is passed on.
    constexpr int syscall_stop = SIGTRAP | 0x80;
    // An exit whose entry was not seen leaves this at -1 and so does not count as a read.
    long call = -1;
    bool held = false;
    for (int stops = 0; !held && stops < 1000; ++stops) {
        // Only a true signal is passed on. Stops made by tracing, which show as SIGTRAP or with an
        // event in the upper bits of the status, would otherwise reach the program as signals that
        // nobody sent.
        const int signal = WIFSTOPPED(status) && WSTOPSIG(status) != syscall_stop &&
                                   WSTOPSIG(status) != SIGTRAP && (status >> 16) == 0
                               ? WSTOPSIG(status)
                               : 0;
        if (::ptrace(PTRACE_SYSCALL, process, nullptr, signal) != 0 ||
            ::waitpid(process, &status, __WALL) != process || !WIFSTOPPED(status)) {
            return testing::AssertionFailure() << "the program went while traced";
        }
        __ptrace_syscall_info info{};
        if (WSTOPSIG(status) == syscall_stop &&
            ::ptrace(PTRACE_GET_SYSCALL_INFO, process, sizeof info, &info) > 0) {
            if (info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                call = static_cast<long>(info.entry.nr);
            } else if (info.op == PTRACE_SYSCALL_INFO_EXIT) {
                // The number is known at entry and the result at exit, so the two are matched
                // across stops. The kernel returns the error negated: for EIO, which is 5, the
                // result is -5.
                held = call == SYS_read && info.exit.rval == -error;
            }
        }
    }
    if (held) {
        // The process still stands at the end of the call and has not yet seen the error; the
        // detach that follows lets it go.
        meanwhile();
    }
    ::ptrace(PTRACE_DETACH, process, nullptr, nullptr);
    return held ? testing::AssertionSuccess()
                : testing::AssertionFailure() << "no read failed with error " << error;
}

bool PseudoTerminal::shell_in_foreground() const {
    // The foreground is a group, and the shell leads its own, so their numbers can be compared.
    return line.foreground() == shell_;
}

testing::AssertionResult PseudoTerminal::start_inner_shell(const std::string& command) {
    const std::string name = command.substr(0, command.find(' '));
    type(command + ",");
    return wait_until([&] {
               for (const Process& one : jobs()) {
                   if (one.name == name && line.foreground() == group_of(one.pid) &&
                       waits_for_ever(one.pid)) {
                       // From here on jobs leaves this shell out, and the outer one too, as that
                       // is still child_ unless it was itself replaced.
                       shell_ = one.pid;
                       return true;
                   }
               }
               return false;
           })
           << "the inner shell to wait for a command";
}

testing::AssertionResult PseudoTerminal::wait_for_shell(Jobs awaited) {
    const auto shell_has_them = [&] {
        const std::vector<Process> now = jobs();
        if (awaited == Jobs::gone) {
            return now.empty();
        }
        // all_of is true of an empty list, so without the first test this would succeed before any
        // job had started.
        return !now.empty() &&
               std::ranges::all_of(now, [](const Process& job) { return job.state == 'T'; }) &&
               shell_in_foreground() && line.is_as_found();
    };
    if (auto result = wait_until(shell_has_them); !result) {
        for (const Process& job : jobs()) {
            result << job.name << ' ' << job.state << ", ";
        }
        return result << (shell_in_foreground() ? "the shell in the foreground, " : "")
                      << (awaited == Jobs::gone ? "the jobs to end" : "the jobs to stop");
    }
    return take_all_sent();
}

std::string PseudoTerminal::row(int number) const {
    // Four bytes for each of 80 columns, 320 in all, as a UTF-8 character takes up to four.
    std::string bytes(std::size_t{4} * columns, '\0');
    bytes.resize(vterm_screen_get_text(screen_, bytes.data(), bytes.size(),
                                       {number - 1, number, 0, columns}));
    // For a blank row the search finds nothing, and npos + 1 is 0, so the whole row goes.
    return bytes.erase(bytes.find_last_not_of(' ') + 1);
}

std::string PseudoTerminal::text() const {
    int rows = 0;
    vterm_get_size(emulator_, &rows, nullptr);
    std::string all;
    for (int number = 1; number <= rows; ++number) {
        all += row(number) + '\n';
    }
    return all;
}

VTermScreenCell PseudoTerminal::cell(int row_number, int column) const {
    VTermScreenCell result{};
    vterm_screen_get_cell(screen_, {row_number - 1, column - 1}, &result);
    return result;
}

std::string PseudoTerminal::picture() const {
    const auto colour = [](const VTermColor& shade) {
        // An indexed colour is one number and a direct one has colons, so 7 and 7:0:0 stay
        // distinct.
        return VTERM_COLOR_IS_INDEXED(&shade)
                   ? std::to_string(shade.indexed.idx)
                   : std::to_string(shade.rgb.red) + ':' + std::to_string(shade.rgb.green) + ':' +
                         std::to_string(shade.rgb.blue);
    };
    const auto style = [&](const VTermScreenCell& shown) {
        return colour(shown.fg) + '/' + colour(shown.bg) + (shown.attrs.bold ? "b" : "") +
               (shown.attrs.underline ? "u" : "") + (shown.attrs.reverse ? "r" : "") +
               (shown.attrs.blink ? "k" : "");
    };
    int rows = 0;
    vterm_get_size(emulator_, &rows, nullptr);
    std::string picture;
    for (int row_number = 1; row_number <= rows; ++row_number) {
        // The row's text, then each style with the column from which it holds.
        picture += row(row_number) + "\n   ";
        // Empty at the start of each row, so column 1 always gets its style. A row that turns bold
        // at column 10 reads like " 1:7/0 10:7/0b".
        std::string last_style;
        for (int column = 1; column <= columns; ++column) {
            if (const std::string now = style(cell(row_number, column)); now != last_style) {
                picture += ' ' + std::to_string(column) + ':' + now;
                last_style = now;
            }
        }
        picture += '\n';
    }
    // The place of a hidden cursor is left out, so two screens that differ only in that are equal.
    if (!cursor_visible_) {
        return picture + "no cursor";
    }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(emulator_), &cursor);
    return picture + "cursor at " + std::to_string(cursor.row + 1) + ',' +
           std::to_string(cursor.col + 1);
}

testing::AssertionResult PseudoTerminal::is_restored() const {
    std::string wrong;
    if (alternate_screen_) {
        wrong += " on the alternate screen,";
    }
    if (!wraps()) {
        wrong += " not wrapping,";
    }
    if (!cursor_visible_) {
        wrong += " with the cursor hidden,";
    }
    if (!line.is_as_found()) {
        wrong += " with the line set otherwise,";
    }
    if (wrong.empty()) {
        return testing::AssertionSuccess();
    }
    // Turns the last comma into the colon before the screen's text: " not wrapping," becomes " not
    // wrapping:".
    wrong.back() = ':';
    return testing::AssertionFailure() << "the terminal is" << wrong << '\n' << text();
}

bool PseudoTerminal::wraps() const {
    // The emulator answers a request for a mode's state into its own output, which goes nowhere.
    std::string answer(64, '\0');
    // An answer left from before would stand in front of the new one and spoil the comparison.
    vterm_output_read(emulator_, answer.data(), answer.size());
    const std::string_view request = "\x1b[?7$p";
    vterm_input_write(emulator_, request.data(), request.size());
    answer.resize(vterm_output_read(emulator_, answer.data(), answer.size()));
    // In the answer 1 means that mode 7, wrapping at the edge, is set.
    return answer == "\x1b[?7;1$y";
}

testing::AssertionResult PseudoTerminal::take_all_sent() {
    // What a program writes reaches this end a moment later, in order: once a request for the
    // terminal's status, written behind it, is answered, all of it is in.
    std::string answers(256, '\0');
    // An old answer would end the wait below at once, before the output had come in.
    while (vterm_output_read(emulator_, answers.data(), answers.size()) > 0) {
    }
    line.write_over("\x1b[5n");
    return wait_until(
               [&] { return vterm_output_read(emulator_, answers.data(), answers.size()) > 0; })
           << "all that was sent";
}

bool PseudoTerminal::take_output() {
    const std::string bytes = line.receive();
    // The callbacks run within this call, so the flags for the cursor and the alternate screen are
    // up to date when it returns.
    vterm_input_write(emulator_, bytes.data(), bytes.size());
    return !bytes.empty();
}

}  // namespace faunarc::test
