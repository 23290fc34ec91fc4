// The message catalog: every text the user sees, by message id, from
// "spoolsteward.catalog" in the user's language or else built in.
#pragma once

#include "core/message_ids.h"
#include "platform/types.h"

// Opens the catalog (a missing one is no error: the built-in texts serve)
// and builds yesNoText from the locale's words. Needs ILocale; without it
// the built-in texts and "Yes|No" stay in force.
void OpenMessages();

// The text of `id`: the catalog's when it has one, else the built-in one;
// NULL for an id without text. Works before OpenMessages and after
// CloseMessages.
CONST_STRPTR GetString(LONG id);

void CloseMessages();

// The buttons of yes/no requesters: the locale's yes and no joined by '|'.
// Made by catalog.cpp when the catalog opens; main task only.
extern char yesNoText[32];
