#pragma once

namespace tavlin::app {

// The program: start-up (fonts, single instance, skin, texts, main window), the event
// loop, and shutdown in order. Returns the process exit code.
int RunProgram(int argc, char** argv);

}  // namespace tavlin::app
