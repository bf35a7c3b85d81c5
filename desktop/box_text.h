#pragma once
#include <string>

// A message box's text (UTF-8) with its long lines broken after a comma, a
// full stop or a slash ("、", "。", "／"), so that each line fits the box: left to the
// toolkit, a sentence a little too long for the box's width ends in a line
// of its own with a lonely "した。". A line without such a place (a path)
// stays whole. Lines end with CR LF, as the messages' own do.
std::string BreakBoxText(const std::string& utf8);

// The most a line of a box holds, in half-width columns (a Japanese
// character takes two): what both fronts' boxes show unwrapped.
constexpr int kBoxLineColumns = 46;
