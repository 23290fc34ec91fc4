// What start-up, the main loop and Terminate share inside the program
// core: the way back to the entry and the marks of what was set up.
#pragma once

#include <csetjmp>

#include "core/arg_reader.h"

// Set by SpoolstewardMain (startup.cpp); Terminate and LeaveProgram jump
// back to it. Main task only.
extern std::jmp_buf programEnd;
[[noreturn]] void LeaveProgram();

// How far the start-up came, for Terminate (startup.cpp sets them,
// terminate.cpp clears them, the orderly quit in main_loop.cpp sets
// programResult); main task only.
extern struct ArgReader argReader;
extern LONG programResult;  // what SpoolstewardMain returns
extern BOOL librariesOpen;
extern BOOL poolCreated;
extern BOOL argumentsRead;

void RunMainLoop();
