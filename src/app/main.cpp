/*
 * Passes the command line to runReader, whose result becomes the exit status.
 */
#include "reader/program_start.h"

int main(int argc, char** argv) {
    return qb::runReader(argc, argv);
}
