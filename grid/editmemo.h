// The grid's memo editor (EDITMEMO): a modal dialog with a multi-line edit and the buttons
// "&Aceptar", "&Cancelar" and "A&yuda", titled "Editando: " and the title.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace win::grid {

// Edits `text` (code page 1252) in the memo dialog; true, with `text` replaced, when accepted.
// The texts come from the grid's message table (LOADMSG's when the grid is nil); an empty title
// is message 32 "Campo Memo".
bool editMemo(std::string& text, const std::string& title, const rt::Value& grid);

}  // namespace win::grid
