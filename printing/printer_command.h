// The printer commands of the Commands menu: an entry's command text
// becomes bytes, which go to printer.device behind the job-name command
// with the entry's name, so that a spooled command is a job named after
// it.
#pragma once

#include "platform/types.h"

// Converts the command text `text` into bytes at `output`, which holds at
// least as many bytes as `text` has characters; returns their number. A
// run of decimal digits is one byte, '$' and hexadecimal digits one byte
// (none: 0), an apostrophe takes the next character as one byte and skips
// the one after it (the closing apostrophe); every other character only
// separates. Values are taken modulo 256, and the scan stops at the end
// of the text wherever it is.
LONG ParseByteString(CONST_STRPTR text, UBYTE* output);

// A printer command of the Commands menu: the menu item's user data.
void SendPrinterCommand(APTR command);
