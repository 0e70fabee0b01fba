// The company register as backup and restore see it: the rows to pick from, a company's row
// carried in its folder as InfoEmp.mem (CCAMP01, CCAMP02, ... = the row's fields in order), and
// RESTNMCOM, which gives a restored company missing from the register its row back.
#pragma once

#include <string>
#include <vector>

#include "runtime/memfile.h"

namespace app::backup {

struct RegisterEntry {
    std::string name;        // EMPRESA, trimmed
    std::string folder;      // companyFolderName(CAMINO)
};
// The register's rows in EMPRESA order; false when NMCOM.NOM cannot be opened.
bool readRegister(std::vector<RegisterEntry>& rows);

// The register row of the company in `folder` as {"CCAMPnn", value}; false when none.
bool companyInfoOf(const std::string& folder, rt::MemValues& info);
// Writes InfoEmp.mem into the company folder.
bool writeCompanyInfo(const std::string& folder, const rt::MemValues& info);

// RESTNMCOM: every subfolder of the program folder but FOTOS, ERROR, PRUEBA and GENERCLA that
// no register row names and that holds InfoEmp.mem gets a row from it (a value its field
// cannot take is left empty). The folders given rows.
std::vector<std::string> restoreRegisterRows();

}  // namespace app::backup
