// The program's own English texts, used where the catalog has none.
#include "core/builtin_texts.h"

const CONST_STRPTR builtinTexts[MSG_LAST + 1] = {
    "Commodity error",                                          // 0
    "Cannot load icon",                                         // 1
    "Spoolsteward",                                             // 2
    nullptr,                                                    // 3
    nullptr,                                                    // 4
    "Printer spooler",                                          // 5
    "Continue",                                                 // 6
    "Active",                                                   // 7
    "Paused",                                                   // 8
    "Name",                                                     // 9
    "_Remove",                                                  // 10
    "_Stop",                                                    // 11
    "_Down",                                                    // 12
    "_Up",                                                      // 13
    "Cannot open window\nProgram continues!",                   // 14
    "Spoolsteward: Hotkey = <%s>",                              // 15
    "Size",                                                     // 16
    "Creation Date",                                            // 17
    "Cannot open window:\nSystemfont too big",                  // 18
    "Cannot create menus",                                      // 19
    "_Project",                                                 // 20
    "?\0About ...",                                             // 21
    nullptr,                                                    // 22
    "U\0Schedule ...",                                          // 23
    nullptr,                                                    // 24
    "H\0Hide",                                                  // 25
    "Q\0Quit",                                                  // 26
    "_Jobs",                                                    // 27
    "P\0Print ...",                                             // 28
    "C\0Print count ...",                                       // 29
    "R\0Rename ...",                                            // 30
    "A\0Save as ...",                                           // 31
    "E\0Duplicate",                                             // 32
    nullptr,                                                    // 33
    "D\0Remove all",                                            // 34
    "_Settings",                                                // 35
    "I\0Create Icons?",                                         // 36
    "F\0Auto Form Feed?",                                       // 37
    "T\0Fast Par?",                                             // 38
    nullptr,                                                    // 39
    "S\0Save",                                                  // 40
    "_Commands",                                                // 41
    "L\0Load config ...",                                       // 42
    nullptr,                                                    // 43
    nullptr,                                                    // 44
    nullptr,                                                    // 45
    "<< Next Job >>",                                           // 46
    "Out of memory",                                            // 47
    "Can't open filerequester",                                 // 48
    "%s\nPrinting not supported by datatype",                   // 49
    nullptr,                                                    // 50
    "Error writing prefs",                                      // 51
    "Error parsing parameters",                                 // 52
    "No print in progress",                                     // 53
    "Print queue not empty",                                    // 54
    "Cannot copy file",                                         // 55
    "Printer not ready !?",                                     // 56
    "Cannot print file",                                        // 57
    "Failed to open printer.device",                            // 58
    nullptr,                                                    // 59
    "Cannot access SPOOLDRAWER",                                // 60
    "Delay printing",                                           // 61
    "Can't rename",                                             // 62
    nullptr,                                                    // 63
    "Cancel",                                                   // 64
    "Copies",                                                   // 65
    "Warning: File '%s' already exists!\nOverwrite?",           // 66
    "Warning: You're going to loose all data!\nAre you sure?",  // 67
    "%s failed ... deleting file",                              // 68
    "Saving index ...",                                         // 69
    "Error while saving index",                                 // 70
    "Error while trying to save icon",                          // 71
    "Duplicate failed",                                         // 72
    "Weird time specified",                                     // 73
    "Scheduler already running ...\nPrinting starts at %sh",    // 74
    "Continue|Change ...|Abort",                                // 75
    "Configfile error",                                         // 76
    "Do you really want to remove '%s'?",                       // 77
    nullptr,                                                    // 78
    " \0Check printerstate?",                                   // 79
    " \0Safe remove?",                                          // 80
    " \0Locked",                                                // 81
    "Copying '%s' ... %ld%%",                                   // 82
    " \0PrinterPrefs ...",                                      // 83
    "Spooling '%s' failed",                                     // 84
    "Printing '%s' failed at %s",                               // 85
    "the device did not take all of the data",                  // 86
    "Path too long:\n%s",                                       // 87
    "BUFFERSIZE is larger than its limit of %ld bytes",         // 88
    "Held until %s",                                            // 89
    "off line",                                                 // 90
    "paper out",                                                // 91
    "busy",                                                     // 92
    "Give a time of day as HH:MM, from 00:00 to 23:59",         // 93
    "Jobs to remove: %ld (locked ones stay)",                   // 94
    "Time of day (HH:MM):",                                     // 95
    "Copies (1 to 999):",                                       // 96
    "New name:",                                                // 97
    "Settings saved",                                           // 98
};
