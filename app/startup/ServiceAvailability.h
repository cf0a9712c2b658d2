// Whether the suite's service is there to answer the service link: asked of
// the service control manager before a request is sent, so that a privileged
// action fails at once when nobody would ever answer it.
#pragma once
#include "classlib/Types.h"

inline constexpr const wchar_t* kSuiteServiceName = L"VLXVistaSvc";

// The service is installed and its state is SERVICE_RUNNING.
bool IsServiceRunning(LPCWSTR serviceName);
