// CException: the base of the class library's exceptions. They are thrown as
// pointers to heap objects (throw new CFileException(...)); the handler that
// catches one calls Delete().
#pragma once
#include "classlib/Object.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    void Delete() { delete this; }

protected:
    CException() = default;
};

// An operation the object does not support (for example storing an object
// whose class is not serialisable).
class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)
};

[[noreturn]] void AfxThrowNotSupportedException();

// An argument out of the range the operation takes (for example an index that
// names no element).
class CInvalidArgException : public CException {
    DECLARE_DYNAMIC(CInvalidArgException)
};

[[noreturn]] void AfxThrowInvalidArgException();

// An operation the user was already told about (for example a value of a
// dialog that does not validate): the handler just stops the operation.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)
};

[[noreturn]] void AfxThrowUserException();

// The class library's own boundaries (the window procedure, a worker thread's
// entry) survive an exception that reaches them and report where it was
// caught to the reporter the program set (the program's log sets its own);
// with none set nothing is written.
using AfxExceptionReporter = void (*)(LPCWSTR where) noexcept;
void AfxSetExceptionReporter(AfxExceptionReporter reporter);
void AfxReportCaughtException(LPCWSTR where) noexcept;
