// What the printer object and the preview share with the printer layer's functions callable by
// name (printerlayer.cpp): ending a job with its failure told to the user.
#pragma once

#include <windows.h>

namespace win {

// Ends the job on `dc`; a failure of our PDF printer is shown (Spanish, naming the file).
// The system's result.
int finishPrintJob(HDC dc);

}  // namespace win
