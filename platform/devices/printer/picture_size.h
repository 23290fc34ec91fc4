// How large a PRD_DUMPRPORT picture prints: the destination of the
// request's columns, rows and special flags, within the paper less its
// margins and the preferences' limits, scaled as the preferences say.
#pragma once

#include "platform/preferences.h"
#include "platform/printer.h"

namespace printer {

struct Dots {
    ULONG width;
    ULONG height;
};

// The picture's size in dots at `dpi` for a request whose source
// rectangle is not empty.
Dots PictureSize(const IODRPReq& request, const Preferences& preferences, ULONG dpi);

}  // namespace printer
