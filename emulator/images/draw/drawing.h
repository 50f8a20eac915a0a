// Each drawing file registers the pictures it draws; draw_images writes them
// all into the folder given on its command line.
#pragma once

#include <QImage>

using PictureFunction = QImage (*)();

bool registerPicture(const char *fileName, PictureFunction draw);
