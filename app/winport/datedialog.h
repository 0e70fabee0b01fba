// The date dialogs: one or two "dd-mm-yyyy" fields (an empty field is the empty date) above
// "&Aceptar" and, when the dialog offers a way out, "&Cancelar".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app::winport {

struct DateField {
    std::string label;   // shown left of the field, code page 1252
    int64_t date = 0;    // Julian day, 0 empty: the proposal in, the date typed out
};

struct DateDialog {
    std::string title;
    std::vector<DateField> fields;
    bool readOnly = false;   // the fields only shown; the focus starts on "&Aceptar"
    bool cancellable = true;
};

// True when "&Aceptar" closed the dialog, the fields then holding the dates as typed; an
// unreadable date is refused there and the dialog stays open. Escape and the close box
// leave the fields as they came.
bool runDateDialog(DateDialog& d);

// What the operator typed in a date field: the date, 0 for an empty field, nothing when the
// text is not a date.
std::optional<int64_t> dateFromFieldText(const std::string& text);
// What a date field shows: "dd-mm-yyyy", nothing for the empty date.
std::string dateFieldText(int64_t date);

}  // namespace app::winport
