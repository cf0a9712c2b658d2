/*
 * Answers what class an object is, and finds or makes classes by name. A class is identified by
 * the address of its CRuntimeClass, so the kind tests compare pointers along the base links, while
 * name lookups scan the list that AFX_CLASSINIT fills. Load and the CreateObject overloads that
 * take a name both rely on that scan, so a class has to be registered before either can find it.
 */
#include "classlib/Object.h"
#include "classlib/Archive.h"
#include "classlib/String.h"
#include <cstring>
#include <string>
#include <vector>

namespace {

// The serialisable classes, in registration order (static initialisation).
std::vector<const CRuntimeClass*>& SerialClasses()
{
    // Built on the first call, so a registration from another source file's static initialiser
    // finds it ready in whatever order those initialisers run.
    static std::vector<const CRuntimeClass*> classes;
    return classes;
}

} // namespace

// The null base ends the walk in IsDerivedFrom.
const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

void CObject::Serialize(CArchive&) {}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* pNewClass) { SerialClasses().push_back(pNewClass); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    // Starts at the class itself, so a class counts as derived from itself; a null pBaseClass
    // gives FALSE.
    for (const CRuntimeClass* pClass = this; pClass; pClass = pClass->m_pBaseClass)
        if (pClass == pBaseClass)
            return TRUE;
    return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    for (const CRuntimeClass* pClass : SerialClasses())
        if (lpszClassName && strcmp(pClass->m_lpszClassName, lpszClassName) == 0)
            return pClass;
    return nullptr;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCWSTR lpszClassName)
{
    return FromName(ToAnsi(lpszClassName).c_str());
}

CObject* CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    const CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR lpszClassName)
{
    const CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLen = static_cast<WORD>(strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

const CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema = 0, nLen = 0;
    ar >> wSchema >> nLen;
    std::string name(nLen, '\0');
    if (ar.Read(name.data(), nLen) != nLen)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    // The schema is handed over even when the name then turns out to be unknown.
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    // A name holding a NUL names no class.
    return name.find('\0') == std::string::npos ? FromName(name.c_str()) : nullptr;
}
