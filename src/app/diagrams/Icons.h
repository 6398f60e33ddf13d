#pragma once

// The small pictures of the buttons and the program icon, drawn in code.

#include <QIcon>
#include <QPixmap>

QIcon StartIcon();                     // a green "play" triangle
QIcon StopIcon();                      // a red square
QIcon ClearIcon();                     // a red cross over a sheet
QIcon SaveIcon();                      // a floppy disk
QPixmap ProgramPixmap(int size = 32);  // the rover under its radio mast
