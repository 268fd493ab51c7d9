/*
 * Runs combine_main through run_program, whose result becomes the exit status.
 */
#include "maintenance/combine/combine.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::combine::combine_main, argc, argv);
}
