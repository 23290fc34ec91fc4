// The bridge's exchange requests: the commodities' brokers and the
// commands an exchange sends them.
//
//   exchange               the brokers in the order they see input, one
//                          per line (escaped as bridge_protocol.h says):
//                          NAME [active|inactive] "TITLE" "DESCRIPTION"
//   exchange COMMAND NAME  sends show, hide, enable, disable or kill to
//                          every broker named NAME (without case); the
//                          broker's program decides what it does
#pragma once

#include <string>
#include <vector>

namespace bridge {

// False when `fields` is no exchange request; else *ok and *text hold the
// answer.
bool ServeExchange(const std::vector<std::string>& fields, bool* ok, std::string* text);

}  // namespace bridge
