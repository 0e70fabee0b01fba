// The coded fields of the employee form: the words each shows and the code each word stores,
// one table read in both directions.
#include <algorithm>
#include <map>

#include "app/payroll/employeeform.h"
#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"

namespace app::payroll {

namespace {

const std::vector<CodedWord> kYesNo{{"Si", "S"}, {"No", "N"}};

const std::map<int, std::vector<CodedWord>>& codedFields() {
    static const std::map<int, std::vector<CodedWord>> table{
        {kSexo, {{"Masculino", "M"}, {"Femenino", "F"}}},
        {kECivil,
         {{"Soltero", "S"}, {"Casado", "C"}, {rt::uiText<u8"Unión Libre">, "U"}, {"Divorciado", "D"}, {"Viudo", "V"}}},
        {kNivEd,
         {{"Primaria", "P"}, {"Secundaria", "S"}, {"Intermedia", "I"}, {"Universitaria", "U"}, {"PostGrado", "M"}}},
        {kVivienda, kYesNo},
        {kSalIntg, kYesNo},
        {kMedTiemp, kYesNo},
        {kSitVive, kYesNo},
        {kPensFdo, kYesNo},
        {kFormaPag, {{"Efectivo", "E"}, {"Cheque", "C"}, {rt::uiText<u8"Depósito">, "D"}}},
        {kTipNom, {{"Semanal", "S"}, {"Quincenal", "Q"}, {"Mensual", "M"}, {"Otra", "O"}}},
        {kCondEmp, {{"Activo", "A"}, {"Reposo", "R"}, {"Vacaciones", "V"}, {"Liquidado", "L"}}},
        {kTipoSldo, {{"Fijo", "F"}, {"Variable", "V"}}},
        {kClsCont, {{"Fijo", "F"}, {"Indefinido", "I"}, {"Sin R.D.", "H"}}},
    };
    return table;
}

}  // namespace

const std::vector<CodedWord>* codedWords(int slot) {
    auto it = codedFields().find(slot);
    return it == codedFields().end() ? nullptr : &it->second;
}

namespace {

// The table read one way: the entry whose `from` is `text` (trimmed) gives its `to`; any other
// text the last entry's.
std::string convert(int slot, const std::string& text, std::string CodedWord::*from, std::string CodedWord::*to) {
    const std::vector<CodedWord>* words = codedWords(slot);
    if (!words) return text;
    const std::string t = rt::lib::trimmed(text);
    auto it = std::find_if(words->begin(), words->end(), [&](const CodedWord& c) { return c.*from == t; });
    return (it == words->end() ? words->back() : *it).*to;
}

}  // namespace

std::string codeOfWord(int slot, const std::string& word) { return convert(slot, word, &CodedWord::word, &CodedWord::code); }

std::string wordOfCode(int slot, const std::string& code) { return convert(slot, code, &CodedWord::code, &CodedWord::word); }

}  // namespace app::payroll
