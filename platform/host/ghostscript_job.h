// Ghostscript run on a document that may come from anyone: the `gs`
// program as a process of its own, never a shell, reading the document
// from one descriptor and writing the printer's language to another,
// with -dSAFER (no file or device outside those), and held within limits
// so that a hostile file cannot hang or exhaust the machine:
// - its address space (RLIMIT_AS), its CPU time (RLIMIT_CPU) and the
//   size of what it writes (RLIMIT_FSIZE) are bounded in the child;
// - it is killed when it runs past its time in real time, or when the
//   caller's stop descriptor is raised.
// The job of one document fails alone; nothing else waits for it.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace bridge {

struct GhostscriptLimits {
    ULONG seconds = 300;                 // real time
    ULONG cpuSeconds = 300;              // CPU time
    UQUAD memoryBytes = UQUAD(2) << 30;  // address space
    UQUAD outputBytes = UQUAD(4) << 30;  // the largest output
};

// The program's path.
extern const char* const ghostscriptProgram;

// Converts the document read from `inFd` (from its current offset) with
// ghostscript's `device` and its `options` ("-dLanguageLevel=2") into
// `outFd`. The empty text when it succeeded; else why not: ghostscript's
// own last words, its time, its memory, or the stop. The descriptors stay
// the caller's. `stopFd` (-1 for none) ends the run when readable.
std::string RunGhostscript(int inFd, int outFd, const std::string& device, const std::vector<std::string>& options,
                           const GhostscriptLimits& limits, int stopFd);

}  // namespace bridge
