/*
 * Starts the tabulation through run_program and returns its result as the exit code.
 */
#include "tabulate/tabulate.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::tabulate::tabulate_main, argc, argv);
}
