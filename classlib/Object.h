// CObject and CRuntimeClass: run-time class information, dynamic creation
// and the serialisation hook that CArchive calls.
//
// A class gets its CRuntimeClass from a pair of macros: DECLARE_DYNAMIC /
// IMPLEMENT_DYNAMIC (class name and base only), DECLARE_DYNCREATE /
// IMPLEMENT_DYNCREATE (also created by CreateObject), DECLARE_SERIAL /
// IMPLEMENT_SERIAL (also written and read by CArchive under its name and
// schema number; only these classes can be found by name for loading). A
// file with IMPLEMENT_SERIAL includes classlib/Archive.h.
#pragma once
#include "classlib/Types.h"

class CArchive;
class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                       // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)();      // null: not creatable
    const CRuntimeClass* m_pBaseClass;

    // A new object of the class; null when the class is not creatable.
    CObject* CreateObject() const;
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The serialisable class of that name (IMPLEMENT_SERIAL), or null.
    static const CRuntimeClass* FromName(LPCSTR lpszClassName);
    static const CRuntimeClass* FromName(LPCWSTR lpszClassName);
    static CObject* CreateObject(LPCSTR lpszClassName);
    static CObject* CreateObject(LPCWSTR lpszClassName);

    // The class description of an archive: 16-bit schema, 16-bit name length,
    // the 8-bit name. Load gives the registered class of that name (null when
    // there is none) and the schema that was read.
    void Store(CArchive& ar) const;
    static const CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// Registers a serialisable class for FromName; IMPLEMENT_SERIAL makes one.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(const CRuntimeClass* pNewClass);
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

protected:
    CObject() = default;

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define DECLARE_DYNAMIC(class_name) \
public: \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    const CRuntimeClass class_name::class##class_name = { \
        #class_name, sizeof(class_name), wSchema, pfnNew, RUNTIME_CLASS(base_class_name)}; \
    const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// The archive reads a pointer to such a class with ReadObject, which throws
// CArchiveException (badClass) when the object read is of another class.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* class_name::CreateObject() { return new class_name; } \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name)); \
    CArchive& operator>>(CArchive& ar, class_name*& pOb) \
    { \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name))); \
        return ar; \
    }
