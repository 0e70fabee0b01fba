// The grid's functions callable by name: LOADMSG, its message table, and FDEBUG, a line of
// tracing appended to "Debug.log".
#include <array>
#include <fstream>
#include <string>

#include "grid/gridlib.h"
#include "runtime/lib/codepage.h"
#include "runtime/callstack.h"
#include "runtime/lib/uitext.h"
#include "source/base/prelude.h"
#include "runtime/lib/valuetext.h"

namespace win {

namespace {
namespace gridfuncs_local {

// The table's texts, kept in code page 850 as the grid has always stored them and handed out
// through OEMTOANSI.
constexpr std::array<const char*, 55> kMessages = {
    rt::oemText<u8"Si">,
    rt::oemText<u8"No">,
    rt::oemText<u8"Registro en Uso">,
    rt::oemText<u8"Trata Nuevamente">,
    rt::oemText<u8"Registro No Agregado">,
    rt::oemText<u8"&Deshacer">,
    rt::oemText<u8"&Copiar Columna">,
    rt::oemText<u8"Cor&tar Columna">,
    rt::oemText<u8"&Pegar Columna">,
    rt::oemText<u8"&Eliminar Columna">,
    rt::oemText<u8"Eliminar">,
    rt::oemText<u8"Copiar">,
    rt::oemText<u8"Cortar">,
    rt::oemText<u8"Mover hacia &Abajo">,
    rt::oemText<u8"Mover a la &Derecha">,
    rt::oemText<u8"Mover hacia A&rriba">,
    rt::oemText<u8"Mover a la &Izquierda">,
    rt::oemText<u8"Mover al &Siguiente">,
    rt::oemText<u8"Cu&rsor">,
    rt::oemText<u8"Fecha:">,
    rt::oemText<u8"Página:">,
    rt::oemText<u8"Hora:">,
    rt::oemText<u8"(Previsualización)">,
    rt::oemText<u8"Columna">,
    rt::oemText<u8"Area Visible">,
    rt::oemText<u8"Anchura de Columnas">,
    rt::oemText<u8"Tsbrowse SetFilter() Tipo de datos no caza con la clave de índice activo">,
    rt::oemText<u8"Error">,
    rt::oemText<u8"El fichero">,
    rt::oemText<u8"no existe">,
    rt::oemText<u8"Anchura:">,
    rt::oemText<u8"Campo Memo">,
    rt::oemText<u8"Editando:">,
    rt::oemText<u8"&Aceptar">,
    rt::oemText<u8"&Cancelar">,
    rt::oemText<u8"A&yuda">,
    rt::oemText<u8"¿ Eliminar Registro ?">,
    rt::oemText<u8"¿ Eliminar Renglón ?">,
    rt::oemText<u8"Confirmar">,
    rt::oemText<u8"Registro en uso, no puede ser bloqueado">,
    rt::oemText<u8"Presiona [Esc] para salir del modo de edición">,
    rt::oemText<u8"">,
    rt::oemText<u8"">,
    rt::oemText<u8"">,
    rt::oemText<u8"">,
    rt::oemText<u8"">,
    rt::oemText<u8"">,
    rt::oemText<u8"">,
    rt::oemText<u8"">,
    rt::oemText<u8"">,
    rt::oemText<u8" A ">,
    rt::oemText<u8" De ">,
    rt::oemText<u8" En ">,
    rt::oemText<u8" Y ">,
    rt::oemText<u8" O ">};

// LOADMSG()
Value fLoadMsg(Frame&) { return gridMessages(); }

// FDEBUG(xValue): "caller line value" and CR LF appended to Debug.log in the current folder.
Value fFDebug(Frame& f) {
    // The file is opened anew for each call and closed when the function returns, so each traced
    // line has left the stream's buffer before the caller goes on. Binary mode keeps the CR LF as
    // written; text mode on Windows would add a second CR.
    std::ofstream file("Debug.log", std::ios::binary | std::ios::app);
    // When the log can't be opened, the user gets a message box, nothing is traced and the caller
    // receives nil as usual.
    if (!file) {
        rt::runtime().call("MSGINFO", {Value::string("I can't")});
        return Value();
    }
    // Level 1 of the call stack supplies both the name and the line, and valueAsChar turns the
    // number and the traced value into text so that they can be joined.
    std::string line = rt::procName(1) + " " + rt::lib::valueAsChar(Value::integer(rt::procLine(1))) + " " +
                       rt::lib::valueAsChar(f.arg(1)) + "\r\n";
    file << line;
    return Value();
}

}  // namespace gridfuncs_local
}  // namespace

// Builds a fresh array at each call, in the order of kMessages. Texts are found by position:
// grid::message counts from 1, so the header menu's undo text, number 6, is kMessages[5]. A text
// inserted in the middle would shift the later numbers and put wrong words in menus.
Value gridMessages() {
    using namespace gridfuncs_local;
    std::vector<Value> out;
    // Without this step accented letters would come out wrong: the á of "Página:" is byte A0 in
    // code page 850 but E1 in Windows-1252.
    for (const char* oem : kMessages) out.push_back(Value::string(rt::codepage::oemTextToAnsi(oem)));
    return Value::array(out);
}

void registerGridFunctions() {
    using namespace gridfuncs_local;
    // Pairs the name callers use with its function; a new function becomes callable only once it
    // has a pair here. Static storage keeps the table valid after this function returns.
    static constexpr rt::NamedFunction kFunctions[] = {{"LOADMSG", fLoadMsg}, {"FDEBUG", fFDebug}};
    rt::defineLibrary(kFunctions);
}

}  // namespace win
