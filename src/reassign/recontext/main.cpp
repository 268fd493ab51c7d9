/*
 * Starts recontext_main through run_program with the command line as given.
 */
#include "reassign/recontext/recontext.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::recontext::recontext_main, argc, argv);
}
