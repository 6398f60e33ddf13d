#pragma once

// Whether two names lead to the same file: by the file itself (its device and inode, links
// followed), not by the names, so that a symbolic or hard link, "./x" and "x" all count. A name
// of a file that does not exist yet leads to where it would be created: its folder, links
// followed, and its name (through a dangling symbolic link, to the link's target).

#include <QString>

bool IsSameFile(const QString& a, const QString& b);
