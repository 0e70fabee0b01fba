// Identifiers of the string table of RORER.DLL.
#define IDS_PROGRAMA 1
