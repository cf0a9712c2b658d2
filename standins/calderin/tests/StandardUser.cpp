// Calderin.dll as a standard user sees it: never an administrator.
extern "C" int ISAdminRights() { return 0; }
