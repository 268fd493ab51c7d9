/*
 * Hands entry_main and the command line to run_program, whose result becomes the exit status.
 */
#include "entry/entry.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::entry::entry_main, argc, argv);
}
