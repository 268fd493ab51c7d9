/*
 * Starts index_main through run_program, whose result becomes the exit status.
 */
#include "sorting/index/index.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::index::index_main, argc, argv);
}
