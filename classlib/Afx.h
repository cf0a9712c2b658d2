// The class library: the small set of classes the product's code is written
// against (strings, collections, serialisation, files, times, threads, and
// the window layer: geometry, GDI, windows and message maps, the application,
// dialogs and their data exchange, controls).
#pragma once
#include "classlib/Types.h"
#include "classlib/String.h"
#include "classlib/Collections.h"
#include "classlib/Time.h"
#include "classlib/Thread.h"
#include "classlib/Sync.h"
#include "classlib/Object.h"
#include "classlib/Exception.h"
#include "classlib/Archive.h"
#include "classlib/MapWordToOb.h"
#include "classlib/File.h"
#include "classlib/StdioFile.h"
#include "classlib/FileFind.h"
#include "classlib/Geometry.h"
#include "classlib/Gdi.h"
#include "classlib/Dc.h"
#include "classlib/Wnd.h"
#include "classlib/Menu.h"
#include "classlib/WinApp.h"
#include "classlib/Dialog.h"
#include "classlib/DataExchange.h"
#include "classlib/Controls.h"
#include "classlib/ImageList.h"
#include "classlib/CommonControls.h"
