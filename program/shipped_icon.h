// The program's own icon as it ships: the text of the icon file
// program/Spoolsteward.info, which the build puts into the program. The
// first start writes it into the program's drawer; its tool types are the
// settings' defaults, as Save writes them.
#pragma once

extern const char shippedIcon[];
