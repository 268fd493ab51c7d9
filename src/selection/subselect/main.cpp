/*
 * Runs subselect_main through run_program, whose result becomes the exit status.
 */
#include "selection/subselect/subselect.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::subselect::subselect_main, argc, argv);
}
