// The picture files of a program folder: the logo "Kestrune.bmp" and the frame's background
// "Fondo01.bmp", which the main window reads from its folder before the resource library.
#pragma once

#include <string>

namespace demogen {

// Writes both files into `folder` from the resource library RORER.DLL beside the program
// (the same pictures the library carries). False with the reason in `error`. Where there is
// no resource library (a native build), nothing is written and the result is true.
bool writePictureFiles(const std::string& folder, std::string& error);

}  // namespace demogen
