// CODTIP2TXT, CODCLA2TXT, TXTNOV2COD and CODNOV2TXT over the table of types and classes.
#include "app/novelties/noveltycodes.h"

#include "runtime/lib/trim.h"
#include "runtime/lib/uitext.h"
#include "runtime/library.h"
#include "runtime/runtime.h"

namespace app::novelties {

namespace {

using rt::Value;

constexpr size_t kUnknownWidth = 22;

std::string unknownText() { return std::string(kUnknownWidth, ' '); }

// Matches the code exactly, blanks included, so callers by name pass their argument through
// codeText first. The pointer leads into the static table and stays valid; it is null for an
// unknown code.
const NoveltyClass* findClass(std::string_view code) {
    for (const NoveltyType& t : noveltyTypes())
        for (const NoveltyClass& c : t.classes)
            if (code == c.code) return &c;
    return nullptr;
}

Value fnCodTip2Txt(rt::Frame& f) { return Value::string(typeText(codeText(f.arg(1)))); }
Value fnCodCla2Txt(rt::Frame& f) { return Value::string(classText(codeText(f.arg(1)))); }
Value fnTxtNov2Cod(rt::Frame& f) { return Value::string(classCodeOfText(f.arg(1).isString() ? f.arg(1).str() : "")); }
// CODNOV2TXT(type number, class) -> {type text, class text}
Value fnCodNov2Txt(rt::Frame& f) {
    return Value::array({Value::string(typeText(codeText(f.arg(1)))), Value::string(classText(codeText(f.arg(2))))});
}

bool between(std::string_view cls, const char* from, const char* to) {
    // The length check is needed because texts compare letter by letter: "111" sorts between "11"
    // and "14" and would otherwise pass for a sick leave.
    return cls.size() == 2 && cls >= from && cls <= to;
}

}  // namespace

// Built on the first call and shared from then on. The first digit of each class code must be its
// type's code, since askNovelty refuses a pair where they differ. Class texts must stay distinct,
// because classCodeOfText returns the first match.
const std::vector<NoveltyType>& noveltyTypes() {
    static const std::vector<NoveltyType> types{
        {"1", "Incapacidad",
         {{"11", "IGE:Incap.Enferm.General"},
          {"12", rt::uiText<u8"IGE:Prórroga Incap.Enferm.General">},
          {"13", "LMA:Licencia Maternidad"},
          {"14", "IRP:Incap.Enferm.Prof/Acc.Trab."}}},
        {"2", "Retiro",
         {{"21", "Voluntario"},
          {"22", "Con Justa Causa"},
          {"23", "Sin Justa Causa"},
          {"24", "Penal"},
          {"25", rt::uiText<u8"Terminación Contrato">}}},
        {"3", rt::uiText<u8"Suspensión">, {{"31", "Dominicales perdidos"}, {"32", rt::uiText<u8"Suspensión">}}},
        {"4", "Traslado", {{"41", "Traslado"}}},
        {"5", "Vacaciones / Licencias",
         {{"51", "Vacaciones disfrutadas"},
          {"52", "Vacaciones en Dinero"},
          {"53", "Licencia Remunerada"},
          {"54", "Licencia No Remunarada"}}},
    };
    return types;
}

std::string typeText(std::string_view type) {
    for (const NoveltyType& t : noveltyTypes())
        if (type == t.code) return t.text;
    return unknownText();
}

std::string classText(std::string_view cls) {
    const NoveltyClass* c = findClass(cls);
    return c ? c->text : unknownText();
}

// Only class texts are searched, so "Traslado", which is also the text of type 4, gives "41",
// while "Retiro", a type's text alone, gives "". Upper and lower case must match.
std::string classCodeOfText(std::string_view text) {
    std::string wanted = rt::lib::trimmed(std::string(text));
    for (const NoveltyType& t : noveltyTypes())
        for (const NoveltyClass& c : t.classes)
            if (wanted == c.text) return c.code;
    return "";
}

std::string codeText(const rt::Value& v) {
    // The number 11 and the text " 11 " both become "11". A value that is neither number nor text
    // becomes "", which matches no type or class.
    return v.isNumber() ? std::to_string(v.asInt64()) : rt::lib::trimmed(v.isString() ? v.str() : std::string());
}

bool isSickLeave(std::string_view cls) { return between(cls, "11", "14"); }
bool isTermination(std::string_view cls) { return between(cls, "21", "25"); }
// Classes "53" and "54" share the type but are licences, so this is a list of two codes and not a
// range. In noveltyentry.cpp startTyped computes the days for both codes, though only "51" opens
// the vacation dialog.
bool isVacation(std::string_view cls) { return cls == "51" || cls == "52"; }

void registerNoveltyCodeFunctions() {
    static constexpr rt::NamedFunction kFunctions[] = {
        {"CODTIP2TXT", fnCodTip2Txt}, {"CODCLA2TXT", fnCodCla2Txt},
        {"TXTNOV2COD", fnTxtNov2Cod}, {"CODNOV2TXT", fnCodNov2Txt},
    };
    rt::defineApplication(kFunctions);
}

}  // namespace app::novelties
