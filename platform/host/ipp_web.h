// What the IPP printer serves over plain HTTP GET beside IPP: its icons
// (printer-icons), PNG pictures of a printer drawn here at each size, and
// a short page about the printer (printer-more-info,
// printer-supply-info-uri).
#pragma once

#include <string>

namespace ipp {

// The sides of the icons, in pixels: small, normal and large as driverless
// clients ask for them.
inline constexpr int kPrinterIconSides[] = {48, 128, 512};

// The path of the icon of `side` pixels: "/icon-48.png".
std::string PrinterIconPath(int side);

struct WebAnswer {
    std::string contentType;
    std::string body;
};

// What GET of `target` answers; FALSE for a target there is nothing at.
bool WebResource(const std::string& target, WebAnswer* answer);

}  // namespace ipp
