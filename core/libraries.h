// The interfaces of the libraries the program opens. Each pointer is set
// when the program (or a test) opens its library and stays NULL until
// then; IExec comes from the platform itself.
#pragma once

#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/locale.h"
#include "platform/utility.h"

extern struct DOSIFace* IDOS;
extern struct LocaleIFace* ILocale;
extern struct UtilityIFace* IUtility;
