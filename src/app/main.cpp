/*
 * Hands the arguments to RunProgram and returns its exit code.
 */
#include "app/shell_app.h"

int main(int argc, char** argv) { return tavlin::app::RunProgram(argc, argv); }
