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

std::string codeOfWord(int slot, const std::string& word) {
    const std::vector<CodedWord>* words = codedWords(slot);
    if (!words) return word;
    const std::string w = rt::lib::trimmed(word);
    auto it = std::find_if(words->begin(), words->end(), [&](const CodedWord& c) { return c.word == w; });
    return it == words->end() ? words->back().code : it->code;
}

std::string wordOfCode(int slot, const std::string& code) {
    const std::vector<CodedWord>* words = codedWords(slot);
    if (!words) return code;
    const std::string c = rt::lib::trimmed(code);
    auto it = std::find_if(words->begin(), words->end(), [&](const CodedWord& w) { return w.code == c; });
    return it == words->end() ? words->back().word : it->word;
}

}  // namespace app::payroll
