// The program folder's table templates and a company's tables made from them.
#pragma once

#include <string>

#include "runtime/value.h"

namespace app {

// Writes every template <NAME>.INI of the table definitions into `programFolder` (an
// application path ending in a backslash, or empty for the current folder), NMESTTRA.INI
// with one row per employee field, and NMBASES.INI with the structure text of every optional
// table. False when a file could not be made.
bool writeTemplates(const std::string& programFolder);

// The structure text NMBASES.INI keeps: {{"NAME","C",12,0},...}.
std::string structureText(const rt::Value& structure);

// CRE_ARC: `target` with the template's structure, the template's rows too when asked.
bool createFromTemplate(const std::string& templ, const std::string& target, bool withRows);
// CRE_RES: `target` rebuilt with the template's structure keeping its rows (made empty when
// missing). Employee codes and identity numbers in NMESTTRA become 12 wide.
bool rebuildFromTemplate(const std::string& templ, const std::string& target);

// ININOM: the company's tables made in G_CAMINO from the templates, `meter` and `label` (when
// objects) following each table; the outcome told to the operator.
bool createCompanyFiles(const rt::Value& meter = {}, const rt::Value& label = {});
// RECO_NOM: the company's tables rebuilt to the templates' structures keeping their rows, then
// every table closed; the outcome told to the operator.
bool rebuildCompanyFiles(const rt::Value& meter = {}, const rt::Value& label = {});

void registerCompanyTableFunctions();

}  // namespace app
