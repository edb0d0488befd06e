#pragma once
// Pictures that are not sheets: the panel's pictures, the screens, and the resources the programs
// build in (cursors, status strips, tool-bar images, tree pictures).
#include "Media.h"

#include <string>

void WriteInfoPictures(const std::string& home, bool probe);
void WriteScreens(const std::string& home, bool probe);
// Writes the resource files and "media.qrc" into a folder of their own.
void WriteResources(const std::string& folder);
