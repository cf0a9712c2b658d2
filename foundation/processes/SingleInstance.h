// CSingleInstance: makes sure a program runs only once per user logon. Make
// one at start-up, keep it for the life of the program and call Create with
// the program's fixed name: FALSE means another instance already runs. What a
// later instance then does (find the first one's window and tell it) is the
// caller's business.
//
// The guard is a named mutex in the logon's own namespace (no "Global\"), so
// two users switched in quickly each get their own first instance. The first
// instance never closes it: the name is held until that process ends, and
// free again afterwards, also after a crash.
#pragma once
#include "classlib/Types.h"

class CSingleInstanceImpl;

class CSingleInstance {
public:
    CSingleInstance();
    virtual ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Brings the program's main window to the foreground, when it has one: the
    // first visible top-level window of this process that has no owner.
    virtual void WakeUp();

    // TRUE when this is the first instance under that name, also when the
    // guard cannot be made at all (say, another kind of object holds the
    // name): the program then runs as the first one. FALSE when another
    // instance holds the name, or without an implementation object.
    BOOL Create(LPCWSTR name);

private:
    CSingleInstanceImpl* m_pImpl;
};
