// The libraries the program opens at start-up, in the order it opens them,
// and their interfaces. Each pointer is set when the program (or a test)
// opens its library and stays NULL until then; IExec comes from the
// platform itself. Written by libraries.cpp in the main task, before any
// other task of the program exists and after the last is gone; read by
// all of them (the spool server, the client tasks in SpoolOpenDevice) in
// between, when they no longer change, so no lock guards them.
#pragma once

#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/locale.h"
#include "platform/utility.h"

struct IntuitionIFace;
struct WorkbenchIFace;
struct GadToolsIFace;
struct GraphicsIFace;
struct CommoditiesIFace;
struct IconIFace;
struct DataTypesIFace;
struct AslIFace;
struct KeymapIFace;

extern struct DOSIFace* IDOS;
extern struct IntuitionIFace* IIntuition;
extern struct WorkbenchIFace* IWorkbench;
extern struct GadToolsIFace* IGadTools;
extern struct GraphicsIFace* IGraphics;
extern struct CommoditiesIFace* ICommodities;
extern struct LocaleIFace* ILocale;
extern struct IconIFace* IIcon;
extern struct DataTypesIFace* IDataTypes;
extern struct UtilityIFace* IUtility;
extern struct AslIFace* IAsl;
extern struct KeymapIFace* IKeymap;

// Opens every library (version 0) and its "main" interface (version 1),
// in table order; stops at the first that fails and returns FALSE.
BOOL OpenLibraries();
// Drops each interface and closes each library in table order, stopping
// at the first library that was not opened.
void CloseLibraries();
