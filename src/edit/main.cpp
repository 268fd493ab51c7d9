/*
 * Hands edit_main and the command line to run_program and returns its result.
 */
#include "edit/edit.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::edit::edit_main, argc, argv);
}
