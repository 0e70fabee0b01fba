// The publics the print preview shares with the application's scripts, each named once here:
// lParmLaser (how the laser printer prints the pages: 1 unless a number), lEsFacNor and
// lEsFacPos (the document is an invoice) and lImprimio (set once such an invoice was printed).
#pragma once

#include <cstdint>

namespace win::previewpublics {

// RPREVIEW's declarations before the preview opens: lParmLaser 1 unless a number, the three
// flags false unless a variable of their name is visible.
void declare();
// lParmLaser, 1 unless a number.
int64_t laserMode();
// The document printed is an invoice: lEsFacNor or lEsFacPos true.
bool printsInvoice();
// lImprimio := .T.
void notePrinted();

}  // namespace win::previewpublics
