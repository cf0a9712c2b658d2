// The driver's output: one UTF-8 line per record, fields separated by tabs.
#pragma once
#include "classlib/String.h"
#include <initializer_list>

void PrintLine(std::initializer_list<CString> fields);
