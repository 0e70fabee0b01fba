// The tables of novelties, vacations, severance advances, settlements, loans, shifts and
// time-clock events.
#include "app/novelties/novelties.h"

namespace app::novelties {

namespace {

using namespace tables;

// Describes, as plain data, the layout and index tags of the tables behind novelties, vacations,
// severance advances, settlements, loans, shifts and clock events. noveltyTables() builds a list
// of TableDef, each entry pairing a table with its companion names, place, fields, tags and a note
// on widths; it opens and creates nothing itself. The two small helpers keep money and fractional
// day columns uniform. Tag expressions name fields of the same entry, so renaming or resizing a
// field means revising its tags and the code that seeks by them.
Field amount(const std::string& name) { return {name, 'N', 14, 2}; }
// Two decimals and the point take three of the eight places, so the largest value is 99999.99.
// Half days such as 7.50 fit here, unlike in the N 5 day counts of nmvNoved.tbl.
Field days(const std::string& name) { return {name, 'N', 8, 2}; }

}  // namespace

// The list is built afresh on each call and returned by value, so a caller may change its copy
// freely.
std::vector<TableDef> noveltyTables() {
    std::vector<TableDef> t;
    // One novelty can fill several rows: they are tied by employee, type, class, FEC_FIN and the
    // DIAREG and HORAREG stamp, which is what NoveltyKey holds. Its start is FEC_FIN, not FEC_INI.
    // With an empty tag list there is no key to seek.
    t.push_back({"nmvNoved.tbl", "nmvNoved.ini", Place::Company, true,
                 {{"CODTRA", 'C', 12}, {"FECHCORTE", 'D', 8}, {"NOV_TIP", 'C', 1}, {"NOV_CLA", 'C', 2},
                  {"FEC_INI", 'D', 8}, {"FEC_FIN", 'D', 8}, {"DESDE", 'D', 8}, {"HASTA", 'D', 8},
                  {"DIAS_TOT", 'N', 5}, {"DIAS_ACU", 'N', 5}, {"DIAS_PAT", 'N', 5}, amount("VALOR"),
                  {"COD_NOV", 'C', 10}, {"SERIE", 'C', 10}, {"RADICA", 'C', 15}, {"MES", 'C', 2}, {"ANIO", 'C', 4},
                  {"DIAREG", 'C', 8}, {"HORAREG", 'C', 8}, {"FECULTVAC", 'D', 8}, {"LINCPARFVC", 'L', 1}},
                 {},
                 "NOV_CLA C 2 (\"21\" .. \"25\"), day counts N 5, COD_NOV C 10, SERIE C 10, RADICA C 15. "
                 "No index file: its readers locate rows."});
    // DTOS gives yyyymmdd, so the 20-character key (12 + 8) sorts an employee's rows by date as
    // plain text.
    t.push_back({"nmvVacac.tbl", "nmvVacac.ini", Place::Company, true,
                 {{"CODTRA", 'C', 12}, {"FECHCORTE", 'D', 8}, {"FECHNOV", 'D', 8}, {"NOV_CLA", 'C', 2},
                  {"DESDE", 'D', 8}, {"HASTA", 'D', 8}, {"PERDESDE", 'D', 8}, {"PERHASTA", 'D', 8},
                  days("DAYACUM"), days("DAYUSAD"), days("DAYSLDO"), amount("EPS"), amount("PENSION"),
                  amount("SUB_TRANS"), {"DIAREG", 'C', 8}, {"HORAREG", 'C', 8}, days("ANTDIAACVC"),
                  {"ANTFVACANT", 'D', 8}},
                 {{"nmvVacac.cdx", "NMVVACAC", "CODTRA+DTOS(FECHNOV)"}},
                 "Day counts N 8.2; tag NMVVACAC on CODTRA+DTOS(FECHNOV)."});
    // The key is CODTRA alone: it groups an employee's advances but does not order them by
    // FEC_ANTI.
    t.push_back({"nmvCesan.tbl", "nmvCesan.ini", Place::Company, true,
                 {{"CODTRA", 'C', 12}, {"FEC_ANTI", 'D', 8}, {"RESOLUC", 'C', 10}, amount("ANT_CES"),
                  amount("ANT_INT")},
                 {{"nmvCesan.cdx", "NMVCESAN", "CODTRA"}}, "Tag NMVCESAN."});
    // COND_ANT keeps the employee's earlier COND_EMP, which deleting a termination puts back. The
    // date here is FEC_LIQ, while the history table below spells it FECH_LIQ.
    t.push_back({"NMLIQUID.DBF", "NMLIQUID.INI", Place::Company, false,
                 {{"CODTRA", 'C', 12}, {"FEC_LIQ", 'D', 8}, {"FINI_PER", 'D', 8}, {"FFIN_PER", 'D', 8},
                  {"COND_ANT", 'C', 1}},
                 {{"NMLIQUIX.CDX", "NMLIQUIX", "CODTRA+DTOS(FEC_LIQ)"}}, ""});
    // The list starts with the two key fields and the loop adds 33 amounts of the same shape, 35
    // fields in all. N 14.2 leaves eleven digits before the point. Names stay within the ten
    // characters a DBF field name allows.
    std::vector<Field> settled{{"CODTRA", 'C', 12}, {"FECH_LIQ", 'D', 8}};
    for (const char* n : {"SUELDO",     "SUB_TRANSP", "SLDIBC_MES", "SLDO_PER",   "S_TRNS_MES", "COMIS_PER",
                          "COMIS_MES",  "HOREXT_PER", "HOREXT_MES", "OTROS_PER",  "OTROS_MES",  "PROM_CESAN",
                          "PROM_PRIMA", "PROM_VACAC", "PRM_HE_AA",  "PRM_OI_AA",  "DED_SIND",   "DED_OTROS",
                          "DED_TR_EPS", "DED_PA_EPS", "DED_TR_PNS", "DED_PA_PNS", "DED_RTF",    "DED_FDO",
                          "DSNTRB_PER", "DSNTRB_MES", "VR_CESAN",   "VR_CJCMPS",  "VR_INTCES",  "VR_RGSPRF",
                          "VR_SENA",    "VR_ICBF",    "VR_PRESTM"})
        settled.push_back(amount(n));
    t.push_back({"NMHISLIQ.DBF", "nmHisLiq.ini", Place::Company, true, settled,
                 {{"NMHISLIX.CDX", "NMHISLIX", "CODTRA+DTOS(FECH_LIQ)"}},
                 "Every amount and day figure N 14.2; key CODTRA+DTOS(FECH_LIQ) (sought by CODTRA)."});
    // Two loans of one employee on the same FECH_PRM give the same key, so the tag alone cannot
    // tell them apart. NUM_CUOTAS holds at most 999.
    t.push_back({"NMPRESTM.DBF", "nmPrestm.ini", Place::Company, true,
                 {{"CODTRA", 'C', 12}, {"FECHCORTE", 'D', 8}, {"FECH_PRM", 'D', 8}, amount("MONTO"),
                  amount("VLR_CUOTA"), {"NUM_CUOTAS", 'N', 3}, {"FREQ_CUOTA", 'C', 1}, amount("SALDO_PRM"),
                  amount("VL_ULT_CTA"), {"FE_ULT_CTA", 'D', 8}, {"FE_ULT_DES", 'D', 8}},
                 {{"NMPRESTX.CDX", "NMPRESTX", "CODTRA+DTOS(FECH_PRM)"}},
                 "NUM_CUOTAS N 3; key CODTRA+DTOS(FECH_PRM)."});
    // Both tags share one file and one key. A shift whose TIPO is blank is found through Turno but
    // missed through TurnoFor.
    t.push_back({"nmTurnos.dbf", "nmTurnos.ini", Place::Company, true,
                 {{"TURNO", 'C', 2}, {"DE", 'C', 5}, {"A", 'C', 5}, {"TIPO", 'C', 10}},
                 {{"nmTurnos.cdx", "Turno", "TURNO"}, {"nmTurnos.cdx", "TurnoFor", "TURNO", "!EMPTY(TIPO)"}},
                 "TurnoFor holds the defined shifts only: key TURNO FOR !EMPTY(TIPO)."});
    const std::string bag = "nmContHr.cdx";
    // The nine tags live in one index file. HORA is text, so its order is time order only while
    // hours are zero-padded: "08:00:00" sorts before "10:00:00", but "8:00:00" would sort after
    // it. CodFech starts with the 12-character CODTRA, whereas FeHoCoEvn uses the 16-character
    // CODTRA2, so a key built for one does not fit the other.
    t.push_back({"nmContHr.dbf", "", Place::Company, false,
                 {{"CODTRA", 'C', 12}, {"CODTRA2", 'C', 16}, {"TNO", 'C', 2}, {"DE", 'C', 5}, {"A", 'C', 5},
                  {"FECHA", 'D', 8}, {"EVN", 'C', 2}, {"HORA", 'C', 8}, {"DIF", 'C', 6}},
                 {{bag, "FechHor", "dToS(_Field->Fecha)+_Field->Hora+_Field->Codtra"},
                  {bag, "CodFech", "_Field->Codtra+dToS(_Field->Fecha)+_Field->Hora"},
                  {bag, "Fecha", "dToS(_Field->Fecha)", "", true},
                  {bag, "FechaFull", "dToS(_Field->Fecha)"},
                  {bag, "Hora", "_Field->Hora", "", true},
                  {bag, "Codigo", "_Field->Codtra", "", true},
                  {bag, "Evento", "_Field->Evn", "", true},
                  {bag, "CodEveFec", "_Field->Codtra+_Field->Evn+dToS(_Field->Fecha)+_Field->Hora"},
                  {bag, "FeHoCoEvn", "dToS(_Field->Fecha)+_Field->Hora+_Field->Codtra2+_Field->Evn"}},
                 "CODTRA C 12 as the employee code (not C 10). Created by the attendance import."});
    // The 12-character prefix and the 12-character employee code fill the 24 places, so a seek
    // must put the prefix before the code.
    t.push_back({"Central.dbf", "", Place::Outside, false,
                 {{"CODTRA", 'C', 24}, {"EVENTO", 'C', 2}, {"FECHA", 'D', 8}, {"HORA", 'C', 8}},
                 {{"Central.cdx", "Fecha", "DTOS(FECHA)"}, {"Central.cdx", "CodEveFec", "CODTRA+EVENTO+DTOS(FECHA)+HORA"}},
                 "The time clock's table in \\VIZIVEDE\\, read only: CODTRA C 24 (\"123456789000\" + the "
                 "employee code); keys of its two tags as this program reads them."});
    return t;
}

}  // namespace app::novelties
