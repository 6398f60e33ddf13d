#pragma once

// The program keeps no configuration between runs. Qt's own file dialog would store its
// history and sizes in the user's configuration folder each time it closes; this sends those
// writes nowhere.
void KeepNoSettings();
