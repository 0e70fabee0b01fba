// The login against the operators table SACLAVES.ORG and the operator's small boxes.
//
// QVPAS opens the table shared (alias "Pas"); an empty table runs without security
// (G_PRIOR "1", no dialog). Otherwise LGETPASSWORD asks for the password: each press of the
// button counts one try; the first row whose CLAVE, trimmed and upper-cased, equals the text
// typed (trimmed and upper-cased, not empty) logs the operator in; the first two failures say
// "Password incorrecto !", the third closes the dialog. A failed login closes every table,
// sets LERRORINIC and ends the program with kLoginRefusedExit.
#pragma once

#include <string>

#include "runtime/value.h"

namespace app {

// The exit code of a program ended by a refused or abandoned login.
inline constexpr int kLoginRefusedExit = 3;

// The operators table, in the program folder.
inline constexpr const char* kOperatorsTable = "SACLAVES.ORG";

// LGETPASSWORD over the operators table open under "Pas": true with the table on the row
// found, the operator's bag and XG_CAMINO / XG_CLAVE set and `typed` the text typed.
bool getPassword(std::string& typed);

// QVPAS: the login; returns when the operator is in, ends the program otherwise.
void login();

// The {field name, value} pairs of the current row of `alias`, in structure order.
rt::Value rightsOfRow(const std::string& alias);

void registerLoginFunctions();

}  // namespace app
