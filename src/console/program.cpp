/*
 * Runs a program from its start to its exit status and turns the exceptions caught on the way into
 * an Ending. run_program first asks whether screens can be shown, run_on_host sets up the machine,
 * and run_to_end does the catching. A failure is shown on the screen by report, which also keeps
 * it as text for standard error.
 */
#include "console/program.h"

#include <iostream>
#include <new>
#include <vector>

#include "console/cached_file.h"
#include "console/console.h"
#include "console/errors.h"
#include "console/waiting.h"
#include "platform/code_page.h"
#include "platform/host_terminal.h"
#include "platform/machine.h"
#include "platform/tty.h"

namespace faunarc {
namespace {

Ending report(const FatalError& error) {
    try {
        error.show();
        delay(5);
    } catch (const platform::Interrupted&) {
        // Cutting the pause short does not make the failure anything else.
    }
    std::string complaint;
    for (const std::string_view line : error.plain_lines()) {
        complaint += platform::to_utf8(line) + '\n';
    }
    if (!error.reason().empty()) {
        complaint += "  (" + platform::to_utf8(error.reason()) + ")\n";
    }
    return {error.status(), complaint};
}

Ending run_on_host(Program program, Arguments arguments) {
    platform::HostTerminal terminal;
    platform::Disk disk;
    // Declared last, the machine is destroyed first, while the terminal and disk it was built from
    // still exist.
    const platform::Machine machine(terminal, disk);
    return run_to_end(program, arguments);
}

}  // namespace

Ending run_to_end(Program program, Arguments arguments) {
    try {
        console_init();
        cached_init();
        program(arguments);
        return {};
    } catch (const UserQuit&) {
        return {};
    } catch (const platform::Interrupted& interruption) {
        // Signal 0 stands for the end of the input; signal 15, for example, gives status 143.
        return interruption.signal == 0 ? Ending{3, "The input ended before the program did.\n"}
                                        : Ending{128 + interruption.signal, ""};
    } catch (const FatalError& error) {
        return report(error);
    } catch (const std::bad_alloc&) {
        // The program's local objects are already destroyed here, so their memory is free again
        // before the report needs some.
        return report(OutOfMemory("Insufficient Memory to run FAUNARC", {10, 20}));
    } catch (const std::exception& error) {
        return report(FatalError("Internal error", error.what()));
    }
}

int run_program(Program program, int argc, char** argv) {
    platform::open_closed_standard_streams();
    if (const std::string_view refusal = platform::why_screens_cannot_show(); !refusal.empty()) {
        std::cerr << refusal << '\n';
        return 2;
    }
    // With argc 0 there is no program name to skip, and the range stays empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const Ending ending = run_on_host(program, arguments);
    // The HostTerminal was destroyed when run_on_host returned, so the complaint is written only
    // after it is gone.
    std::cerr << ending.complaint;
    return ending.status;
}

}  // namespace faunarc
