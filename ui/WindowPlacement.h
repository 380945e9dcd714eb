#pragma once
// Where and how the program's windows open. Installed once at start-up, it looks at every window of the
// program as it is shown:
// - every window and dialog opens with its whole frame inside the available area of its screen (shrunk to
//   it where it can be);
// - a dialog with an input field opens with the focus in its first input (message boxes keep theirs on
//   their default button);
// - a dialog that keeps its size for the run (KeepSizeForTheRun) opens at the size the user gave it last.

#include <QMargins>
#include <QRect>
#include <QSize>

class QDialog;
class QTreeView;
class QWidget;

namespace WindowPlacement {
void Install();

// `window` can be resized by the user, and each later showing in this run takes the size it had when it
// was last closed (the dialog may be a new object each time: its object name identifies it).
void KeepSizeForTheRun(QWidget& window);

// The frame the window system puts round `window`: its own once it is on screen, else that of another
// window of the program that is, else an estimate from the style's title bar.
QMargins FrameMargins(const QWidget& window);
// The available area of the screen `window` is on (or will be on).
QRect AvailableArea(const QWidget& window);
// The room the window's contents have on that screen: the available area without the frame.
QSize Room(const QWidget& window);
// Moves `window` so that its frame lies inside the available area (as far as it fits).
void KeepInside(QWidget& window);
// Moves `window` so that its frame is centred on `over`'s frame (inside the available area).
void CentreOn(QWidget& window, const QWidget& over);

// A dialog sized at its first showing so that every column of `list` is in view, as far as the screen has
// room: the width the columns' contents take is added to what the dialog needs beside the list.
void ShowAllColumns(QDialog& dialog, QTreeView& list);
} // namespace WindowPlacement
