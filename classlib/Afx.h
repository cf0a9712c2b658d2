// The class library: the small set of classes the product's code is written
// against (strings, collections, serialisation, files, times, threads).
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
