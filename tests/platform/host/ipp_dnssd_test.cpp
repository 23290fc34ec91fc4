// The IPP printer's DNS-SD TXT records: the keys IPP Everywhere clients
// read, with the printer's own values.
#include "host/ipp_dnssd.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fills an advertisement with a port, UUID, format list and model, and checks the TXT records made
// from it: the port reappears in adminurl, and the model in ty and, within parentheses, in
// product.
TEST(AdvertisedTxt, HoldsTheKeysIppEverywhereNeeds) {
    ipp::Advertisement a;
    a.port = 8631;
    a.uuid = "0e3a8d9c-1111-4222-8333-444455556666";
    a.pdl = "application/postscript,text/plain,application/octet-stream";
    a.model = "Spoolsteward (PostScript)";
    std::vector<std::string> txt = ipp::AdvertisedTxt(a);
    for (const char* record :
         {"txtvers=1", "rp=ipp/print", "ty=Spoolsteward (PostScript)", "product=(Spoolsteward (PostScript))",
          "pdl=application/postscript,text/plain,application/octet-stream", "UUID=0e3a8d9c-1111-4222-8333-444455556666",
          "adminurl=http://127.0.0.1:8631/", "Color=F", "Duplex=F", "kind=document", "qtotal=1", "priority=50", "printer-type=0x44"})
        EXPECT_NE(std::find(txt.begin(), txt.end(), record), txt.end()) << record;
    // DNS stores the length of a TXT string in one byte, so a longer record could not be sent.
    for (const std::string& record : txt) EXPECT_LE(record.size(), 255u) << record;
}

}  // namespace
