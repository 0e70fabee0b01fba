// The items of a dialog template in a module's resources, read without making the dialog:
// what a control class must know before the window exists (which window class each item
// names). Both template forms, DIALOG and DIALOGEX.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win {

struct TemplateItem {
    int id = 0;
    std::wstring className;   // a predefined class by its name ("Button", "Edit", ...)
    std::wstring caption;     // empty for an ordinal (an icon's or a bitmap's resource number)
    DWORD style = 0;
};

// Empty when the module has no such template or it is cut short.
std::vector<TemplateItem> dialogTemplateItems(HMODULE module, LPCWSTR name);

}  // namespace win
