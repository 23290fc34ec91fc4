// Assigns: the table that gives a leading "NAME:" of a DOS path its host
// drawer. The standard ones point into the root; host.conf's [assigns]
// section adds to them or overrides them.
#pragma once

#include <string>

namespace host {

// Fills the table for the prepared root and the loaded host.conf.
void SetupAssigns();
void ClearAssigns();
// The host drawer of an assign (name without the colon, any case); FALSE
// when there is no such assign.
bool FindAssign(const std::string& name, std::string& hostDrawer);
void SetAssign(const std::string& name, const std::string& hostDrawer);
// PROGDIR: of the program the machine runs: its own drawer in the root,
// named after it and made when missing, unless host.conf assigns PROGDIR.
// Until then (a machine without a program) PROGDIR: is the root.
void AssignProgramDrawer(const std::string& programName);

}  // namespace host
