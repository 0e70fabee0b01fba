// Registers the text, number, date, picture and SET families.
#include "runtime/lib/textlib.h"

#include "runtime/library.h"

namespace rt {

// Runs the registration routine of each family in turn, so that the functions for text, numbers,
// dates, pictures, settings, memo lines, tokens, colour codes and bits can be found by name.
void registerTextLibrary() {
    lib::registerStringFunctions();
    lib::registerNumberTextFunctions();
    lib::registerNumberFunctions();
    lib::registerDateFunctions();
    lib::registerDateTimeFunctions();
    lib::registerPictureFunctions();
    lib::registerSetFunctions();
    lib::registerMemoLineFunctions();
    lib::registerTokenFunctions();
    lib::registerValueTextFunctions();
    lib::registerColorCodeFunctions();
    lib::registerBitFunctions();
}

}  // namespace rt
