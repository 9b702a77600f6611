/*
 * Hands the arguments and standard streams to RunBatch, whose result becomes the exit code.
 */
#include <cstdio>

#include "cli/batch.h"

int main(int argc, char** argv) { return RunBatch(argc, argv, stdout, stderr); }
