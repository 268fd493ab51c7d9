/*
 * Runs tabselect_main through run_program, whose result becomes the exit status.
 */
#include "selection/tabselect/tabselect.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::tabselect::tabselect_main, argc, argv);
}
