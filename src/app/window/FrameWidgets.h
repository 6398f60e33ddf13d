#pragma once

// The window's frame: menu, title strip, left panel, page control and its pages, status bar,
// and the save dialog's settings. Built by FrameWidgets.cpp.

#include "app/dialogs/SaveDialog.h"

class QMainWindow;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QStatusBar;
class QTabWidget;
class QWidget;
class TDblClickLabel;

struct TFrameWidgets {
    // Builds the frame of `window`: menu, docked regions, title and status bar.
    void Build(QMainWindow* window);
    // Gives `window` its fixed size, once its menu is complete.
    void FitWindow(QMainWindow* window) const;
    void BuildTitle();
    void BuildStatusBar(QMainWindow* window);

    QMenuBar* MainMenu = nullptr;
    QMenu* MenuFile = nullptr;
    QAction* FileRecordSession = nullptr;
    QAction* FileStopRecording = nullptr;
    QAction* FileMark = nullptr;  // a marker in the session being recorded
    QAction* FileRecordTelemetry = nullptr;
    QAction* FileStopTelemetry = nullptr;
    QAction* FilePublishTelemetry = nullptr;
    QAction* FileStopPublishing = nullptr;
    QAction* FileSaveCoefficients = nullptr;
    QAction* FileLoadCoefficients = nullptr;
    QAction* FileReadAllCoefficients = nullptr;
    QAction* FileRestoreRoverValues = nullptr;
    QAction* FileExit = nullptr;
    QMenu* MenuPort = nullptr;  // filled each time it opens
    QMenu* MenuTuning = nullptr;
    QAction* TuningRuns = nullptr;  // the Runs window
    QAction* TuningRunExperiment = nullptr;
    QAction* TuningGuardUploads = nullptr;  // checkable: the guard watches manual uploads
    QMenu* Help = nullptr;
    QAction* HelpAbout = nullptr;
    QFrame* MenuBevel = nullptr;
    QWidget* TitlePanel = nullptr;
    QLabel* RoverName = nullptr;
    TDblClickLabel* SpecialLabel = nullptr;
    QWidget* TimePanel = nullptr;
    QWidget* InfoPanel = nullptr;
    QTabWidget* PageControl = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanels[3] = {nullptr, nullptr, nullptr};  // objectNames StatusPanel0..2
    QLabel* TuningPanel = nullptr;                          // the guard's and the experiments' news
    QProgressBar* DetectingProgressBar = nullptr;
    TSaveDialog SaveDialog;
    QWidget* ControlTab = nullptr;
    QWidget* CommsTab = nullptr;
    QWidget* PacketsTab = nullptr;
};
