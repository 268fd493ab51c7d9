/*
 * Passes compact_main to run_program, whose result becomes the exit status.
 */
#include "maintenance/compact/compact.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::compact::compact_main, argc, argv);
}
