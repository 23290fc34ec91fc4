// Base64 (RFC 4648, with padding), for the picture an icon file carries
// as text.
#pragma once

#include <string>

namespace icon {

std::string EncodeBase64(const std::string& bytes);
// FALSE for anything but whole groups of the alphabet with proper padding.
bool DecodeBase64(const std::string& text, std::string& bytes);

}  // namespace icon
