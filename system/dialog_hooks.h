#pragma once

#include <QString>
#include <functional>

namespace qub {

// The dialogs that installation and the ZIP tool ask for. The application passes its own (the
// program's message box, the main window's open dialog); tests pass recorders.

// Shows text with a style (button set plus icon number: 48 exclamation, 64 information) and a
// title; returns the button value.
using MessageBoxFn = std::function<int(const QString& text, int style, const QString& title)>;

// Shows an open dialog for one existing file with a filter ("name|*.ext") and a title; returns
// the chosen full path, or "" when the user cancels.
using OpenFileFn = std::function<QString(const QString& filter, const QString& title)>;

inline constexpr int kStyleYesNoQuestion = 36;
inline constexpr int kStyleExclamation = 48;
inline constexpr int kStyleInformation = 64;

// The button value of "はい" in a yes/no box.
inline constexpr int kAnswerYes = 6;

} // namespace qub
