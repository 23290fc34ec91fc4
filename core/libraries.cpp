// The program's library interfaces; see libraries.h.
#include "core/libraries.h"

struct DOSIFace* IDOS = nullptr;
struct LocaleIFace* ILocale = nullptr;
struct UtilityIFace* IUtility = nullptr;
