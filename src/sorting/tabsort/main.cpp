/*
 * Starts tabsort_main through run_program, whose result becomes the exit status.
 */
#include "sorting/tabsort/tabsort.h"

int main(int argc, char** argv) {
    return faunarc::run_program(faunarc::tabsort::tabsort_main, argc, argv);
}
