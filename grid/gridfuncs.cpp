// The grid's functions callable by name: LOADMSG, its message table, and FDEBUG, a line of
// tracing appended to "Debug.log".
#include <array>
#include <fstream>
#include <string>

#include "grid/gridlib.h"
#include "runtime/lib/codepage.h"
#include "source/classes/prelude.h"

namespace win {

namespace {

// The table's texts; kept in code page 850 as the grid has always stored them, and handed out
// through OEMTOANSI.
constexpr std::array<const char*, 55> kMessages = {
    "Si", "No", "Registro en Uso", "Trata Nuevamente", "Registro No Agregado", "&Deshacer", "&Copiar Columna",
    "Cor&tar Columna", "&Pegar Columna", "&Eliminar Columna", "Eliminar", "Copiar", "Cortar", "Mover hacia &Abajo",
    "Mover a la &Derecha", "Mover hacia A&rriba", "Mover a la &Izquierda", "Mover al &Siguiente", "Cu&rsor", "Fecha:",
    "Página:", "Hora:", "(Previsualización)", "Columna", "Area Visible", "Anchura de Columnas",
    "Tsbrowse SetFilter() Tipo de datos no caza con la clave de índice activo", "Error", "El fichero", "no existe",
    "Anchura:", "Campo Memo", "Editando:", "&Aceptar", "&Cancelar", "A&yuda", "¿ Eliminar Registro ?",
    "¿ Eliminar Renglón ?", "Confirmar", "Registro en uso, no puede ser bloqueado",
    "Presiona [Esc] para salir del modo de edición", "", "", "", "", "", "", "", "", "", " A ", " De ", " En ", " Y ",
    " O "};

const std::array<std::string, 55>& oemMessages() {
    static const std::array<std::string, 55> texts = [] {
        std::array<std::string, 55> out;
        for (size_t i = 0; i < kMessages.size(); ++i) {
            std::string ansi;
            rt::codepage::utf8ToAnsi(kMessages[i], ansi);
            out[i] = rt::codepage::ansiToOem(ansi);
        }
        return out;
    }();
    return texts;
}

// LOADMSG(): the 55 texts of the grid's messages.
Value fLoadMsg(Frame&) {
    std::vector<Value> out;
    for (const std::string& oem : oemMessages()) out.push_back(rt::runtime().call("OEMTOANSI", {Value::string(oem)}));
    return Value::array(out);
}

// FDEBUG(xValue): "caller line value" and CR LF appended to Debug.log in the current folder.
Value fFDebug(Frame& f) {
    std::ofstream file("Debug.log", std::ios::binary | std::ios::app);
    if (!file) {
        rt::runtime().call("MSGINFO", {Value::string("I can't")});
        return Value();
    }
    std::string line = rt::runtime().call("PROCNAME", {num(1)}).str() + " " +
                       rt::runtime().call("CVALTOCHAR", {rt::runtime().call("PROCLINE", {num(1)})}).str() + " " +
                       rt::runtime().call("CVALTOCHAR", {f.arg(1)}).str() + "\r\n";
    file << line;
    return Value();
}

}  // namespace

void registerGridFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {{"LOADMSG", fLoadMsg}, {"FDEBUG", fFDebug}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
