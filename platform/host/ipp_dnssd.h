// The IPP printer advertised by DNS-SD through Avahi, so that desktops
// find it: an `_ipp._tcp` service of the loopback interface with the
// subtype `_print` and the TXT keys of IPP Everywhere. Without an
// avahi-daemon, one line on standard error says so and nothing else
// changes; a daemon that goes and comes back is followed.
#pragma once

#include <string>
#include <vector>

namespace ipp {

struct Advertisement {
    int port = 0;
    std::string uuid;   // printer-uuid without "urn:uuid:"
    std::string pdl;    // document-format-supported, comma-separated
    std::string model;  // printer-make-and-model
    bool color = false;
};

// The TXT records of the advertisement, "key=value" each.
std::vector<std::string> AdvertisedTxt(const Advertisement& advertisement);

void StartAdvertising(const Advertisement& advertisement);
void StopAdvertising();

}  // namespace ipp
