// The shift table screen (DEFTURNOS): the company's shifts "01" .. "99" in nmTurnos (TURNOS)
// over "PoneTurnos" titled "Definición de Horarios/Turnos". The logic (shifts.cpp) checks and
// writes what the grid's cells receive; the window side shows the grid and passes the
// operator's edits on; natively a scripted fake stands in.
//
// A time is "HH:MM" with all four digits, from "00:00" to "24:00", minutes 00 to 59; a time
// refused is told and its cell cleared. Each write locks its row within a bound; a row held
// elsewhere is refused with "Fichero no disponible" and nothing is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/lib/uitext.h"

namespace app::novelties {

inline constexpr const char* kShiftsTitle = rt::uiText<u8"Definición de Horarios/Turnos">;

// The shift types offered in the "Tipo" column.
inline constexpr const char* kShiftTypes[] = {"Laboral", "Almuerzo", "Refrigerio", "Otro"};

struct ShiftLine {
    int64_t record = 0;
    std::string shift, from, to, type;   // TURNO, DE, A, TIPO (trimmed)
};

// The minutes of a typed shift time, or why it is refused: 1 four digits missing, 2 out of
// "00:00" .. "24:00" or minutes above 59.
struct ShiftTime {
    int minutes = 0;
    int refusal = 0;
};
ShiftTime shiftTimeOf(const std::string& typed);

class ShiftsEntry;
struct ShiftsEntryForm {
    ShiftsEntry* entry = nullptr;
};

class ShiftsScreen {
public:
    virtual ~ShiftsScreen() = default;
    // "PoneTurnos" until "&Salir": the operator works through the entry.
    virtual void run(ShiftsEntryForm& form) = 0;
};

class ShiftsEntry {
public:
    // nmTurnos shared with its index file (order "Turno"); an empty table is filled with the
    // shifts "01" .. "99" first. False when it could not be opened.
    bool open();
    void close();

    const std::vector<ShiftLine>& lines() const { return lines_; }
    // The line of a row of TURNOS (-1 when none): the grid over the table edits its record.
    int lineOfRecord(int64_t record) const;
    // "De" (start true) or "A" typed ("HH:MM", or the four digits): stored as "HH:MM" when it
    // is a time; otherwise the operator is told why and the cell is cleared. True when the
    // time typed was stored.
    bool setTime(size_t line, bool start, const std::string& typed);
    // "Tipo": one of kShiftTypes chosen from a pick-list; true when stored.
    bool chooseType(size_t line);
    bool setType(size_t line, const std::string& type);
    // "&Borrar": "Seguro desea borrar bloque horario ?" then DE, A and TIPO cleared.
    bool clear(size_t line);
    // The grid's Delete key: "Desea eliminar este registro ?" ("Por favor confirme"), then
    // the row deleted.
    bool remove(size_t line);
    // "&Imprimir": the table in order "TurnoFor" through the report engine when it is there.
    void print();

private:
    bool write(size_t line, const char* field, const std::string& value);
    void refresh();
    std::vector<ShiftLine> lines_;
};

// DEFTURNOS: the screen (nothing without a window side).
void runShifts();

}  // namespace app::novelties
