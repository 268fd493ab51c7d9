/*
 * Starts recode_main through run_program, which receives the command line unchanged.
 */
#include "reassign/recode/recode.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::recode::recode_main, argc, argv);
}
