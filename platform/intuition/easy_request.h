// The requesters of EasyRequestArgs that are open now, for the host side:
// listing them with their texts and buttons, and answering one.
#pragma once

#include <string>
#include <vector>

#include "platform/intuition.h"

namespace intui {

LONG EasyRequestArgs(Window* ref, const EasyStruct* es, ULONG* idcmp, APTR args);

struct RequesterInfo {
    ULONG id;
    std::string title;
    std::string text;
    std::vector<std::string> buttons;  // from the left
};
std::vector<RequesterInfo> ListRequesters();
// `answer` names a button: 1, 2, ... from the left up to the count of
// buttons, or 0 for the rightmost; EasyRequestArgs then returns its result
// (the rightmost's is 0). False when there is no such requester or button.
bool AnswerRequester(ULONG id, LONG answer);

}  // namespace intui
