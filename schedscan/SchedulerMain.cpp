// KelSchScanner.exe: the application object; the class library's entry runs it.
#include "schedscan/SchedulerApp.h"

namespace {
schedscan::CKelSchScannerApp theApp;
}
